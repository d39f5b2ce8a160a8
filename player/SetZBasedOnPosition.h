#pragma once
// Depth sorting by height: an object's z follows the world y of its base
// point (the feet of a figure), so that objects lower on the screen get a
// smaller z and are drawn in front of those higher up. The mapping is linear
// and not clamped.
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

class SetZBasedOnPosition : public engine::Component {
    TQ_REFLECT(SetZBasedOnPosition)
public:
    // World y at YRange.x maps to z ZRange.x, at YRange.y to ZRange.y.
    static inline engine::Vector2 YRange{-50, 50};
    static inline engine::Vector2 ZRange{0, 50};

    // False: z is computed on the first frame only and the component then
    // disables itself; enabling it again makes it follow every frame.
    bool setEveryLoop = true;
    // None: the object's own position.
    engine::Ref<engine::Transform> basePointRef;

    void SetZ();
    engine::Vector3 GetBasePoint() const;

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;
};
