// Navigation on Recast/Detour: meshes built from marked colliders, paths
// around obstacles, agents that walk them, rebuilds while agents walk.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "tests/engine/core/CoreTestSupport.h"

using namespace engine;

namespace {

// At this step Frames(60) is one second of simulated time, so the frame counts in the tests
// translate directly into walking time.
constexpr float kFrame = 1.0f / 60;

// Adds up the straight pieces between neighbouring corners. Counting from the second corner keeps
// an empty path or a single point at length 0 instead of reading before the start.
float PathLength(const std::vector<Vector2>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vector2::Distance(corners[i - 1], corners[i]);
    return length;
}

// A scene with one object, Level, that carries the surface; tests add ground and obstacles below
// it with Area and walkers at the top level with Agent. Many tests ask for a path or set a
// destination straight after Area without calling Build, and so also check that such a request
// brings the mesh up to date by itself.
class NavigationTest : public ::testing::Test {
protected:
    // A collider marked as a build source, below `parent` (the surface's object by default).
    SceneObject& Area(const std::string& name, Vector2 center, Vector2 size, bool walkable,
                      SceneObject* parent = nullptr) {
        SceneObject& object = engine.CreateObject(name, parent ? parent : &level);
        object.GetTransform().SetPosition({center.x, center.y, 0});
        object.AddComponent<BoxCollider2D>().SetSize(size);
        object.AddComponent<NavArea>().walkable = walkable;
        return object;
    }
    NavAgent& Agent(Vector2 at) {
        SceneObject& walker = engine.CreateObject("Walker");
        // The z of 7 is there to be noticed: navigation works in x and y, and tests compare the
        // object's whole position to see that z survives the walk.
        walker.GetTransform().SetPosition({at.x, at.y, 7});
        return walker.AddComponent<NavAgent>();
    }
    // Steps the engine by a fixed time instead of the real clock, so a walk covers the same
    // distance on every run.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
    }
    // The order of these three members matters: level is created through engine and surface is
    // added to level, and members are initialised from top to bottom. The last two are references
    // into what the engine holds, so they are usable just as long as it lives.
    Engine engine;
    SceneObject& level = engine.CreateObject("Level");
    NavSurface& surface = level.AddComponent<NavSurface>();
};

TEST_F(NavigationTest, HelloWorld) {
    Area("Ground", {0, 0}, {10, 6}, true);
    NavAgent& agent = Agent({-4, 0});
    ASSERT_TRUE(agent.SetDestination({4, 1}));
    // Four seconds for a walk of about 8.06 units (8 across, 1 up), so the agent has to average a
    // little over 2 units a second to be there in time.
    Frames(240);
    EXPECT_EQ(agent.NextPosition(), Vector2(4, 1)) << "on the point, not near it";
    EXPECT_EQ(agent.Object().GetTransform().Position(), Vector3(4, 1, 7)) << "the object went along; z kept";
    EXPECT_EQ(agent.Velocity(), Vector2(0, 0));
}

TEST_F(NavigationTest, APathBendsAroundANotWalkableObstacle) {
    Area("Ground", {0, 0}, {10, 6}, true);
    Area("Wall", {0, -0.5f}, {1, 5}, false);  // from y = -3 (the edge) to y = 2
    std::vector<Vector2> path = surface.FindPath({-3, 0}, {3, 0});
    ASSERT_GE(path.size(), 3u);
    // The straight line is 6 units. Even touching the wall's bare upper corners at (-0.5, 2) and
    // (0.5, 2) takes 3.2 + 1 + 3.2 = 7.4, so 6.5 separates a detour from a path through the wall.
    EXPECT_GT(PathLength(path), 6.5f) << "longer than the straight line";
    bool passesAbove = false;
    // The wall ends at y = 2 and the default agent radius is 0.25, which puts the bend near 2.25;
    // 2.2 leaves a little room for the rounding to cells.
    for (Vector2 corner : path) passesAbove = passesAbove || corner.y > 2.2f;
    EXPECT_TRUE(passesAbove) << "round the top end of the wall, with the agent's clearance";
    // The forbidden strip is the wall's half width of 0.5 plus most of the clearance, up to just
    // above its top.
    for (Vector2 corner : path) EXPECT_FALSE(std::fabs(corner.x) < 0.7f && corner.y < 2.2f);
}

