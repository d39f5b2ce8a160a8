#pragma once
// Fixtures of the presentation tests: PNG images and WAV sounds written by
// code into a temporary data folder, and a scene from a JSON string.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "tests/engine/object/ObjectTestSupport.h"

namespace rendertest {

inline std::uint8_t Byte(float channel) { return static_cast<std::uint8_t>(channel * 255.0f + 0.5f); }

// A PNG of `width` x `height` pixels of one colour; `inset` pixels at the
// border are transparent (to see an outline around the opaque middle).
inline void WritePng(const std::filesystem::path& path, int width, int height, engine::Color color, int inset = 0) {
    std::filesystem::create_directories(path.parent_path());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = inset; y < height - inset; ++y)
        for (int x = inset; x < width - inset; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = Byte(color.r);
            p[1] = Byte(color.g);
            p[2] = Byte(color.b);
            p[3] = Byte(color.a);
        }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
}

// A 16-bit PCM WAV of silence, `seconds` long.
inline std::vector<std::uint8_t> WavBytes(float seconds, int rate = 8000, int channels = 1) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    const std::uint32_t dataSize = frames * static_cast<std::uint32_t>(channels) * 2;
    std::vector<std::uint8_t> bytes;
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto put16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint32_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * channels * 2));
    put16(static_cast<std::uint32_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataSize);
    bytes.resize(bytes.size() + dataSize, 0);
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// A data folder with project.json listing the scene "Test".
class PresentationFolder : public objecttest::TempDataFolder {
public:
    explicit PresentationFolder(const std::string& project = R"({"scenes": ["Test"]})") { Write("project.json", project); }
    std::filesystem::path Data() const { return root / "data"; }
    void Scene(const std::string& objectsJson) const { Write("scenes/Test.json", R"({"objects": )" + objectsJson + "}"); }
};

}  // namespace rendertest
