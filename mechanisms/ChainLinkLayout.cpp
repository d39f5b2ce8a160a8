/*
 * Spreads a list of transforms evenly between two end transforms, rewriting position and rotation
 * after each frame. No state is kept between passes, so a moved end shows at the next one.
 */
#include "mechanisms/ChainLinkLayout.h"

#include <cmath>
#include <numbers>

void ChainLinkLayout::OnAfterFrame() { Layout(); }

void ChainLinkLayout::Layout() {
    const engine::Transform* end = lastLink.Get();
    if (!end) return;
    const engine::Transform* start = anchor.Get() ? anchor.Get() : &GetTransform();
    const engine::Vector3 from = start->Position();
    const engine::Vector3 to = end->Position();
    const float n = static_cast<float>(links.size());
    // Taken from the straight line between the ends, so links share one tilt and ignore the curve
    // of the sag.
    const float angle = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / std::numbers::pi_v<float>;
    for (std::size_t i = 0; i < links.size(); ++i) {
        engine::Transform* link = links[i].Get();
        if (!link) continue;
        // With three links t is 0.25, 0.5 and 0.75, never an end itself. A missing link still
        // counts in n and leaves a gap.
        const float t = (static_cast<float>(i) + 1) / (n + 1);
        engine::Vector3 at = engine::Vector3::Lerp(from, to, t);
        at.y -= sag * std::sin(std::numbers::pi_v<float> * t);
        // Drawn just behind the last link (larger z is farther).
        at.z = to.z + 0.001f;
        link->SetPosition(at);
        link->SetRotationZ(angle);
    }
}

TQ_REGISTER_COMPONENT(ChainLinkLayout, engine::Component) {
    type.Field("anchor", &ChainLinkLayout::anchor);
    type.Field("lastLink", &ChainLinkLayout::lastLink);
    type.Field("links", &ChainLinkLayout::links);
    type.Field("sag", &ChainLinkLayout::sag);
    type.Operation("Layout", &ChainLinkLayout::Layout);
}
