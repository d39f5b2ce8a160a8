/*
 * Hooks into the renderer once, at construction; each draw list built afterwards reads the
 * banner's current fields, so a changed notice shows in the next one.
 */
#include "engine/render/NoticeBanner.h"

#include "engine/object/EngineContext.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Above the UI (0) and the debug overlay (100).
constexpr int kBannerPassOrder = 200;
constexpr float kMargin = 8;
}  // namespace

NoticeBanner::NoticeBanner(EngineContext& engine) : EngineService(engine) {
    // The pass holds a raw `this` and the renderer has no call to remove it, so the banner must
    // outlive the building of draw lists.
    engine.Service<Renderer>().AddPass(kBannerPassOrder,
                                       [this](DrawList& list, const RenderView& view) { AppendDrawItems(list, view); });
}

void NoticeBanner::AppendDrawItems(DrawList& list, const RenderView& view) const {
    if (text.empty()) return;
    // By default 18 * 1.3 * 3 + 16 = 86.2 pixels, so on a 720-pixel screen the strip starts at y =
    // 633.8.
    const float height = fontSize * 1.3f * static_cast<float>(lines) + 2 * kMargin;
    DrawItem strip;
    strip.kind = DrawKind::Sprite;
    strip.pass = DrawPass::Overlay;
    strip.objectName = "NoticeBanner";
    strip.rect = {0, view.screenSize.y - height, view.screenSize.x, height};
    strip.color = background;
    DrawItem line = strip;
    line.kind = DrawKind::Text;
    line.rect = {kMargin, strip.rect.y + kMargin, view.screenSize.x - 2 * kMargin, height - 2 * kMargin};
    line.clipped = true;
    // The strip, not the text's own rect, is the limit: overflow may enter the bottom margin.
    line.clip = strip.rect;
    line.color = textColor;
    line.text = text;
    line.fontSize = fontSize;
    line.alignment = TextAnchor::UpperLeft;
    // Items draw in list order, so the strip goes first or it would cover the text.
    list.items.push_back(std::move(strip));
    list.items.push_back(std::move(line));
}

}  // namespace engine
