#pragma once
// A UI element kept over a point of the world: each frame its object goes to
// the screen point of `anchorRef` (plus `worldOffset`) through the level's
// camera, held inside the screen by `screenMargin`. With a counter it also
// writes that counter's progress ("1/3") into its text, so a player sees
// how far a goal has come without reading the log. It also names world
// buttons that a picture alone does not explain ("Put down").
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class CountedTrigger;

class WorldLabel : public engine::Component {
    TQ_REFLECT(WorldLabel)
public:
    engine::Ref<engine::Transform> anchorRef;
    engine::Vector2 worldOffset{0, 0};
    // Pixels kept free at each screen edge.
    float screenMargin = 8;
    // Optional: the counter shown as "count/required" in textRef.
    engine::Ref<CountedTrigger> counterRef;
    engine::Ref<engine::Text> textRef;
    // The label's children show only while the anchor's object is active
    // (a label for a button that comes and goes).
    bool showWithAnchor = false;

    // The screen point of a world point through the level's camera; false
    // when there is no camera.
    static bool ScreenPointOf(engine::Vector3 world, engine::Vector2& screen);
    // Moves `object`'s UI rectangle so that its pivot lies on `screen`, kept
    // inside the screen by `margin` on every side.
    static void PlaceOnScreen(engine::SceneObject& object, engine::Vector2 screen, float margin);

protected:
    void OnFrame() override;
};
