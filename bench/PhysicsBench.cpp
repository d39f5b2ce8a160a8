// Physics steps through the engine beside Box2D's own step of the same
// world, built directly, in the same run: the ratio is the engine's
// overhead (syncing transforms, reading contacts back, handing them out).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// On every body, so that each step hands out every contact as a game would.
class ContactCounter : public Component {
public:
    long long* stays = nullptr;

protected:
    void OnCollisionStaying(const Collision2D&) override { ++*stays; }
};

Vector2 PilePosition(int i) {
    return {-7.5f + static_cast<float>(i % 15) * 1.0f + 0.5f, 0.5f + static_cast<float>(i / 15) * 1.0f};
}

// 300 bodies resting on each other in a box, none allowed to sleep: the
// contacts of every pair are solved and reported.
void BuildPile(Engine& engine, long long& stays) {
    auto wall = [&](Vector2 at, Vector2 size) {
        SceneObject& object = engine.CreateObject("Wall");
        object.GetTransform().SetPosition({at.x, at.y, 0});
        object.AddComponent<BoxCollider2D>().SetSize(size);
    };
    wall({0, -0.5f}, {16, 1});
    wall({-8.5f, 10}, {1, 22});
    wall({8.5f, 10}, {1, 22});
    for (int i = 0; i < 300; ++i) {
        SceneObject& body = engine.CreateObject("Body" + std::to_string(i));
        Vector2 at = PilePosition(i);
        body.GetTransform().SetPosition({at.x, at.y, 0});
        if (i % 2 == 0)
            body.AddComponent<BoxCollider2D>().SetSize({0.9f, 0.9f});
        else
            body.AddComponent<CircleCollider2D>().SetRadius(0.45f);
        body.AddComponent<RigidBody2D>().SetSleepMode(BodySleep::Never);
        body.AddComponent<ContactCounter>().stays = &stays;
    }
    // Let the pile settle into resting contact first.
    for (int i = 0; i < 300; ++i) engine.RunFrame(kStep);
    stays = 0;
}

void BM_PhysicsStep300BodiesInContact(benchmark::State& state) {
    Engine engine;
    Physics2D& physics = engine.Service<Physics2D>();
    long long stays = 0;
    BuildPile(engine, stays);
    for (auto _ : state) physics.PhysicsStep(kStep);
    // Each touching pair of bodies counts twice, once for each side.
    state.counters["contactHooksPerStep"] = static_cast<double>(stays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep300BodiesInContact)->Unit(benchmark::kMicrosecond);

// The same pile in a world of Box2D's own: the engine's defaults (a mass of
// 1, friction 0.4, angular damping 0.05) set by hand, so that both worlds
// solve the same contacts.
void BuildRawPile(b2World& world) {
    auto wall = [&](Vector2 at, Vector2 size) {
        b2BodyDef def;
        def.position = {at.x, at.y};
        b2PolygonShape box;
        box.SetAsBox(size.x / 2, size.y / 2);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        fixture.friction = 0.4f;
        world.CreateBody(&def)->CreateFixture(&fixture);
    };
    wall({0, -0.5f}, {16, 1});
    wall({-8.5f, 10}, {1, 22});
    wall({8.5f, 10}, {1, 22});
    for (int i = 0; i < 300; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        Vector2 at = PilePosition(i);
        def.position = {at.x, at.y};
        def.allowSleep = false;
        def.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.density = 1;
        fixture.friction = 0.4f;
        b2PolygonShape box;
        b2CircleShape circle;
        if (i % 2 == 0) {
            box.SetAsBox(0.45f, 0.45f);
            fixture.shape = &box;
        } else {
            circle.m_radius = 0.45f;
            fixture.shape = &circle;
        }
        body->CreateFixture(&fixture);
        // A mass of 1 with the inertia the shape gives, as the engine's bodies have.
        b2MassData mass;
        body->GetMassData(&mass);
        mass.I *= 1 / mass.mass;
        mass.mass = 1;
        body->SetMassData(&mass);
    }
    for (int i = 0; i < 300; ++i) world.Step(kStep, 8, 3);
}

void BM_RawBox2DStep300BodiesInContact(benchmark::State& state) {
    b2World world({0, -9.81f});
    BuildRawPile(world);
    for (auto _ : state) world.Step(kStep, 8, 3);
}
BENCHMARK(BM_RawBox2DStep300BodiesInContact)->Unit(benchmark::kMicrosecond);

// The engine's world and Box2D's own stepped in turn within one loop, so
// that a busy machine slows both alike: the time is the engine's step,
// `ratio` the engine's time over Box2D's over the same iterations.
void StepBeside(benchmark::State& state, Physics2D& physics, b2World& world, const char* ratio) {
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        physics.PhysicsStep(kStep);
        Clock::time_point middle = Clock::now();
        world.Step(kStep, 8, 3);
        Clock::time_point end = Clock::now();
        const double engineStep = std::chrono::duration<double>(middle - start).count();
        engineSeconds += engineStep;
        rawSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(engineStep);
    }
    state.counters[ratio] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    state.counters["box2DStepUs"] = 1e6 * rawSeconds / static_cast<double>(state.iterations());
}

