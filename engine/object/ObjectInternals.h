#pragma once
// For the frame loop, the physics service and scene teardown, not for game
// code: what the object model opens to the layers above it that drive it,
// and two shortcuts it offers the passes that run over every body or every
// object at every step or unload. They live here, not in Component.h,
// Scene.h, Transform.h and SceneObject.h, because nothing else should lean
// on them. The object model's classes befriend these access types, never
// the classes above them, so the object model names nothing of the core or
// the physics, and each access type shows all that is opened.
//
// Pending rotations. A root turned about z alone by
// Transform::SetPositionAndRotationZ (the physics write-back, each step)
// keeps the Euler angles it was given and makes its quaternion when first
// read. The contract the write-back relies on, bit for bit:
//  - the quaternion made then is the one the setter would have made at
//    once, so every reading of the transform is as if it had been made;
//  - the reading about z of pending angles `degrees` (ReadingZ) lies within
//    4e-5 degrees of degrees.z modulo 360, away from whole degrees; within
//    1e-3 of a whole degree it may snap to that degree (as
//    Quaternion::WrapDegrees snaps), and within 8e-4 it does: WholeReadingZ
//    gives it then without working it out.
// So the write-back tells whether a body turned from the angle it last
// wrote without making the quaternion to read that angle back.
//
// Prefetch stages. A pass over a large scene (activation, teardown) reads
// each object, its lists, its components and their life tokens from
// memory, one pointer after another. ObjectPrefetch::ForEach asks the
// processor for the objects a few places ahead of the pass, in stages: 0
// the object itself, 1 its lists and token, 2 its components, 3 their
// tokens, each stage reading only what the one before it asked for.
#include <cstddef>
#include <memory>

#include "engine/base/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"

namespace engine {

// What the frame loop (engine/core) and the contact dispatch (engine/physics)
// do with a component: its hooks, which are protected so that game code
// does not call them, and the state that tells whether they are due.
class ComponentAccess {
public:
    // A component taken from the first-frame queue: it leaves the queue and
    // gets its first-frame step, unless it started already, stopped running
    // or is going.
    static void RunFirstFrame(Component& component) {
        component.queuedForFirstFrame = false;
        component.firstFrameSlot = Component::kNoSlot;
        if (component.started || !component.live || component.destroyPending) return;
        component.SetStarted();
        component.OnFirstFrame();
    }
    static void FixedStep(Component& component) { component.OnFixedStep(); }
    static void Frame(Component& component) { component.OnFrame(); }
    static void AfterFrame(Component& component) { component.OnAfterFrame(); }

    // Whether its class overrides a contact hook of `hook` (kHookTrigger or
    // kHookCollision) and it may hear contacts: created, enabled, not going.
    static bool TakesContact(const Component& component, unsigned hook) {
        return (component.hooks & hook) && component.created && component.enabled && !component.destroyPending;
    }
    static void TriggerEntered(Component& component, Collider2D& other) { component.OnTriggerEntered(other); }
    static void TriggerStaying(Component& component, Collider2D& other) { component.OnTriggerStaying(other); }
    static void TriggerExited(Component& component, Collider2D& other) { component.OnTriggerExited(other); }
    static void CollisionBegan(Component& component, const Collision2D& collision) {
        component.OnCollisionBegan(collision);
    }
    static void CollisionStaying(Component& component, const Collision2D& collision) {
        component.OnCollisionStaying(collision);
    }
    static void CollisionEnded(Component& component, const Collision2D& collision) {
        component.OnCollisionEnded(collision);
    }
};

// What scene loading (engine/core) does with a scene: makes the loaded
// scene live, which runs its objects' creation and enable steps.
class SceneAccess {
public:
    static void SetLive(Scene& scene, bool live) { scene.SetLive(live); }
};

class PendingRotation {
public:
    // True while the transform keeps its rotation as the Euler angles
    // (degrees) it was given, written to `degrees`.
    static bool Of(const Transform& transform, Vector3& degrees);
    // What RotationZ() reads of a root whose pending angles are `degrees`.
    static float ReadingZ(Vector3 degrees);
    // That reading, without working it out, for an angle about z within
    // 8e-4 of a whole degree: the degree in [0, 360) (zero's sign aside).
    // False for other angles.
    static bool WholeReadingZ(Vector3 degrees, float& reading);
};

class ObjectPrefetch {
public:
    static constexpr int kAllStages = 4;
    // Runs `visit` on every object of `objects` in order, asking for the
    // objects ahead of it, up to `stages` stages.
    template <class List, class Visit>
    static void ForEach(List& objects, int stages, Visit&& visit) {
        const std::size_t count = objects.size();
        for (std::size_t i = 0; i < count; ++i) {
            for (int stage = 0; stage < stages; ++stage) {
                const std::size_t ahead = i + kDistance[stage];
                if (ahead < count) Pointer(objects[ahead])->Prefetch(stage);
            }
            visit(objects[i]);
        }
    }

private:
    static constexpr std::size_t kDistance[kAllStages] = {16, 12, 8, 4};
    static const SceneObject* Pointer(const SceneObject* object) { return object; }
    static const SceneObject* Pointer(const std::unique_ptr<SceneObject>& object) { return object.get(); }
};

}  // namespace engine
