#pragma once
// Lets a movable physics object (a crate) take part in the navigation mesh
// while it rests: when its body falls asleep, a collider object of its own
// is moved under the navigation root and activated, so the next rebuild cuts
// it out of the walkable area; when the body moves, the collider object goes
// back under its old parent, inactive. Each change asks the root for one
// (coalesced) rebuild.
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/RigidBody2D.h"

class RebuildNavigationWhenSleep : public engine::Component {
    TQ_REFLECT(RebuildNavigationWhenSleep)
public:
    // The body on this object, found when the component is created.
    engine::Ref<engine::RigidBody2D> rigitBodyRef;
    // The object with the collider that takes part while the body rests.
    engine::Ref<engine::Transform> navigationColliderTransformRef;
    // The collider object's parent when the component was created.
    engine::Ref<engine::Transform> navigationColliderTransformParentRef;

    bool IsNavigatable() const { return isNavigatable; }
    void IsNavigatable(bool value) { isNavigatable = value; }
    void EnableNavigation();
    void DisableNavigation();
    // true: a static body; false: a dynamic one.
    void SetColliderStatic(bool isStatic);

protected:
    void OnCreated() override;
    void OnFixedStep() override;

private:
    bool isNavigatable = false;
};
