#pragma once
// An agent that walks over a NavSurface's mesh in the x–y plane. It plans
// with Detour (nearest polygon, path, straight path) and follows the path
// with a steering of its own, moving along the mesh's surface with Detour so
// that it never leaves it. Detour's crowd is not used: the path corridor
// merge that its replanning runs writes out of bounds in the Recast/Detour
// release this engine is built with.
//
// The walk is simulated every frame (Navigation's service step); the
// simulated position is NextPosition(). With updatePosition the agent puts
// its object there (x and y; z stays); without it the object stays where
// code puts it and the agent walks on by itself. A rebuild of the mesh
// invalidates the agent's polygons: it finds its place again and re-plans
// from where it is, without stopping.
#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"

namespace engine {

class NavSurface;

class NavAgent : public Component {
    TQ_REFLECT(NavAgent)
public:
    // Units per second.
    float speed = 3.5f;
    // Degrees per second, for updateRotation.
    float angularSpeed = 120;
    // Units per second squared; 0 or less changes the velocity at once.
    float acceleration = 8;
    // The walk ends this close to the destination.
    float stoppingDistance = 0;
    // The agent's size, for the debug overlay; the clearance that keeps it
    // off walls is the surface's agentRadius.
    float radius = 0.5f;
    // Slow down before the destination rather than stop dead.
    bool autoBraking = true;
    bool updatePosition = true;
    // Turns the object's x axis towards the direction of the walk.
    bool updateRotation = false;
    // The surface to walk on; none: the first live surface.
    Ref<NavSurface> surface;

    // Projects `target` onto the mesh and walks there; false (and nothing
    // changes) when there is no mesh or no point of it within reach. The
    // path is planned in the next service step; until then PathPending().
    bool SetDestination(Vector2 target);
    // The projected destination; for one that cannot be reached, once
    // planned, the reachable point nearest to it.
    Vector2 Destination() const { return destination; }
    bool PathPending() const { return pathPending; }
    bool HasPath() const { return hasPath; }
    // Straight-line distance left along the path's corners.
    float RemainingDistance() const;
    // A stopped agent keeps its path but does not move.
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value);
    void ResetPath();

    Vector2 NextPosition() const { return position; }
    Vector2 Velocity() const { return velocity; }
    bool IsOnNavMesh() const { return polygon != 0; }
    // Puts the agent on the mesh point nearest to `target` at once, ending
    // its path; false when there is no mesh there.
    bool Warp(Vector2 target);

    // For the debug overlay: the corners from NextPosition() to the destination.
    std::vector<Vector2> PathCorners() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Navigation;

    NavSurface* CurrentSurface();
    bool Place(NavSurface& on, Vector2 point);
    void Plan(NavSurface& on);
    void Step(float deltaTime);
    void Steer(NavSurface& on, float deltaTime);
    void FollowMove(const std::uint32_t* visited, int visitedCount);
    void WriteTransform(float deltaTime);

    Vector2 position;
    Vector2 velocity;
    // As asked (projected), and as planned: nearer when out of reach.
    Vector2 target;
    Vector2 destination;
    bool hasDestination = false;
    bool pathPending = false;
    bool hasPath = false;
    bool stopped = false;
    std::uint32_t polygon = 0;
    std::vector<std::uint32_t> corridor;
    Ref<NavSurface> onSurface;
    unsigned surfaceGeneration = 0;
    Vector2 writtenPosition;
    bool wrote = false;
};

}  // namespace engine