TEST_F(NavigationTest, AnOffMeshDestinationIsProjectedAndTheAgentStopsOnIt) {
    Area("Ground", {0, 0}, {10, 6}, true);
    NavAgent& agent = Agent({0, 0});
    // The point lies 7 units above the ground's upper edge at y = 3, yet it is accepted, because a
    // destination is first moved to the nearest place on the mesh.
    ASSERT_TRUE(agent.SetDestination({1, 10}));
    Vector2 projected = agent.Destination();
    EXPECT_NEAR(projected.x, 1, 0.05f);
    // The edge at 3 less the radius of 0.25 is 2.75; the bounds of 2.5 and 3 allow for the cell
    // grid on either side.
    EXPECT_GT(projected.y, 2.5f) << "on the mesh's upper edge: the ground less the clearance";
    EXPECT_LT(projected.y, 3.0f);
    EXPECT_TRUE(agent.PathPending()) << "planned in the service step";
    Frames(1);
    EXPECT_FALSE(agent.PathPending());
    Frames(180);
    // Destination reports the projected point and not the requested one, so arrival can be
    // compared exactly.
    EXPECT_EQ(agent.NextPosition(), projected);
    EXPECT_EQ(agent.Destination(), projected);
}

TEST_F(NavigationTest, NothingToProjectOnto) {
    NavAgent& agent = Agent({0, 0});
    EXPECT_FALSE(agent.SetDestination({1, 1})) << "no surface has any ground";
    EXPECT_FALSE(agent.Warp({1, 1}));
    Area("Ground", {0, 0}, {4, 4}, true);
    surface.Build();
    // The ground ends at x = 2, so this point is some 98 units away and refused, while the next
    // one, about 8 units away, is still projected.
    EXPECT_FALSE(agent.SetDestination({100, 0})) << "beyond the projection range";
    EXPECT_TRUE(agent.SetDestination({10, 0}));
}

TEST_F(NavigationTest, RebuildingAfterAnObstacleJoinsTheSurfacesDescendantsChangesThePath) {
    surface.tileSize = 24;  // 3.6 units: the ground spans several tiles
    Area("Ground", {0, 0}, {20, 10}, true);
    surface.Build();
    const int tiles = surface.TileCount();
    // The ground measures about 5.6 by 2.8 tiles of 3.6 units, so 12 is a cautious lower bound
    // that does not depend on how the tile grid lies.
    ASSERT_GE(tiles, 12);
    std::vector<Vector2> straight = surface.FindPath({-6, 0}, {6, 0});
    ASSERT_EQ(straight.size(), 2u);

    // A resting crate's outline, first elsewhere in the scene, then under the surface.
    SceneObject& elsewhere = engine.CreateObject("Props");
    // The outline lies right on the straight path, yet it hangs below Props. What makes a collider
    // a source is its place in the hierarchy under the surface's object, not where it lies in
    // space.
    SceneObject& outline = Area("CrateOutline", {0, 0}, {2, 2}, false, &elsewhere);
    surface.Build();
    EXPECT_EQ(surface.TilesBuiltLastTime(), 0) << "not a source of this surface";
    EXPECT_EQ(surface.FindPath({-6, 0}, {6, 0}).size(), 2u);

    outline.SetParent(&level, true);
    surface.Build();
    EXPECT_GT(surface.TilesBuiltLastTime(), 0);
    // The outline with its clearance is 2 + 2 * 0.25 = 2.5 units wide, less than one tile, so it
    // can straddle at most two columns and two rows.
    EXPECT_LE(surface.TilesBuiltLastTime(), 4) << "only the tiles the outline touches";
    std::vector<Vector2> around = surface.FindPath({-6, 0}, {6, 0});
    EXPECT_GT(around.size(), 2u);
    // The straight path is 12 units. Round the bare corners at (-1, 1) and (1, 1) it would be
    // 12.198, just under the margin; with the clearance the corners move out to 1.25 and the path
    // grows to about 12.32.
    EXPECT_GT(PathLength(around), PathLength(straight) + 0.2f);

    outline.SetActive(false);
    surface.Build();
    EXPECT_EQ(surface.FindPath({-6, 0}, {6, 0}).size(), 2u) << "an inactive source counts for nothing";
}

