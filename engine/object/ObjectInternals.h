#pragma once
// For the physics service and scene teardown, not for game code: two
// shortcuts that the object model offers the passes that run over every
// body or every object at every step or unload. They live here, not in
// Transform.h and SceneObject.h, because nothing else should lean on them.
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
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"

namespace engine {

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
