/*
 * Walks an object over a navigation mesh: it plans a corridor of polygons to the destination, then
 * steers from corner to corner and slides along the surface. Step drives all of it: it checks the
 * surface, picks up outside moves, plans if `pathPending` is set, steers and writes the transform.
 * SetDestination and mesh changes only set that flag, so a new path appears with the next Step. A
 * `polygon` of 0 means the agent has yet to be placed on the mesh. The agent moves in x and y
 * while Detour's ground plane is x and z, hence the {x, 0, y} points throughout.
 */
#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"

namespace engine {

namespace {

// A longer path keeps its first 256 polygons, and Plan then ends the walk on the last of them.
constexpr int kMaxPathPolygons = 256;
constexpr int kSteerCorners = 4;
constexpr int kOverlayCorners = 32;
constexpr int kMaxVisited = 16;
// Closer than this, a corner counts as reached.
constexpr float kCornerReached = 1e-4f;

float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }

}  // namespace

void NavAgent::OnEnabled() {
    position = GetTransform().Position().XY();
    polygon = 0;
    corridor.clear();
    // Until the first write, `writtenPosition` means nothing and Step must not compare against it.
    wrote = false;
    GetEngine().Service<Navigation>().AddAgent(*this);
}

void NavAgent::OnDisabled() {
    if (Navigation* navigation = GetEngine().FindService<Navigation>()) navigation->RemoveAgent(*this);
    polygon = 0;
    velocity = {};
}

// An assigned surface that is not running gives null rather than another surface; only without an
// assigned one does the first registered surface serve.
NavSurface* NavAgent::CurrentSurface() {
    NavSurface* on = surface.Get();
    if (on && !on->IsRunning()) return nullptr;
    if (!on) {
        Navigation* navigation = GetEngine().FindService<Navigation>();
        if (!navigation || navigation->Surfaces().empty()) return nullptr;
        on = navigation->Surfaces().front();
    }
    // Must come before Query and Generation are read, as both describe the built mesh.
    on->EnsureBuilt();
    if (!on->Query()) return nullptr;
    if (on != onSurface.Get() || on->Generation() != surfaceGeneration) {
        // Polygon references of another mesh, or of tiles since rebuilt, mean nothing now.
        onSurface = on->SelfRef<NavSurface>();
        surfaceGeneration = on->Generation();
        polygon = 0;
        corridor.clear();
        // The path is lost but not the wish: it turns into a request that Plan answers on the new
        // mesh.
        if (hasPath) pathPending = true;
        hasPath = false;
    }
    return on;
}

// Changes polygon and position together, and only on success, so a failed placement leaves the
// agent where it was.
bool NavAgent::Place(NavSurface& on, Vector2 point) {
    Vector2 nearest;
    std::uint32_t found = on.NearestPolygon(point, -1, nearest);
    if (!found) return false;
    polygon = found;
    position = nearest;
    return true;
}

// A point with no polygon near it returns false and leaves the earlier destination and path in
// force.
bool NavAgent::SetDestination(Vector2 wanted) {
    NavSurface* on = CurrentSurface();
    Vector2 projected;
    if (!on || !on->NearestPolygon(wanted, -1, projected)) return false;
    // `target` keeps the requested point for later plans, while Plan may pull `destination` back
    // to what can be reached.
    target = projected;
    destination = projected;
    hasDestination = true;
    pathPending = true;
    return true;
}

// The path is kept, so the walk resumes along it when the stop is lifted.
void NavAgent::SetStopped(bool value) {
    stopped = value;
    if (stopped) velocity = {};
}

void NavAgent::ResetPath() {
    hasPath = false;
    pathPending = false;
    hasDestination = false;
    corridor.clear();
    velocity = {};
}

bool NavAgent::Warp(Vector2 wanted) {
    NavSurface* on = CurrentSurface();
    // Placed before the path is dropped, so a failed warp changes neither position nor path.
    if (!on || !Place(*on, wanted)) return false;
    ResetPath();
    // Zero time moves the object without turning it.
    WriteTransform(0);
    return true;
}

void NavAgent::Step(float deltaTime) {
    NavSurface* on = CurrentSurface();
    if (!on) return;
    if (updatePosition) {
        // Code moved the object: the walk goes on from there.
        Vector2 now = GetTransform().Position().XY();
        // The transform may not give back exactly what was written, so the value read back after
        // the last write also counts as unmoved. Without that, rounding alone could cause a new
        // plan at each step.
        if (now != position && (!wrote || now != writtenPosition)) {
            position = now;
            polygon = 0;
            if (hasPath) pathPending = true;
        }
    }
    dtNavMeshQuery& query = *on->Query();
    // A polygon can also drop out because the filter no longer accepts it; the next line then
    // finds a new one near the position.
    if (polygon != 0 && !query.isValidPolyRef(polygon, &on->Filter())) polygon = 0;
    if (polygon == 0 && !Place(*on, position)) return;
    if (pathPending) Plan(*on);
    if (hasPath && !stopped)
        Steer(*on, deltaTime);
    else
        velocity = {};
    WriteTransform(deltaTime);
}