// A build with nothing changed gathers nothing; each change that alters the
// sources still reaches the next build.
TEST_F(NavigationTest, ABuildSeesEveryChangeOfItsSourcesAndSkipsWhenThereIsNone) {
    struct Case {
        const char* change;
        // A plain function pointer, so the lambdas in the table cannot capture anything. All the
        // objects a change may need are passed in, and each row leaves out the names it does not
        // use.
        void (*apply)(SceneObject& wall, SceneObject& holder, SceneObject& elsewhere);
    };
    // The rows reach a source by different routes: its own transform, a parent's transform, the
    // collider, the area, the active flag and the hierarchy. A new way to alter a source belongs
    // here as a further row.
    const Case cases[] = {
        {"the wall moved", [](SceneObject& wall, SceneObject&, SceneObject&) { wall.GetTransform().SetPosition({1, 0, 0}); }},
        {"the object above it moved",
         [](SceneObject&, SceneObject& holder, SceneObject&) { holder.GetTransform().SetPosition({0, 1, 0}); }},
        {"its collider resized",
         [](SceneObject& wall, SceneObject&, SceneObject&) { wall.FindComponent<BoxCollider2D>()->SetSize({1, 2}); }},
        {"its collider disabled",
         [](SceneObject& wall, SceneObject&, SceneObject&) { wall.FindComponent<BoxCollider2D>()->SetEnabled(false); }},
        {"its area made walkable",
         [](SceneObject& wall, SceneObject&, SceneObject&) { wall.FindComponent<NavArea>()->walkable = true; }},
        {"its area disabled",
         [](SceneObject& wall, SceneObject&, SceneObject&) { wall.FindComponent<NavArea>()->SetEnabled(false); }},
        {"it went inactive", [](SceneObject& wall, SceneObject&, SceneObject&) { wall.SetActive(false); }},
        {"an obstacle moved in from elsewhere",
         [](SceneObject&, SceneObject& holder, SceneObject& elsewhere) { elsewhere.SetParent(&holder, true); }},
    };
    for (const Case& c : cases) {
        // A fresh engine for each row, so that one change cannot hide or cause the rebuild the
        // next row looks for.
        Engine local;
        SceneObject& root = local.CreateObject("Level");
        NavSurface& own = root.AddComponent<NavSurface>();
        own.tileSize = 24;
        // Unlike the fixture's Area, a null parent is passed on as it is, which is how the crate
        // ends up outside the surface. The return type is spelled out because a deduced one would
        // drop the reference and return the object by value.
        auto area = [&](const char* name, SceneObject* parent, Vector2 at, Vector2 size, bool walkable) -> SceneObject& {
            SceneObject& object = local.CreateObject(name, parent);
            object.GetTransform().SetPosition({at.x, at.y, 0});
            object.AddComponent<BoxCollider2D>().SetSize(size);
            object.AddComponent<NavArea>().walkable = walkable;
            return object;
        };
        area("Ground", &root, {0, 0}, {20, 10}, true);
        SceneObject& holder = local.CreateObject("Holder", &root);
        SceneObject& wall = area("Wall", &holder, {0, 0}, {1, 4}, false);
        SceneObject& elsewhere = area("Crate", nullptr, {4, 0}, {2, 2}, false);
        own.Build();
        const unsigned generation = own.Generation();
        // The second build runs before the change and has to leave the generation alone; without
        // this check a surface that rebuilt everything each time would pass all the rows.
        own.Build();
        EXPECT_EQ(own.Generation(), generation) << c.change << ": nothing changed before it";
        EXPECT_EQ(own.TilesBuiltLastTime(), 0) << c.change;
        c.apply(wall, holder, elsewhere);
        own.Build();
        EXPECT_GT(own.TilesBuiltLastTime(), 0) << c.change;
        // The old generation is compared for difference and not for a certain step, so the test
        // does not depend on how the counter advances.
        EXPECT_NE(own.Generation(), generation) << c.change;
    }
}

