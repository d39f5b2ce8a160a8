#pragma once
// Draws draw lists with an SDL renderer (a window's, or a software renderer
// on an image). Textures are uploaded on first use and dropped when their
// asset is gone; texts are rendered with SDL_ttf (DejaVu Sans unless told
// otherwise) and kept while they are shown. The highlight is an outline: the
// sprite's silhouette in the highlight colour, drawn around the sprite.
// The caller presents the frame.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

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
        SDL_Texture* image = nullptr;
        SDL_Texture* silhouette = nullptr;
    };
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
    Uploaded* Upload(const std::shared_ptr<const Texture>& texture);
    TTF_Font* FontOfSize(int size);
    void ForgetUnused();

    SDL_Renderer* renderer;
    std::string fontPath;
    bool fontFailed = false;
    bool ttfStarted = false;
    std::map<const Texture*, Uploaded> textures;
    std::map<int, TTF_Font*> fonts;
    std::map<TextKey, RenderedText> texts;
    long long frame = 0;
};

}  // namespace engine