void NavAgent::Plan(NavSurface& on) {
    pathPending = false;
    hasPath = false;
    corridor.clear();
    if (!hasDestination) return;
    Vector2 end;
    // Looked up again from `target`, since the mesh may have been rebuilt since SetDestination.
    std::uint32_t endPolygon = on.NearestPolygon(target, -1, end);
    if (!endPolygon) return;
    dtNavMeshQuery& query = *on.Query();
    const float start3[3] = {position.x, 0, position.y};
    float end3[3] = {end.x, 0, end.y};
    dtPolyRef path[kMaxPathPolygons];
    int count = 0;
    // Step has made sure that `polygon` is valid before this call.
    if (dtStatusFailed(query.findPath(polygon, endPolygon, start3, end3, &on.Filter(), path, &count, kMaxPathPolygons)) ||
        count == 0)
        return;
    if (path[count - 1] != endPolygon) {
        // Out of reach: the walk ends at the nearest point that can be reached.
        float closest[3];
        if (dtStatusFailed(query.closestPointOnPoly(path[count - 1], end3, closest, nullptr))) return;
        end = {closest[0], closest[2]};
    }
    destination = end;
    corridor.assign(path, path + count);
    hasPath = true;
}

void NavAgent::Steer(NavSurface& on, float deltaTime) {
    dtNavMeshQuery& query = *on.Query();
    const float start3[3] = {position.x, 0, position.y};
    const float end3[3] = {destination.x, 0, destination.y};
    float corners[3 * kSteerCorners];
    unsigned char flags[kSteerCorners];
    int count = 0;
    // Detour gives the corners of the shortest line through the corridor, starting with the
    // agent's own position. Four are enough to steer by, as they are computed anew each step.
    if (dtStatusFailed(query.findStraightPath(start3, end3, corridor.data(), static_cast<int>(corridor.size()), corners,
                                              flags, nullptr, &count, kSteerCorners)) ||
        count == 0) {
        pathPending = true;
        return;
    }
    auto corner = [&](int i) { return Vector2{corners[3 * i], corners[3 * i + 2]}; };
    // Passes over the start corner and others already reached, but never the last one, so there is
    // always a point to aim at.
    int next = 0;
    while (next < count - 1 && Distance(corner(next), position) < kCornerReached) ++next;
    const Vector2 aim = corner(next);
    // A last corner without the end flag is only where the buffer ran out, and the agent must not
    // stop there.
    const bool lastLeg = next == count - 1 && (flags[next] & DT_STRAIGHTPATH_END);

    float remaining = Distance(position, aim);
    for (int i = next; i + 1 < count; ++i) remaining += Distance(corner(i), corner(i + 1));
    // Beyond the known corners the straight distance stands in, which is never longer than the
    // real way.
    if (!(flags[count - 1] & DT_STRAIGHTPATH_END)) remaining += Distance(corner(count - 1), destination);
    if (remaining <= stoppingDistance + kCornerReached) {
        velocity = {};
        return;
    }

    float wantedSpeed = speed;
    if (autoBraking && acceleration > 0)
        wantedSpeed = std::min(speed, std::sqrt(2 * acceleration * std::max(0.0f, remaining - stoppingDistance)));
    const float toAim = Distance(position, aim);
    const Vector2 direction = toAim > 0 ? (aim - position) / toAim : Vector2{};
    const Vector2 wanted = direction * wantedSpeed;
    if (acceleration > 0) {
        Vector2 change = wanted - velocity;
        const float most = acceleration * deltaTime;
        // Shortens the change but keeps its direction: with acceleration 8 and a step of 0.5 at
        // most 4 is allowed, so a change of length 10 is scaled by 0.4.
        if (change.Length() > most) change = change * (most / change.Length());
        velocity += change;
    } else {
        velocity = wanted;
    }

    Vector2 goal = position + velocity * deltaTime;
    bool arrives = false;
    // With 0.3 to go, a stopping distance of 0.1 and a step of 0.25, the step covers the 0.2 that
    // is left, so the goal becomes the point 0.1 before the end.
    if (lastLeg && (velocity * deltaTime).Length() >= toAim - stoppingDistance) {
        // Never past the end: the walk stops on the point (or at the stopping distance).
        goal = aim - direction * std::min(stoppingDistance, toAim);
        arrives = true;
    }
    const float goal3[3] = {goal.x, 0, goal.y};
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    if (dtStatusFailed(query.moveAlongSurface(polygon, start3, goal3, &on.Filter(), result, visited, &visitedCount,
                                              kMaxVisited))) {
        pathPending = true;
        return;
    }
    Vector2 moved{result[0], result[2]};
    // Removes the small error of the surface walk, so a free move lands exactly on its goal.
    if (Distance(moved, goal) < 1e-3f) moved = goal;
    // Taken from the distance really covered, so an agent held by an edge loses the speed it could
    // not use.
    if (deltaTime > 0) velocity = arrives ? Vector2{} : (moved - position) / deltaTime;
    position = moved;
    FollowMove(visited, visitedCount);
}