TEST_F(NavigationTest, AgentsKeepWalkingAcrossARebuild) {
    surface.tileSize = 24;
    Area("Ground", {0, 0}, {20, 10}, true);
    NavAgent& agent = Agent({-8, 0});
    agent.speed = 4;
    ASSERT_TRUE(agent.SetDestination({8, 0}));
    Frames(30);
    // Half a second at speed 4 is at most 2 units, so the agent is at about x = -6. The two bounds
    // make sure that it has really set off and that the crate still lies ahead of it.
    ASSERT_LT(agent.NextPosition().x, -4) << "still well before the crate's place";
    ASSERT_GT(agent.NextPosition().x, -7.5f);
    const unsigned generation = surface.Generation();
    // The crate covers x from -1 to 1 and y from -2 to 2, across the straight path the agent is
    // already following, so the old path becomes wrong in mid-walk.
    Area("Crate", {0, 0}, {2, 4}, false);
    surface.Build();
    ASSERT_NE(surface.Generation(), generation);
    bool enteredCrate = false;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        Vector2 p = agent.NextPosition();
        // Checked after every frame, since a short cut through the crate would not show in the
        // final position. The box is the bare crate without the clearance.
        enteredCrate = enteredCrate || (std::fabs(p.x) < 1 && std::fabs(p.y) < 2);
        // The agent may wait for a new plan after the rebuild, but it must not lose its goal. The
        // loop runs on past the arrival, so the path has to be kept there too.
        EXPECT_TRUE(agent.HasPath() || agent.PathPending()) << "frame " << i;
    }
    EXPECT_FALSE(enteredCrate);
    EXPECT_EQ(agent.NextPosition(), Vector2(8, 0));
}

TEST_F(NavigationTest, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
    Area("Left", {-3, 0}, {4, 4}, true);
    // The left ground ends at x = -1 and the island begins at x = 3, with no mesh between them.
    // The destination is itself on the mesh, so SetDestination accepts it, and the gap shows when
    // the path is planned.
    Area("Island", {4, 0}, {2, 2}, true);
    NavAgent& agent = Agent({-3, 0});
    ASSERT_TRUE(agent.SetDestination({4, 0}));
    Frames(200);
    EXPECT_EQ(agent.NextPosition(), agent.Destination());
    // The edge at -1 less the radius of 0.25 gives about -1.25. The destination has by now been
    // replaced by this point, which is why the agent's position equals it.
    EXPECT_LT(agent.Destination().x, -0.5f) << "at the left ground's edge facing the island";
    EXPECT_GT(agent.Destination().x, -1.5f);
}

TEST_F(NavigationTest, StoppingResettingAndWarping) {
    Area("Ground", {0, 0}, {10, 6}, true);
    NavAgent& agent = Agent({-4, 0});
    agent.SetDestination({4, 0});
    Frames(20);
    const Vector2 reached = agent.NextPosition();
    ASSERT_GT(reached.x, -4);

    agent.SetStopped(true);
    Frames(20);
    // Equality with the position read just before means that the agent halts at once and does not
    // slide to a stop.
    EXPECT_EQ(agent.NextPosition(), reached) << "stopped: stays, keeps its path";
    EXPECT_TRUE(agent.HasPath());
    agent.SetStopped(false);
    Frames(5);
    EXPECT_GT(agent.NextPosition().x, reached.x);

    agent.ResetPath();
    // Read after the reset, since the position to hold is the one at which the path was dropped.
    const Vector2 reset = agent.NextPosition();
    Frames(20);
    EXPECT_EQ(agent.NextPosition(), reset);
    EXPECT_FALSE(agent.HasPath());

    // The target is 17 units above the ground's edge. Warp projects it as SetDestination does, and
    // the checks below run without a frame between, so agent and object must both have moved
    // already.
    ASSERT_TRUE(agent.Warp({2, 20}));
    EXPECT_NEAR(agent.NextPosition().x, 2, 0.05f);
    EXPECT_LT(agent.NextPosition().y, 3) << "warped onto the mesh";
    EXPECT_EQ(agent.Object().GetTransform().Position().XY(), agent.NextPosition());
}

