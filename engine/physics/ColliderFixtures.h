#pragma once
// Makes and destroys the Box2D fixtures of colliders: on the collider's
// rigid body, or, for a collider without one, on the static body that all
// such colliders of its scene share.
//
// Trade-off: Box2D walks every body at every step, resting or not, so a
// level of many static props costs what its bodies cost. Sharing one body
// per scene makes the props' cost that of their fixtures in the broadphase;
// in return a static collider's fixtures are made anew when it moves (Box2D
// cannot move a fixture on its body), and fixtures leaving the shared body
// are destroyed together before the next step or query, in the order of
// Box2D's list of the body's fixtures, since Box2D finds each by walking
// that list (the last collider to leave takes the whole body with it, as
// when a scene is unloaded). Until then they stay in the world with no
// collider: queries pass them by.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"

class b2Body;
class b2World;

namespace engine {

class Physics2D;
class Scene;
class SceneObject;

class ColliderFixtures {
public:
    ColliderFixtures(Physics2D& physics, b2World& world);
    ColliderFixtures(const ColliderFixtures&) = delete;
    ColliderFixtures& operator=(const ColliderFixtures&) = delete;

    // Makes the collider's fixtures anew, as its object, shape and body are now.
    void Build(Collider2D& collider);
    // Takes the collider's fixtures out of the world; those on a shared body
    // leave with the next ReleaseLeaving.
    void Destroy(Collider2D& collider);
    // Destroys the fixtures that left shared bodies, and the bodies no
    // collider uses any more.
    void ReleaseLeaving();

    // Sum of the transform versions from the collider's object up to, not
    // including, the body's object: it changes whenever the collider moves,
    // turns or scales relative to the body.
    static std::uint64_t ChainVersion(const SceneObject& colliderObject, const SceneObject* bodyObject);

private:
    struct SharedBody {
        const Scene* scene = nullptr;
        b2Body* body = nullptr;
        // Colliders with fixtures on the body.
        std::size_t colliders = 0;
        // Some fixtures on it have left.
        bool leaving = false;
    };
    SharedBody& SharedBodyOf(const Scene* scene);
    SharedBody* SharedBodyOf(const Collider2D& collider);

    Physics2D& physics;
    b2World& world;
    // Few: one per loaded scene with static colliders; a body goes with the
    // last collider on it.
    std::vector<SharedBody> sharedBodies;
    bool anyLeaving = false;
    // The pieces of the collider being built, kept for the next.
    std::vector<ColliderPiece> pieces;
};

}  // namespace engine