// Keeps the corridor starting at the polygon the agent stands on, which the next straight path
// depends on. With corridor 5, 6, 7, 8, visiting 5, 6 leaves 6, 7, 8; a sidestep visiting 5, 9
// gives 9, 5, 6, 7, 8.
void NavAgent::FollowMove(const std::uint32_t* visited, int visitedCount) {
    if (visitedCount <= 0) return;
    // The polygons walked through replace the corridor's start, up to the
    // furthest polygon both share.
    int furthestPath = -1;
    int furthestVisited = -1;
    for (int i = static_cast<int>(corridor.size()) - 1; i >= 0 && furthestPath < 0; --i)
        for (int j = visitedCount - 1; j >= 0; --j)
            if (corridor[static_cast<std::size_t>(i)] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
    polygon = visited[visitedCount - 1];
    if (furthestPath < 0) {
        // Off the corridor altogether: plan again from here.
        pathPending = hasDestination;
        return;
    }
    std::vector<std::uint32_t> joined;
    joined.reserve(static_cast<std::size_t>(visitedCount - furthestVisited) + corridor.size());
    // Added backwards, from the polygon reached to the shared one, because the corridor runs from
    // the agent outwards.
    for (int j = visitedCount - 1; j >= furthestVisited; --j) joined.push_back(visited[j]);
    joined.insert(joined.end(), corridor.begin() + furthestPath + 1, corridor.end());
    corridor.swap(joined);
}

void NavAgent::WriteTransform(float deltaTime) {
    if (!updatePosition) return;
    Transform& transform = GetTransform();
    Vector3 now = transform.Position();
    // Keeps the object's own z and leaves the transform alone when nothing changed.
    if (now.x != position.x || now.y != position.y) transform.SetPosition({position.x, position.y, now.z});
    writtenPosition = transform.Position().XY();
    wrote = true;
    // A velocity near zero has no usable direction, so the object keeps its heading.
    if (updateRotation && velocity.Length() > 1e-3f && deltaTime > 0) {
        float heading = std::atan2(velocity.y, velocity.x) * 180.0f / std::numbers::pi_v<float>;
        float current = transform.RotationZ();
        // Takes the short way round: from 170 to -170 the difference of -340 becomes a turn of 20
        // degrees, which is then limited by the angular speed.
        float turn = std::remainder(heading - current, 360.0f);
        float most = angularSpeed * deltaTime;
        transform.SetRotationZ(current + std::clamp(turn, -most, most));
    }
}

// Measures the way along the corners, not the straight distance. It is also 0 when there is no
// path, so check HasPath to tell that from arrival.
float NavAgent::RemainingDistance() const {
    std::vector<Vector2> corners = PathCorners();
    float remaining = 0;
    Vector2 from = position;
    for (Vector2 corner : corners) {
        remaining += Distance(from, corner);
        from = corner;
    }
    return remaining;
}

std::vector<Vector2> NavAgent::PathCorners() const {
    std::vector<Vector2> corners;
    NavSurface* on = onSurface.Get();
    // Being const, this cannot adopt a rebuilt mesh as CurrentSurface does; it returns no corners
    // until a Step has done so.
    if (!hasPath || !on || !on->query || polygon == 0 || on->Generation() != surfaceGeneration) return corners;
    const float start3[3] = {position.x, 0, position.y};
    const float end3[3] = {destination.x, 0, destination.y};
    float straight[3 * kOverlayCorners];
    int count = 0;
    if (dtStatusFailed(on->query->findStraightPath(start3, end3, corridor.data(), static_cast<int>(corridor.size()),
                                                   straight, nullptr, nullptr, &count, kOverlayCorners)))
        return corners;
    for (int i = 0; i < count; ++i) corners.push_back({straight[3 * i], straight[3 * i + 2]});
    return corners;
}

TQ_REGISTER_COMPONENT(NavAgent, engine::Component) {
    type.Field("speed", &NavAgent::speed).Range(0, 1000);
    type.Field("angularSpeed", &NavAgent::angularSpeed);
    type.Field("acceleration", &NavAgent::acceleration);
    type.Field("stoppingDistance", &NavAgent::stoppingDistance);
    type.Field("radius", &NavAgent::radius).Range(0, 10);
    type.Field("autoBraking", &NavAgent::autoBraking);
    type.Field("updatePosition", &NavAgent::updatePosition);
    type.Field("updateRotation", &NavAgent::updateRotation);
    type.Field("surface", &NavAgent::surface);
    type.Operation("ResetPath", &NavAgent::ResetPath);
    type.Operation("SetStopped", &NavAgent::SetStopped);
    type.Property("Destination", &NavAgent::Destination);
    type.Property("PathPending", &NavAgent::PathPending);
    type.Property("HasPath", &NavAgent::HasPath);
    type.Property("IsStopped", &NavAgent::IsStopped);
    type.Property("NextPosition", &NavAgent::NextPosition);
    type.Property("Velocity", &NavAgent::Velocity);
}

}  // namespace engine
