#pragma once
// Draws draw lists with an SDL renderer (a window's, or a software renderer
// on an image). Textures are uploaded on first use and dropped when their
// asset is gone; an SVG texture is rasterized at the size it is drawn
// (rounded up to steps of a quarter octave, so a zoom does not rasterize
// every frame), one upload per size, dropped when unused for two seconds; texts are rendered with SDL_ttf (DejaVu Sans unless told
// otherwise) and kept while they are shown. The highlight is an outline: the
// sprite's silhouette in the highlight colour, drawn around the sprite.
// The caller presents the frame.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_FRect;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// No raster side is longer (memory, and the renderer's texture limits).
inline constexpr float kLargestRaster = 4096;

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SdlRenderBackend : public RenderBackend {
public:
    // The renderer stays the caller's; it must outlive this backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer, std::string fontPath = kDefaultFontPath);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    void Draw(const DrawList& frame) override;

private:
    struct Uploaded {
        std::weak_ptr<const Texture> texture;
        // An SVG raster of another size than the texture's own.
        std::shared_ptr<const Texture> raster;
        SDL_Texture* image = nullptr;
        SDL_Texture* silhouette = nullptr;
        long long lastUsed = 0;
    };
    // The texture, and the width of its raster (its own width for images).
    using UploadKey = std::pair<const Texture*, int>;
    struct RenderedText {
        SDL_Texture* image = nullptr;
        int width = 0;
        int height = 0;
        long long lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, int, int>;  // text, size, wrap width, alignment

    void DrawSprite(const DrawItem& item, float screenHeight);
    void DrawText(const DrawItem& item, float screenHeight);
    void DrawLines(const DrawItem& item, float screenHeight);
    Uploaded* Upload(const std::shared_ptr<const Texture>& texture, int rasterWidth);
    // The width to rasterize an SVG at for drawing `source` over `target`.
    static int RasterWidth(const Texture& texture, const DrawItem& item, const SDL_FRect& target);
    TTF_Font* FontOfSize(int size);
    void ForgetUnused();

    SDL_Renderer* renderer;
    std::string fontPath;
    bool fontFailed = false;
    bool ttfStarted = false;
    std::map<UploadKey, Uploaded> textures;
    std::map<int, TTF_Font*> fonts;
    std::map<TextKey, RenderedText> texts;
    long long frame = 0;
};

}  // namespace engine
