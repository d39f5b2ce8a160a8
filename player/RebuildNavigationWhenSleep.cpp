/*
 * On each physics step the body's sleep state and speed are compared with isNavigatable, and a
 * change runs EnableNavigation or DisableNavigation. Both set the flag, then move the collider
 * object, and ask NavigationController for a rebuild last, so that it finds the collider already
 * in its new place.
 */
#include "player/RebuildNavigationWhenSleep.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "player/NavigationController.h"

void RebuildNavigationWhenSleep::OnCreated() {
    if (engine::RigidBody2D* body = Object().FindComponent<engine::RigidBody2D>())
        rigitBodyRef = body->SelfRef<engine::RigidBody2D>();
    // Remembered before anything moves the collider: once EnableNavigation has put it under the
    // root, its old parent can no longer be read from it.
    if (engine::Transform* collider = navigationColliderTransformRef.Get())
        if (engine::Transform* parent = collider->Parent()) navigationColliderTransformParentRef = parent->Object().TransformRef();
}

void RebuildNavigationWhenSleep::OnFixedStep() {
    engine::RigidBody2D* body = rigitBodyRef.Get();
    if (!body) return;
    // While out of the mesh only sleep counts: a body that merely pauses, as at the top of a jump,
    // is still awake and stays out.
    if (!isNavigatable) {
        if (body->IsSleeping()) EnableNavigation();
        return;
    }
    // An awake body at rest stays part of the mesh; any motion takes it out.
    if (!body->IsSleeping() && body->Velocity().Length() > std::numeric_limits<float>::denorm_min())
        DisableNavigation();
}

void RebuildNavigationWhenSleep::EnableNavigation() {
    engine::Log::Info("Enabled Nav test");
    isNavigatable = true;
    NavigationController* root = NavigationController::Instance.Get();
    if (engine::Transform* collider = navigationColliderTransformRef.Get()) {
        // With no root the collider keeps its parent but is activated all the same.
        if (root) collider->Object().SetParent(&root->Object(), true);
        collider->Object().SetActive(true);
    }
    if (root) root->Rebuild();
}

void RebuildNavigationWhenSleep::DisableNavigation() {
    engine::Log::Info("Disable Nav test");
    isNavigatable = false;
    if (engine::Transform* collider = navigationColliderTransformRef.Get()) {
        engine::Transform* parent = navigationColliderTransformParentRef.Get();
        collider->Object().SetParent(parent ? &parent->Object() : nullptr, true);
        collider->Object().SetActive(false);
    }
    if (NavigationController* root = NavigationController::Instance.Get()) root->Rebuild();
}

// Changes the body type alone; isNavigatable and the collider object stay as they are.
void RebuildNavigationWhenSleep::SetColliderStatic(bool isStatic) {
    if (engine::RigidBody2D* body = rigitBodyRef.Get())
        body->SetBodyType(isStatic ? engine::BodyType2D::Static : engine::BodyType2D::Dynamic);
}

TQ_REGISTER_COMPONENT(RebuildNavigationWhenSleep, engine::Component) {
    using Self = RebuildNavigationWhenSleep;
    type.Field("rigitBodyRef", &Self::rigitBodyRef);
    type.Field("navigationColliderTransformRef", &Self::navigationColliderTransformRef);
    type.Field("navigationColliderTransformParentRef", &Self::navigationColliderTransformParentRef);
    type.Operation("EnableNavigation", &Self::EnableNavigation);
    type.Operation("DisableNavigation", &Self::DisableNavigation);
    type.Operation("SetColliderStatic", &Self::SetColliderStatic);
    // Writes only the flag. Set to true on a sleeping body, it makes the next step skip
    // EnableNavigation.
    type.Operation("IsNavigatable", static_cast<void (Self::*)(bool)>(&Self::IsNavigatable));
    type.Property("IsNavigatable", static_cast<bool (Self::*)() const>(&Self::IsNavigatable));
}
