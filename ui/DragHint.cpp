/*
 * Moves a hand image from an item's button in the inventory bar to a point near this object, frame
 * by frame. Show checks that both ends can be found, stores that the hint was used and starts the
 * clock; OnFrame then places the hand from the elapsed time until the travels are over or an end
 * is lost. Both get their points from StartAndEnd, and each way of ending goes through Stop.
 */
#include "ui/DragHint.h"

#include <algorithm>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "ui/GameplayUI.h"
#include "ui/InventoryUI.h"
#include "ui/ItemButton.h"
#include "ui/WorldLabel.h"
#include "utils/PlayerPrefValue.h"

bool DragHint::WasShown() const { return VeskUtils::PlayerPrefBool(preferenceKey, false).Value(); }

void DragHint::Show() {
    if (showing || WasShown()) return;
    engine::Vector2 start;
    engine::Vector2 end;
    if (!StartAndEnd(start, end)) return;
    engine::SceneObject* hand = handRef.Get();
    if (!hand) return;
    // Stored only after all checks have passed, so a Show without the item leaves the hint for a
    // later try. It is stored at the start, so a hint cut short counts as shown too.
    VeskUtils::PlayerPrefBool(preferenceKey, false).SetValue(true);
    showing = true;
    elapsed = 0;
    hand->SetActive(true);
    WorldLabel::PlaceOnScreen(*hand, start, 0);
}

bool DragHint::StartAndEnd(engine::Vector2& start, engine::Vector2& end) const {
    const GameplayUI* hud = GameplayUI::Instance.Get();
    const InventoryUI* bar = hud ? hud->inventoryUIRef.Get() : nullptr;
    if (!bar) return false;
    auto found = bar->itemButtons.find(itemName);
    if (found == bar->itemButtons.end() || !found->second.Get()) return false;
    // The button's position is used as a screen point as it is, while the target lies in the world
    // and has to be converted.
    const engine::Vector3 button = found->second.Get()->GetTransform().Position();
    start = {button.x, button.y};
    return WorldLabel::ScreenPointOf(GetTransform().Position() + engine::Vector3{worldOffset.x, worldOffset.y, 0}, end);
}

void DragHint::OnFrame() {
    if (!showing) return;
    elapsed += GetEngine().Clock().FrameDeltaTime();
    engine::Vector2 start;
    engine::Vector2 end;
    engine::SceneObject* hand = handRef.Get();
    // The ends are looked up anew each frame, so the hand follows a moving view, and using up the
    // item mid-hint ends it. With the defaults it ends after 1.4 * 2 = 2.8 seconds.
    if (!hand || elapsed >= travelSeconds * static_cast<float>(passes) || !StartAndEnd(start, end)) {
        Stop();
        return;
    }
    // Each travel eases in and out and rests a moment at the door.
    const float pass = elapsed / travelSeconds;
    // The fraction of the current travel is stretched so that it reaches 1 after 80 percent of the
    // time; the rest is the pause. At 2.1 s, pass is 1.5, share is 0.5 / 0.8 = 0.625 and eased is
    // about 0.68.
    const float share = std::min(1.0f, (pass - static_cast<float>(static_cast<int>(pass))) / 0.8f);
    const float eased = share * share * (3 - 2 * share);
    WorldLabel::PlaceOnScreen(*hand, start + (end - start) * eased, 0);
}

void DragHint::OnDisabled() { Stop(); }

void DragHint::Stop() {
    showing = false;
    if (engine::SceneObject* hand = handRef.Get()) hand->SetActive(false);
}

TQ_REGISTER_COMPONENT(DragHint, engine::Component) {
    type.Field("itemName", &DragHint::itemName);
    type.Field("handRef", &DragHint::handRef);
    type.Field("worldOffset", &DragHint::worldOffset);
    type.Field("preferenceKey", &DragHint::preferenceKey);
    type.Field("travelSeconds", &DragHint::travelSeconds);
    type.Field("passes", &DragHint::passes);
    type.Operation("Show", &DragHint::Show);
    type.Property("IsShowing", &DragHint::IsShowing);
    type.Property("WasShown", &DragHint::WasShown);
}