TEST_F(NavigationTest, WithoutUpdatePositionTheAgentWalksAndTheObjectStays) {
    Area("Ground", {0, 0}, {10, 6}, true);
    NavAgent& agent = Agent({-4, 0});
    // The agent then keeps a position of its own that walks on while the transform stays at its
    // start, for callers who move the object themselves.
    agent.updatePosition = false;
    agent.SetDestination({0, 0});
    Frames(60);
    EXPECT_GT(agent.NextPosition().x, -3);
    EXPECT_EQ(agent.Object().GetTransform().Position(), Vector3(-4, 0, 7));
}

TEST_F(NavigationTest, UpdateRotationTurnsTheObjectTowardsTheWalk) {
    Area("Ground", {0, 0}, {10, 6}, true);
    NavAgent& agent = Agent({0, -2});
    agent.updateRotation = true;
    // Fast enough for the quarter turn to be over within the 20 frames, while the agent is still
    // on its way up.
    agent.angularSpeed = 1000;
    agent.SetDestination({0, 2});
    Frames(20);
    EXPECT_NEAR(agent.Object().GetTransform().RotationZ(), 90, 1) << "its x axis points up the walk";
}

TEST_F(NavigationTest, AStoppingDistanceEndsTheWalkShortOfTheDestination) {
    Area("Ground", {0, 0}, {10, 6}, true);
    NavAgent& agent = Agent({-4, 0});
    agent.stoppingDistance = 1;
    agent.SetDestination({2, 0});
    Frames(240);
    // The destination is at x = 2 and the agent stops 1 unit before it. The destination itself is
    // not shortened.
    EXPECT_NEAR(agent.NextPosition().x, 1, 0.01f);
    EXPECT_EQ(agent.Destination(), Vector2(2, 0));
}

TEST_F(NavigationTest, TheOverlayReadsPolygonsAndPaths) {
    Area("Ground", {0, 0}, {10, 6}, true);
    Area("Wall", {0, -0.5f}, {1, 5}, false);
    NavAgent& agent = Agent({-3, 0});
    agent.SetDestination({3, 0});
    // One frame lets the service plan the path; until then the agent has no corners to show.
    Frames(1);
    Navigation& navigation = engine.Service<Navigation>();
    ASSERT_EQ(navigation.Surfaces().size(), 1u);
    ASSERT_EQ(navigation.Agents().size(), 1u);
    std::vector<std::vector<Vector2>> polygons = surface.Polygons();
    ASSERT_FALSE(polygons.empty());
    for (const auto& polygon : polygons) {
        EXPECT_GE(polygon.size(), 3u);
        // Detour stores at most six vertices in a polygon, and fewer than three would enclose
        // nothing.
        EXPECT_LE(polygon.size(), 6u);
    }
    std::vector<Vector2> corners = agent.PathCorners();
    ASSERT_GE(corners.size(), 3u);
    EXPECT_EQ(corners.back(), Vector2(3, 0));
    // The way still to go begins at the agent and not at the first corner, so the piece between
    // the two is added to the corners' length.
    EXPECT_NEAR(agent.RemainingDistance(), PathLength(corners) + Vector2::Distance(agent.NextPosition(), corners[0]),
                1e-3f);
}

