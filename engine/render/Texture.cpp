#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/base/Files.h"

namespace engine {

namespace {
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void InitImageLibrary() {
    // PNG support may live in a plug-in that IMG_Init loads; once is enough.
    static const bool done = (IMG_Init(IMG_INIT_PNG), true);
    (void)done;
}
}  // namespace

Color Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Result<std::shared_ptr<Texture>> Texture::LoadPng(const std::filesystem::path& path, const std::string& label) {
    auto bytes = ReadBinaryFile(path);
    if (!bytes) return bytes.TakeError();
    InitImageLibrary();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!stream) return MakeError(label + ": " + SDL_GetError());
    SDL_Surface* loaded = IMG_LoadTyped_RW(stream, 1, "PNG");
    if (!loaded) return MakeError(label + ": not a readable PNG image (" + std::string(IMG_GetError()) + ")");
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return MakeError(label + ": cannot convert the image to RGBA (" + std::string(SDL_GetError()) + ")");

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&pixels[static_cast<std::size_t>(row) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return FromPixels(w, h, std::move(pixels));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    texture->pixels = std::move(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = ToByte(color.r);
        pixels[i + 1] = ToByte(color.g);
        pixels[i + 2] = ToByte(color.b);
        pixels[i + 3] = ToByte(color.a);
    }
    return FromPixels(width, height, std::move(pixels));
}

TQ_REGISTER_ASSET(Texture, "sprites") {
    type.Loader([](const std::string& name, Engine& engine) -> Result<std::shared_ptr<void>> {
        auto texture = Texture::LoadPng(engine.Config().dataFolder / "sprites" / (name + ".png"),
                                        "sprites/" + name + ".png");
        if (!texture) return texture.TakeError();
        (*texture)->name = name;
        return std::static_pointer_cast<void>(*texture);
    });
}

}  // namespace engine
