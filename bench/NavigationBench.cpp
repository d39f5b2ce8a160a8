// Navigation mesh builds and path queries on a level of 40 x 20 units with
// 30 obstacles, as the game rebuilds it while it runs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

using namespace engine;

namespace {

// Times three uses of a navigation surface over one repeatable level: rebuilding everything,
// rebuilding after a single obstacle shifts, and querying a path. Each benchmark constructs its
// own level before its timed loop, and the constructor ends with a build, so the loops start from
// an existing mesh. The engine must stay declared before the root and surface references, because
// members are initialised in declaration order and both are made through it.
struct Level {
    Engine engine;
    SceneObject& root = engine.CreateObject("Level");
    NavSurface& surface = root.AddComponent<NavSurface>();
    std::vector<SceneObject*> obstacles;

    Level() {
        SceneObject& ground = engine.CreateObject("Ground", &root);
        ground.AddComponent<BoxCollider2D>().SetSize({40, 20});
        ground.AddComponent<NavArea>();
        // A fixed scatter: 6 columns of 5 obstacles, shifted by a small LCG.
        std::uint32_t seed = 12345;
        // Returns a value in [0, 1): the shift keeps the top 24 bits, which a float holds exactly.
        // Each call advances the shared seed, so adding or reordering calls changes every later
        // obstacle.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 30; ++i) {
            SceneObject& obstacle = engine.CreateObject("Obstacle" + std::to_string(i), &root);
            // Columns are 6.4 apart and rows 3.5. Obstacle 14 is column 2, row 2, so x falls
            // between -3.2 and -1.7 and y between 0 and 1.
            float x = -16.0f + static_cast<float>(i % 6) * 6.4f + next() * 1.5f;
            float y = -7.0f + static_cast<float>(i / 6) * 3.5f + next() * 1.0f;
            obstacle.GetTransform().SetPosition({x, y, 0});
            if (i % 3 == 0)
                obstacle.AddComponent<CircleCollider2D>().SetRadius(0.5f + next() * 0.5f);
            else
                obstacle.AddComponent<BoxCollider2D>().SetSize({0.8f + next() * 1.5f, 0.8f + next()});
            obstacle.AddComponent<NavArea>().walkable = false;
            obstacles.push_back(&obstacle);
        }
        surface.Build();
    }
};

// threads:0 spreads the tiles over every core, threads:1 builds them in turn.
void FullRebuild(benchmark::State& state) {
    Level level;
    level.surface.buildThreads = static_cast<int>(state.range(0));
    for (auto _ : state) level.surface.BuildAll();
    state.counters["tiles"] = level.surface.TileCount();
}
BENCHMARK(FullRebuild)->Unit(benchmark::kMillisecond)->ArgName("threads")->Arg(0)->Arg(1);

void RebuildAfterOneObstacleMoved(benchmark::State& state) {
    Level level;
    float shift = 0.1f;
    for (auto _ : state) {
        Transform& moved = level.obstacles[14]->GetTransform();
        moved.SetPosition(moved.Position() + Vector3{shift, 0, 0});
        // Flipping the sign moves the obstacle back and forth between two places, so every build
        // sees a change and the layout does not drift however many iterations run.
        shift = -shift;
        level.surface.Build();
    }
    state.counters["tilesPerBuild"] = level.surface.TilesBuiltLastTime();
}
BENCHMARK(RebuildAfterOneObstacleMoved)->Unit(benchmark::kMillisecond);

// The level with 10,000 props more below the surface (obstacles away from
// the ground), built again with nothing changed: what a rebuild asked for
// without cause costs.
void BuildWithNothingChanged(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 10000; ++i) {
        SceneObject& prop = level.engine.CreateObject("Prop" + std::to_string(i), &level.root);
        prop.GetTransform().SetPosition({-75.0f + static_cast<float>(i % 100) * 1.5f,
                                         40.0f + static_cast<float>(i / 100) * 1.5f, 0});
        prop.AddComponent<BoxCollider2D>().SetSize({1, 1});
        prop.AddComponent<NavArea>().walkable = false;
    }
    level.surface.Build();
    for (auto _ : state) level.surface.Build();
    state.counters["tilesPerBuild"] = level.surface.TilesBuiltLastTime();
}
BENCHMARK(BuildWithNothingChanged)->Unit(benchmark::kMicrosecond);

void PathQuery(benchmark::State& state) {
    Level level;
    std::size_t corners = 0;
    for (auto _ : state) {
        std::vector<Vector2> path = level.surface.FindPath({-19, -9}, {19, 9});
        corners = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(PathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
