/*
 * Decodes SVG and PNG images into RGBA textures and registers the loader that finds them by name.
 * Decoded images go through FromSurface, which packs the rows, and then FromPixels, which fixes
 * the buffer's length. An SVG whose root element gives whole-pixel sizes skips that at load:
 * FromSvg stores its size and source and sets pixelsOwed, and the first call of Pixels()
 * rasterizes it. Other SVGs are rasterized at once, because only the result tells their size.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/object/EngineContext.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Clamping first keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 becomes 127.5 +
// 0.5 = 128, and 1.0 becomes 255.5, cut to 255.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void InitImageLibrary() {
    // PNG support may live in a plug-in that IMG_Init loads; once is enough.
    static const bool done = (IMG_Init(IMG_INIT_PNG), true);
    (void)done;
}

// Takes the surface: its pixels as RGBA rows from the top.
Result<std::shared_ptr<Texture>> FromSurface(SDL_Surface* loaded, const std::string& label) {
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order. The input surface
    // is freed before the check so that both outcomes release it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return MakeError(label + ": cannot convert the image to RGBA (" + std::string(SDL_GetError()) + ")");

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Row by row, because a surface's pitch may exceed width * 4 while the texture's rows have no
    // padding.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&pixels[static_cast<std::size_t>(row) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return Texture::FromPixels(w, h, std::move(pixels));
}

// `width` 0: the document's own size.
Result<std::shared_ptr<Texture>> Rasterize(const std::string& source, int width, const std::string& label) {
    InitImageLibrary();
    SDL_RWops* stream = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    if (!stream) return MakeError(label + ": " + SDL_GetError());
    // Height 0 lets the library derive it from the width. This call leaves the stream open, so it
    // is closed separately; the stream reads `source` in place, without a copy.
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(stream, width, 0);
    SDL_RWclose(stream);
    // The SVG parser is forgiving: a document without a size or shapes comes back empty.
    if (!loaded) return MakeError(label + ": not a readable SVG image (" + std::string(IMG_GetError()) + ")");
    if (loaded->w <= 0 || loaded->h <= 0) {
        SDL_FreeSurface(loaded);
        return MakeError(label + ": the SVG image has no size (give width and height or a viewBox)");
    }
    return FromSurface(loaded, label);
}

// The value of attribute `name` of the element text `tag` as a whole number
// of pixels ("64" or "64px"); false when it is missing or anything else
// (other units and fractions are left to the rasterizer to read).
bool WholePixelAttribute(const std::string& tag, const char* name, int& out) {
    const std::string key = name;
    for (std::size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        // Only a name that follows whitespace counts. In `<svg stroke-width="2" width="64px">` the
        // first hit follows a '-' and is passed over; the second yields 64.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t i = at + key.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return false;
        const char quote = tag[i++];
        const std::size_t end = tag.find(quote, i);
        if (end == std::string::npos) return false;
        std::string value = tag.substr(i, end - i);
        // A bare "px" keeps its letters and so fails the digit test below.
        if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
        // Five digits at most keep std::stoi within int; "1.5", "100%" and "-4" fail on their
        // other characters.
        if (value.empty() || value.size() > 5 ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        out = std::stoi(value);
        return out > 0;
    }
    return false;
}
}  // namespace

// Const for callers, yet the first call may fill the mutable buffer, so a reference to it stays
// meaningful only while the texture lives.
const std::vector<std::uint8_t>& Texture::Pixels() const {
    if (pixelsOwed) {
        // Cleared before the attempt, so a document that fails is tried and logged once, not at
        // every read.
        pixelsOwed = false;
        auto made = Rasterize(svgSource, width, label);
        // The document read when it loaded; should the rasterizer still
        // refuse it, the picture is transparent rather than of another size.
        if (made && (*made)->width == width && (*made)->height == height)
            pixels = std::move((*made)->pixels);
        else
            Log::Warning(made ? label + ": rasterized at another size than its own" : made.Message());
        // Changes nothing after a success; after a failure it fills the empty buffer with zeros,
        // which keeps the length PixelAt indexes by.
        pixels.resize(static_cast<std::size_t>(width) * height * 4);
    }
    return pixels;
}

Color Texture::PixelAt(int x, int y) const {
    // Tested before Pixels() is called, so a read outside the image does not set off the
    // rasterizing.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // In a texture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &Pixels()[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Result<std::shared_ptr<Texture>> Texture::LoadPng(const std::filesystem::path& path, const std::string& label) {
    auto bytes = ReadBinaryFile(path);
    if (!bytes) return bytes.TakeError();
    InitImageLibrary();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!stream) return MakeError(label + ": " + SDL_GetError());
    // The 1 hands the stream over: the library closes it on failure too, so there is no
    // SDL_RWclose here.
    SDL_Surface* loaded = IMG_LoadTyped_RW(stream, 1, "PNG");
    if (!loaded) return MakeError(label + ": not a readable PNG image (" + std::string(IMG_GetError()) + ")");
    return FromSurface(loaded, label);
}

Result<std::shared_ptr<Texture>> Texture::LoadSvg(const std::filesystem::path& path, const std::string& label) {
    auto bytes = ReadBinaryFile(path);
    if (!bytes) return bytes.TakeError();
    return FromSvg(std::string(bytes->begin(), bytes->end()), label);
}

Result<std::shared_ptr<Texture>> Texture::FromSvg(std::string source, const std::string& label) {
    const std::size_t start = source.find("<svg");
    if (start == std::string::npos) return MakeError(label + ": not an SVG image (no <svg> element)");
    // Checked here: the rasterizer leaks what it made for a document of no size.
    const std::string tag = source.substr(start, source.find('>', start) - start);
    const bool sized = tag.find("viewBox") != std::string::npos ||
                       (tag.find("width") != std::string::npos && tag.find("height") != std::string::npos);
    if (!sized) return MakeError(label + ": the SVG image has no size (give width and height or a viewBox)");
    int naturalWidth = 0, naturalHeight = 0;
    std::shared_ptr<Texture> texture;
    // Both sizes must be whole pixels to defer the work. "64px" by "32" waits; "10mm", or a
    // viewBox alone, takes the other branch, where a rasterizer error fails the load instead of
    // being logged later.
    if (WholePixelAttribute(tag, "width", naturalWidth) && WholePixelAttribute(tag, "height", naturalHeight)) {
        // The rasterizer refuses hardly any document that has an <svg> element
        // and a size (it skips what it cannot read), and even parsing costs
        // about as much as building a scene's objects: it waits for drawing.
        texture = std::make_shared<Texture>();
        texture->width = naturalWidth;
        texture->height = naturalHeight;
        texture->pixelsOwed = true;
    } else {
        auto made = Rasterize(source, 0, label);
        if (!made) return made.TakeError();
        texture = std::move(*made);
    }
    // Moved only now, since Rasterize above still reads it. Storing the source is what makes
    // IsVector() true, in both branches.
    texture->svgSource = std::move(source);
    texture->label = label;
    return texture;
}

Result<std::shared_ptr<Texture>> Texture::RasterizedAt(int rasterWidth) const {
    if (!IsVector()) return MakeError(label + ": only SVG images can be rasterized at another size");
    // Width 0 must not get through: Rasterize would take it as the document's own size.
    if (rasterWidth <= 0) return MakeError(label + ": a raster needs a width above 0");
    // The result carries no SVG source, so it cannot be rasterized again itself; this texture's
    // own pixels stay untouched, owed or not.
    return Rasterize(svgSource, rasterWidth, label);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    // Pads short input with transparent black and cuts off any excess, so the buffer matches the
    // size given.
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
    type.Loader([](const std::string& name, EngineContext& engine) -> Result<std::shared_ptr<void>> {
        const std::filesystem::path folder = engine.Config().dataFolder / "sprites";
        const bool svg = std::filesystem::exists(folder / (name + ".svg"));
        if (!svg && !std::filesystem::exists(folder / (name + ".png")))
            return MakeError("texture '" + name + "': no sprites/" + name + ".svg or .png");
        // The SVG wins when both files exist, and one that fails to load is an error, without
        // falling back to the PNG.
        auto texture = svg ? Texture::LoadSvg(folder / (name + ".svg"), "sprites/" + name + ".svg")
                           : Texture::LoadPng(folder / (name + ".png"), "sprites/" + name + ".png");
        if (!texture) return texture.TakeError();
        (*texture)->name = name;
        // The untyped pointer shares ownership with the typed one, so the Texture is still
        // destroyed as a Texture.
        return std::static_pointer_cast<void>(*texture);
    });
}

}  // namespace engine
