#pragma once
// Pixels of a PNG image in data/sprites/<name>.png, kept in memory as 8-bit
// RGBA rows from the top. Sprites are regions of a texture; the backends
// upload it when it is first drawn.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/base/Color.h"
#include "engine/base/Result.h"

namespace engine {

class Texture : public Asset {
    TQ_REFLECT(Texture)
public:
    int Width() const { return width; }
    int Height() const { return height; }
    // width * height * 4 bytes, R G B A, the top row first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    // The colour at (x, y) counted from the top-left; transparent outside.
    Color PixelAt(int x, int y) const;

    // `label` names the file in messages.
    static Result<std::shared_ptr<Texture>> LoadPng(const std::filesystem::path& path, const std::string& label);
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // A texture of one colour (tests, placeholder art).
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace engine