// Both piles stepped in turn (StepBeside).
void BM_PhysicsStep300BodiesInContactBesideBox2D(benchmark::State& state) {
    Engine engine;
    Physics2D& physics = engine.Service<Physics2D>();
    long long stays = 0;
    BuildPile(engine, stays);
    b2World world({0, -9.81f});
    BuildRawPile(world);
    StepBeside(state, physics, world, "ratioToBox2D");
}
BENCHMARK(BM_PhysicsStep300BodiesInContactBesideBox2D)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 10,000 static colliders in a grid (a large level's walls and props) and
// 50 bodies falling through a corridor beside them.
constexpr int kStatics = 10000;
constexpr int kMoving = 50;

Vector2 StaticPosition(int i) { return {static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f}; }
Vector2 MovingPosition(int i) { return {-5.0f + static_cast<float>(i % 5), 10.0f + static_cast<float>(i / 5)}; }

void BuildProps(Engine& engine) {
    for (int i = 0; i < kStatics; ++i) {
        SceneObject& object = engine.CreateObject("Static");
        Vector2 at = StaticPosition(i);
        object.GetTransform().SetPosition({at.x, at.y, 0});
        object.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    }
    for (int i = 0; i < kMoving; ++i) {
        SceneObject& object = engine.CreateObject("Moving");
        Vector2 at = MovingPosition(i);
        object.GetTransform().SetPosition({at.x, at.y, 0});
        object.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        object.AddComponent<RigidBody2D>().SetSleepMode(BodySleep::Never);
    }
    engine.Service<Physics2D>().SetGravity({0, 0});
    engine.RunFrame(kStep);
}

void BM_PhysicsStep10000StaticColliders50Moving(benchmark::State& state) {
    Engine engine;
    Physics2D& physics = engine.Service<Physics2D>();
    BuildProps(engine);
    for (auto _ : state) physics.PhysicsStep(kStep);
}
BENCHMARK(BM_PhysicsStep10000StaticColliders50Moving)->Unit(benchmark::kMicrosecond);

// The same props in Box2D's own world: a body per prop (`oneBody` false), or
// every prop a fixture of one static body, the least Box2D can do with them.
void BuildRawProps(b2World& world, bool oneBody) {
    b2BodyDef staticDef;
    b2Body* shared = oneBody ? world.CreateBody(&staticDef) : nullptr;
    for (int i = 0; i < kStatics; ++i) {
        Vector2 at = StaticPosition(i);
        b2PolygonShape box;
        if (shared) {
            box.SetAsBox(0.25f, 0.25f, {at.x, at.y}, 0);
            shared->CreateFixture(&box, 1);
            continue;
        }
        b2BodyDef def;
        def.position = {at.x, at.y};
        box.SetAsBox(0.25f, 0.25f);
        world.CreateBody(&def)->CreateFixture(&box, 1);
    }
    for (int i = 0; i < kMoving; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.allowSleep = false;
        Vector2 at = MovingPosition(i);
        def.position = {at.x, at.y};
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        world.CreateBody(&def)->CreateFixture(&circle, 1);
    }
    world.Step(kStep, 8, 3);
}

void BM_RawBox2DStep10000StaticColliders50Moving(benchmark::State& state) {
    b2World world({0, 0});
    BuildRawProps(world, false);
    for (auto _ : state) world.Step(kStep, 8, 3);
}
BENCHMARK(BM_RawBox2DStep10000StaticColliders50Moving)->Unit(benchmark::kMicrosecond);

// The engine's props stepped in turn with Box2D's props on one body
// (StepBeside).
void BM_PhysicsStep10000StaticColliders50MovingBesideOneBodyBox2D(benchmark::State& state) {
    Engine engine;
    Physics2D& physics = engine.Service<Physics2D>();
    BuildProps(engine);
    b2World world({0, 0});
    BuildRawProps(world, true);
    StepBeside(state, physics, world, "ratioToOneBodyBox2D");
}
BENCHMARK(BM_PhysicsStep10000StaticColliders50MovingBesideOneBodyBox2D)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 10,000 props joining the world: their first sync and step in the engine,
// beside Box2D making them as fixtures of one body and stepping once. The
// time is the engine's, `ratioToOneBodyBox2D` over Box2D's.
void BM_10000StaticCollidersJoinBesideOneBodyBox2D(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        for (int i = 0; i < kStatics; ++i) {
            SceneObject& object = engine->CreateObject("Static");
            Vector2 at = StaticPosition(i);
            object.GetTransform().SetPosition({at.x, at.y, 0});
            object.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
        }
        Physics2D& physics = engine->Service<Physics2D>();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        physics.PhysicsStep(kStep);
        Clock::time_point middle = Clock::now();
        {
            b2World world({0, 0});
            b2BodyDef def;
            b2Body* shared = world.CreateBody(&def);
            for (int i = 0; i < kStatics; ++i) {
                Vector2 at = StaticPosition(i);
                b2PolygonShape box;
                box.SetAsBox(0.25f, 0.25f, {at.x, at.y}, 0);
                shared->CreateFixture(&box, 1);
            }
            world.Step(kStep, 8, 3);
            Clock::time_point end = Clock::now();
            rawSeconds += std::chrono::duration<double>(end - middle).count();
        }
        const double engineStep = std::chrono::duration<double>(middle - start).count();
        engineSeconds += engineStep;
        state.SetIterationTime(engineStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["ratioToOneBodyBox2D"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    state.counters["box2DMs"] = 1e3 * rawSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_10000StaticCollidersJoinBesideOneBodyBox2D)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
