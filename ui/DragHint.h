#pragma once
// Teaches the drag from the inventory bar: put on the object an item is
// used on (the locked door), its Show makes a hand travel from the item's
// button in the bar to this object a few times, and then hides it. It shows
// once per player, never again once it has played (a stored preference
// remembers it), and only while the item is carried, since a hand pointing
// at an empty bar teaches nothing.
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class SceneObject;
}

class DragHint : public engine::Component {
    TQ_REFLECT(DragHint)
public:
    static constexpr const char* DefaultPreferenceKey = "DragHintShown";

    // The item whose button the hand starts from.
    std::string itemName;
    // The hand: a UI image in the HUD, hidden while no hint plays.
    engine::Ref<engine::SceneObject> handRef;
    // Where the hand ends, relative to this object's position.
    engine::Vector2 worldOffset{0, 0.75f};
    std::string preferenceKey = DefaultPreferenceKey;
    // Seconds of one travel, and how many travels.
    float travelSeconds = 1.4f;
    int passes = 2;

    void Show();
    bool IsShowing() const { return showing; }
    bool WasShown() const;

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Stop();
    bool StartAndEnd(engine::Vector2& start, engine::Vector2& end) const;

    bool showing = false;
    float elapsed = 0;
};
