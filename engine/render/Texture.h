#pragma once
// Pixels of an image in data/sprites/: <name>.svg, or <name>.png when there
// is no SVG, kept in memory as 8-bit RGBA rows from the top. Sprites are
// regions of a texture; the backends upload it when it is first drawn.
// An SVG keeps its source too: its pixels are those of its natural size
// (what Width() and Height() give and sprite rects count in), and a window
// rasterizes it again at the size it is drawn (RasterizedAt), so it stays
// crisp at any window size and DPI. Rasterizing is most of what loading a
// large picture costs, so an SVG whose <svg> element gives its width and
// height in whole pixels is not rasterized when it loads: its natural-size
// pixels are made when something first reads them (nothing does headless,
// and a window reads them only for a picture drawn at its own size).
// Textures are used from the main thread only.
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
    // A vector texture's are made here the first time.
    const std::vector<std::uint8_t>& Pixels() const;
    // The colour at (x, y) counted from the top-left; transparent outside.
    Color PixelAt(int x, int y) const;

    // Whether the texture was read from an SVG and can be rasterized at other sizes.
    bool IsVector() const { return !svgSource.empty(); }
    // A new texture of the SVG rasterized `width` pixels wide, the height in
    // proportion (an error for a texture read from a PNG).
    Result<std::shared_ptr<Texture>> RasterizedAt(int width) const;

    // `label` names the file in messages.
    static Result<std::shared_ptr<Texture>> LoadPng(const std::filesystem::path& path, const std::string& label);
    static Result<std::shared_ptr<Texture>> LoadSvg(const std::filesystem::path& path, const std::string& label);
    // An SVG document given as text (tests, generated art).
    static Result<std::shared_ptr<Texture>> FromSvg(std::string source, const std::string& label);
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // A texture of one colour (tests, placeholder art).
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);

private:
    int width = 0;
    int height = 0;
    // Empty until made, for an SVG of a known size.
    mutable std::vector<std::uint8_t> pixels;
    mutable bool pixelsOwed = false;
    std::string svgSource;
    std::string label;
};

}  // namespace engine