TEST_F(NavigationTest, SourcesAreMarkedEnabledCollidersOnly) {
    Area("Ground", {0, 0}, {10, 6}, true);
    SceneObject& unmarked = engine.CreateObject("Unmarked", &level);
    // This box and the disabled one below each span the ground's full height of 6. If either
    // counted as an obstacle, it would cut the ground in two and the far side could not be
    // reached.
    unmarked.AddComponent<BoxCollider2D>().SetSize({1, 6});
    SceneObject& disabled = Area("Disabled", {2, 0}, {1, 6}, false);
    disabled.FindComponent<BoxCollider2D>()->SetEnabled(false);
    SceneObject& round = Area("Round", {-2, 0}, {1, 1}, false);
    round.FindComponent<BoxCollider2D>()->SetEnabled(false);
    // The area on this object now applies to the circle, as its box is disabled. The circle
    // reaches y = 1.5 on a ground that ends at 3, so there is room to pass.
    round.AddComponent<CircleCollider2D>().SetRadius(1.5f);
    std::vector<Vector2> path = surface.FindPath({-4, 0}, {4, 0});
    ASSERT_GE(path.size(), 3u) << "the circle blocks the middle";
    for (Vector2 corner : path) EXPECT_GT(Vector2::Distance(corner, {-2, 0}), 1.5f);
    EXPECT_TRUE(std::none_of(path.begin(), path.end(), [](Vector2 c) { return c.x > 0.5f && c.x < 3.5f && c.y != 0; }))
        << "nothing bends the path near the disabled one";
}

TEST_F(NavigationTest, BadSettingsAreLoggedAndClamped) {
    Area("Ground", {0, 0}, {4, 4}, true);
    surface.tileSize = 1000;
    // Capturing has to begin before the build that logs the message.
    LogCapture log;
    surface.Build();
    EXPECT_TRUE(log.Contains("NavSurface 'Level': cellSize must be 0.01 to 10, agentRadius 0 to 10 (and at most 250 "
                             "cells) and tileSize 8 to 256; built with 0.150000, 0.250000, 256"));
    // A setting out of range does not stop the build: 1000 is brought down to 256 and the two
    // valid settings stay at 0.15 and 0.25.
    EXPECT_TRUE(surface.IsBuilt());
}

// The settings' ranges alone let a build rasterise billions of cells (the
// worst took 29 s and 342 MB): the cells of one tile and of the whole build
// are bounded, and a build beyond them is refused by name before any tile.
TEST_F(NavigationTest, BuildsBeyondTheirCellBudgetAreRefusedBeforeAnyTile) {
    struct Case {
        const char* what;
        float cellSize;
        int tileSize;
        float agentRadius;
        float ground;
        // The first row fails on a single tile: a radius of 2.5 is 250 cells, and a border that
        // wide on both sides makes the tile at least 756 cells across, over the 512 * 512 allowed.
        // The second has no such border but needs 15000 * 15000 = 225 million cells in all. The
        // third needs about 400 * 400.
        const char* refusal;  // empty: builds
    } cases[] = {
        {"the worst allowed", 0.01f, 256, 2.5f, 150, "cells, more than 262144; make tileSize smaller"},
        {"small tiles, wide ground", 0.01f, 256, 0, 150, "cells, more than 67108864 cells in all"},
        {"a fine mesh of a room", 0.05f, 64, 0.3f, 20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine scene;
        SceneObject& root = scene.CreateObject("Level");
        NavSurface& built = root.AddComponent<NavSurface>();
        built.cellSize = c.cellSize;
        built.tileSize = c.tileSize;
        built.agentRadius = c.agentRadius;
        SceneObject& ground = scene.CreateObject("Ground", &root);
        ground.AddComponent<BoxCollider2D>().SetSize({c.ground, c.ground});
        ground.AddComponent<NavArea>();
        LogCapture log;
        built.Build();
        // A refused build still counts as built. It leaves no tiles, as the count below shows.
        EXPECT_TRUE(built.IsBuilt());
        if (*c.refusal) {
            ASSERT_EQ(log.Lines().size(), 1u);
            // Searching backwards from position 0 can match at the start alone, so this is a test
            // for the prefix.
            EXPECT_EQ(log.Lines()[0].text.rfind("NavSurface 'Level': ", 0), 0u) << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find(c.refusal), std::string::npos) << log.Lines()[0].text;
            EXPECT_EQ(built.TileCount(), 0);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            EXPECT_GT(built.TileCount(), 0);
        }
    }
}

