/*
 * Turns a draw list into SDL calls, one frame per Draw. Draw clears the target, walks the items in
 * list order so that later ones cover earlier ones, and ends with a sweep of the caches. Sprites,
 * texts and fonts are built on first use and kept in maps. The frame counter stamps uploads and
 * texts as they are used, and the sweep reads those stamps to find stale ones. Item coordinates
 * are flipped from y-up to y-down just before they reach SDL.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Clamped before scaling, so a channel outside 0..1 saturates instead of wrapping: 1.2 gives 255,
// 0.5 gives 128.
Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// Draw lists have their origin at the bottom-left; SDL at the top-left.
SDL_FRect ToSdl(const Rect& rect, float screenHeight) {
    // A rect's y is its bottom edge, while SDL wants the top one: on a 720 high screen, y 100 with
    // height 50 becomes 720 - 100 - 50 = 570.
    return {rect.x, screenHeight - rect.y - rect.height, rect.width, rect.height};
}

// Scaled textures are filtered linearly, set on each texture rather than
// through SDL's global hint, so that a window and an off-screen image look the same.
void Smooth(SDL_Texture* texture) {
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

// Expects tightly packed rows of four bytes per pixel in the order R, G, B, A. Returns null on
// failure; otherwise the caller owns the texture and must destroy it.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const std::uint8_t* pixels) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Smooth(texture);
    return texture;
}

void SetClip(SDL_Renderer* renderer, const DrawItem& item, float screenHeight) {
    // The clip is renderer state that outlasts a draw call, so an unclipped item must remove the
    // one its predecessor set.
    if (!item.clipped) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_FRect clip = ToSdl(item.clip, screenHeight);
    SDL_Rect pixels{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                    static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
    SDL_RenderSetClipRect(renderer, &pixels);
}
}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, std::string fontPath)
    : renderer(renderer), fontPath(std::move(fontPath)) {
    // Remembered so that TTF_Quit is called only after a successful start. After a failure
    // FontOfSize returns null and texts are skipped, while sprites and lines still draw.
    ttfStarted = TTF_Init() == 0;
    if (!ttfStarted) Log::Warning(std::string("Texts are not drawn: ") + TTF_GetError());
}

// Needs the renderer alive for the textures, and closes the fonts before TTF_Quit, since a font
// must not be closed once the library is shut down. An upload's image can be null because failures
// are cached; a text is cached only with an image.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [key, uploaded] : textures) {
        if (uploaded.image) SDL_DestroyTexture(uploaded.image);
        if (uploaded.silhouette) SDL_DestroyTexture(uploaded.silhouette);
    }
    for (auto& [key, text] : texts) SDL_DestroyTexture(text.image);
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
}

void SdlRenderBackend::Draw(const DrawList& list) {
    // Advanced before any drawing, so everything used in this call carries the same stamp and has
    // age 0 in ForgetUnused.
    ++frame;
    const float screenHeight = list.screenSize.y;
    // A clip left on the renderer would cut the background fill below.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Clearing ignores the viewport: black bars around a letterboxed view, the background inside it.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, ToByte(list.background.r), ToByte(list.background.g), ToByte(list.background.b), 255);
    SDL_RenderFillRect(renderer, nullptr);
    // Applies to filled rects and lines, whose alpha would otherwise be ignored; textures carry a
    // blend mode of their own.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : list.items) {
        SetClip(renderer, item, screenHeight);
        switch (item.kind) {
            case DrawKind::Sprite: DrawSprite(item, screenHeight); break;
            case DrawKind::Text: DrawText(item, screenHeight); break;
            case DrawKind::Lines: DrawLines(item, screenHeight); break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // Swept after drawing, so an old entry that is needed again in this frame has been stamped and
    // survives.
    ForgetUnused();
}

// Finds or makes the upload of a texture at one raster width. The returned pointer stays valid
// while other entries are added, since map nodes do not move, but not past an erase in
// ForgetUnused. Null means there is no image to draw.
SdlRenderBackend::Uploaded* SdlRenderBackend::Upload(const std::shared_ptr<const Texture>& texture, int rasterWidth) {
    const UploadKey key{texture.get(), rasterWidth};
    auto it = textures.find(key);
    if (it != textures.end()) {
        it->second.lastUsed = frame;
        // An entry without an image records a failed upload, so it is neither retried nor logged
        // again on each frame.
        return it->second.image ? &it->second : nullptr;
    }
    Uploaded uploaded;
    uploaded.texture = texture;
    uploaded.lastUsed = frame;
    const Texture* pixels = texture.get();
    if (rasterWidth != texture->Width()) {
        auto raster = texture->RasterizedAt(rasterWidth);
        if (raster) {
            // Kept because DrawSprite needs the raster's size to scale source rects and its pixels
            // for the silhouette. It stays null when the natural size is used.
            uploaded.raster = *raster;
            pixels = raster->get();
        } else {
            // Drawn from the natural size instead; said once, the failure is kept.
            Log::Warning(raster.Message());
        }
    }
    uploaded.image = MakeTexture(renderer, pixels->Width(), pixels->Height(), pixels->Pixels().data());
    if (!uploaded.image) Log::Warning("Texture '" + texture->name + "' cannot be uploaded: " + SDL_GetError());
    Uploaded& kept = textures.emplace(key, std::move(uploaded)).first->second;
    return kept.image ? &kept : nullptr;
}

// Picks the raster width from the drawn scale. A 100 wide SVG drawn whole at 230 has scale 2.3;
// log2 times 4 is about 4.8, rounded up to 5, and 2^(5/4) is about 2.38, so the width is 238.
// Scales up to that step share this one raster.
int SdlRenderBackend::RasterWidth(const Texture& texture, const DrawItem& item, const SDL_FRect& target) {
    const Rect& source = item.source;
    if (!texture.IsVector() || source.width <= 0 || source.height <= 0 || texture.Width() <= 0) return texture.Width();
    // An explicit scale wins. Otherwise the axis with the larger stretch decides, so that neither
    // axis is enlarged from too small a raster.
    const float scale = item.rasterScale > 0 ? item.rasterScale
                                             : std::max(std::fabs(target.w) / source.width, std::fabs(target.h) / source.height);
    if (scale <= 0 || !std::isfinite(scale)) return texture.Width();
    // Quarter-octave steps, rounded up: never drawn blurrier than its size.
    const float stepped = std::exp2(std::ceil(std::log2(scale) * 4 - 1e-3f) / 4);
    const float longest = static_cast<float>(std::max(texture.Width(), texture.Height()));
    // Limits the longer side, whichever it is: with a natural side of 1000 the scale stops at
    // 4.096.
    const float capped = std::min(stepped, kLargestRaster / longest);
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(texture.Width()) * capped)));
    // A difference of one pixel is not worth a raster; returning the natural width makes Upload
    // use the texture as it is.
    return std::abs(width - texture.Width()) <= 1 ? texture.Width() : width;
}

void SdlRenderBackend::DrawSprite(const DrawItem& item, float screenHeight) {
    const SDL_FRect target = ToSdl(item.rect, screenHeight);
    // Without a texture the item is a plain rectangle in its colour; rotation, flips and highlight
    // do not apply.
    if (!item.texture) {
        SDL_SetRenderDrawColor(renderer, ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b), ToByte(item.color.a));
        SDL_RenderFillRectF(renderer, &target);
        return;
    }
    Uploaded* uploaded = Upload(item.texture, RasterWidth(*item.texture, item, target));
    if (!uploaded) return;
    const Texture& drawn = uploaded->raster ? *uploaded->raster : *item.texture;
    // Sprite rects count pixels of the natural size; a raster of another size scales them.
    const float sx = static_cast<float>(drawn.Width()) / static_cast<float>(std::max(1, item.texture->Width()));
    const float sy = static_cast<float>(drawn.Height()) / static_cast<float>(std::max(1, item.texture->Height()));
    const SDL_Rect source{static_cast<int>(std::lround(item.source.x * sx)), static_cast<int>(std::lround(item.source.y * sy)),
                          static_cast<int>(std::lround(item.source.width * sx)),
                          static_cast<int>(std::lround(item.source.height * sy))};
    // SDL turns clockwise on a screen whose y grows downwards.
    const double angle = -item.rotation;
    // SDL wants the pivot relative to the target's top-left corner. On a 720 high screen, a target
    // at y 570 with pivot y 125 gives 595 - 570 = 25.
    const SDL_FPoint center{item.pivot.x - target.x, (screenHeight - item.pivot.y) - target.y};
    const int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);

    if (item.highlight > 0 && item.outlineWidth > 0) {
        // Made on the first highlight and kept with the upload. Colour is set to white and alpha
        // left alone, so the shape stays and the colour mod below can tint it to any highlight
        // colour.
        if (!uploaded->silhouette) {
            std::vector<std::uint8_t> white = drawn.Pixels();
            for (std::size_t i = 0; i < white.size(); i += 4) white[i] = white[i + 1] = white[i + 2] = 255;
            uploaded->silhouette = MakeTexture(renderer, drawn.Width(), drawn.Height(), white.data());
        }
        if (uploaded->silhouette) {
            SDL_SetTextureColorMod(uploaded->silhouette, ToByte(item.highlightColor.r), ToByte(item.highlightColor.g),
                                   ToByte(item.highlightColor.b));
            // The sprite's own alpha counts too, so the outline fades with it: highlight 0.5,
            // highlight alpha 1 and sprite alpha 0.8 give 0.4, or 102.
            SDL_SetTextureAlphaMod(uploaded->silhouette, ToByte(item.highlight * item.highlightColor.a * item.color.a));
            const float w = item.outlineWidth;
            // Eight copies, each moved one outline width along x, y or both, leave a rim once the
            // sprite is drawn over them. The pivot is relative to each copy's rect, so a rotated
            // outline moves as a whole.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    SDL_FRect shifted{target.x + dx * w, target.y + dy * w, target.w, target.h};
                    SDL_RenderCopyExF(renderer, uploaded->silhouette, &source, &shifted, angle, &center,
                                      static_cast<SDL_RendererFlip>(flip));
                }
        }
    }
    // Colour and alpha mods stay on the texture, which several items may share, so they are set
    // for every draw.
    SDL_SetTextureColorMod(uploaded->image, ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b));
    SDL_SetTextureAlphaMod(uploaded->image, ToByte(item.color.a));
    SDL_RenderCopyExF(renderer, uploaded->image, &source, &target, angle, &center, static_cast<SDL_RendererFlip>(flip));
}

TTF_Font* SdlRenderBackend::FontOfSize(int size) {
    // After one failed open no further one is tried at any size, which keeps the warning to a
    // single line.
    if (!ttfStarted || fontFailed) return nullptr;
    auto it = fonts.find(size);
    if (it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
    if (!font) {
        fontFailed = true;
        Log::Warning("Texts are not drawn: font " + fontPath + " cannot be opened (" + TTF_GetError() + ")");
        return nullptr;
    }
    fonts[size] = font;
    return font;
}

// Rendered in white and tinted when drawn, so a colour change or fade reuses the cached image. A
// change of text, size, wrap width or alignment renders a new one.
void SdlRenderBackend::DrawText(const DrawItem& item, float screenHeight) {
    const int size = std::max(1, static_cast<int>(std::lround(item.fontSize)));
    TTF_Font* font = FontOfSize(size);
    if (!font) return;
    // A wrap width of 0 makes SDL_ttf break lines only at newlines.
    const int wrap = std::max(0, static_cast<int>(std::floor(item.rect.width)));
    const Vector2 align = AnchorFraction(item.alignment);
    const int horizontal = align.x == 0 ? TTF_WRAPPED_ALIGN_LEFT : align.x == 1 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
    const TextKey key{item.text, size, wrap, horizontal};
    auto it = texts.find(key);
    if (it == texts.end()) {
        // The alignment is a setting of the font, which all texts of this size share, so it is set
        // before each rendering.
        TTF_SetFontWrappedAlign(font, horizontal);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, item.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(wrap));
        if (!surface) return;
        RenderedText rendered;
        rendered.image = SDL_CreateTextureFromSurface(renderer, surface);
        rendered.width = surface->w;
        rendered.height = surface->h;
        SDL_FreeSurface(surface);
        if (!rendered.image) return;
        SDL_SetTextureBlendMode(rendered.image, SDL_BLENDMODE_BLEND);
        Smooth(rendered.image);
        it = texts.emplace(key, rendered).first;
    }
    RenderedText& text = it->second;
    text.lastUsed = frame;
    // The fraction applies to the free space: a text 80 wide, centred in a rect 200 wide, starts
    // 60 in. A text larger than its rect has negative free space and sticks out, evenly on both
    // sides when centred.
    const Rect placed{item.rect.x + (item.rect.width - static_cast<float>(text.width)) * align.x,
                      item.rect.y + (item.rect.height - static_cast<float>(text.height)) * align.y,
                      static_cast<float>(text.width), static_cast<float>(text.height)};
    const SDL_FRect target = ToSdl(placed, screenHeight);
    SDL_SetTextureColorMod(text.image, ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b));
    SDL_SetTextureAlphaMod(text.image, ToByte(item.color.a));
    SDL_RenderCopyF(renderer, text.image, nullptr, &target);
}

void SdlRenderBackend::DrawLines(const DrawItem& item, float screenHeight) {
    if (item.points.size() < 2) return;
    std::vector<SDL_FPoint> points;
    points.reserve(item.points.size() + 1);
    for (Vector2 point : item.points) points.push_back({point.x, screenHeight - point.y});
    // Repeating the first point draws the closing segment: a triangle passes 4 points for 3 lines.
    if (item.closed) points.push_back(points.front());
    SDL_SetRenderDrawColor(renderer, ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b), ToByte(item.color.a));
    SDL_RenderDrawLinesF(renderer, points.data(), static_cast<int>(points.size()));
}

void SdlRenderBackend::ForgetUnused() {
    // Textures whose asset is gone, and rasters of a size not drawn for two seconds' worth of frames.
    for (auto it = textures.begin(); it != textures.end();) {
        // Only rasters of another size age out; an upload of the natural size stays as long as its
        // asset. A raster last used in frame 10 goes in frame 131.
        const bool resized = it->second.raster != nullptr && frame - it->second.lastUsed > 120;
        if (it->second.texture.expired() || resized) {
            if (it->second.image) SDL_DestroyTexture(it->second.image);
            if (it->second.silhouette) SDL_DestroyTexture(it->second.silhouette);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // Texts not shown for two seconds' worth of frames (counters, changed labels).
    for (auto it = texts.begin(); it != texts.end();) {
        // A text has no asset to outlive, so its age alone decides.
        if (frame - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.image);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