TEST_F(NavigationTest, TheMeshIsTheSameHoweverManyThreadsBuildIt) {
    surface.tileSize = 16;
    Area("Ground", {0, 0}, {12, 8}, true);
    // The rocks step 2.1 units to the right and cycle through the heights -1, -0.3 and 0.4, so
    // they fall differently on tiles of 2.4 units and the tiles differ from each other.
    for (int i = 0; i < 6; ++i) Area("Rock" + std::to_string(i), {-5.0f + 2.1f * i, 0.7f * (i % 3) - 1}, {0.8f, 1.3f}, false);
    surface.buildThreads = 1;
    surface.BuildAll();
    auto alone = surface.Polygons();
    surface.buildThreads = 6;
    // BuildAll and not Build: no source has changed since the first run, so Build would skip the
    // work and compare the mesh with itself.
    surface.BuildAll();
    EXPECT_GT(surface.TilesBuiltLastTime(), 6);
    // The comparison covers the order of the polygons too, so the order in which threads finish
    // must not show in the result.
    EXPECT_EQ(surface.Polygons(), alone);
}

TEST_F(NavigationTest, ComponentsArePlaceableFromSceneFiles) {
    coretest::TempDataFolder folder;
    // The ground is a trigger collider, which must serve as a source like any other. The walker
    // names its surface by the object's name, and the pond covers y from -2 to 0 in the middle of
    // the yard.
    folder.Write("scenes/Yard.json", R"({"objects": [
        {"name": "Nav", "components": [{"type": "NavSurface", "agentRadius": 0.2, "tileSize": 48}], "children": [
            {"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [8, 4], "isTrigger": true},
                                              {"type": "NavArea"}]},
            {"name": "Pond", "position": [0, -1], "components": [{"type": "CircleCollider2D", "radius": 1},
                                                                 {"type": "NavArea", "walkable": false}]}]},
        {"name": "Walker", "position": [-3, 0], "components": [
            {"type": "NavAgent", "speed": 2, "stoppingDistance": 0.1, "surface": "Nav"}]}]})");
    Engine yard(folder.Config());
    yard.GetProject().scenes = {"Yard"};
    ASSERT_TRUE(yard.LoadScene("Yard").Ok());
    NavAgent* walker = yard.FindObject("Walker")->FindComponent<NavAgent>();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->speed, 2);
    ASSERT_TRUE(walker->SetDestination({3, -1}));
    for (int i = 0; i < 400; ++i) yard.RunFrame(kFrame);
    // The walker halts its stoppingDistance of 0.1 before the point, which shows that the value
    // from the file took effect.
    EXPECT_NEAR(Vector2::Distance(walker->NextPosition(), {3, -1}), 0.1f, 0.01f);
}

}  // namespace

// Sources millions of units wide: the tile budget is checked from their
// bounds before any tile is made, a refused build is reported once and not
// retried every frame, and a wide obstacle costs only the tiles that exist.
TEST_F(NavigationTest, HugeSourcesAreRefusedOnceOrCostOnlyTheTilesThatExist) {
    SceneObject& ground = Area("Ground", {0, 0}, {4e6f, 4e6f}, true);
    LogCapture log;
    // Several frames, since the refusal must not be repeated while the sources stay as they are.
    Frames(5);
    EXPECT_EQ(log.Count("the walkable area needs"), 1);
    EXPECT_EQ(surface.TileCount(), 0);
    Vector2 onMesh;
    EXPECT_FALSE(surface.SamplePosition({0, 0}, onMesh));

    // A change of the sources builds again: the small ground with an obstacle
    // that covers millions of tiles.
    ground.FindComponent<BoxCollider2D>()->SetSize({10, 6});
    // From x = 0 to x = 6000000 and y from -1 to 1, of which the ground holds just the first 5
    // units.
    Area("Wall", {3e6f, 0}, {6e6f, 2}, false);
    surface.Build();
    EXPECT_EQ(log.Count("the walkable area needs"), 1);
    EXPECT_GT(surface.TileCount(), 0);
    EXPECT_TRUE(surface.SamplePosition({-4, 2}, onMesh));
    // With the clearance the nearest ground is about 1.25 units away, above or below the wall, so
    // a range of 0.5 finds nothing.
    EXPECT_FALSE(surface.SamplePosition({1, 0}, onMesh, 0.5f)) << "the wall cuts the ground from x = 0 on";
}
