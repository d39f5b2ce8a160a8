// One physics step with 300 bodies resting on each other in a box, none
// allowed to sleep: the contacts of every pair are solved and reported.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"

using namespace engine;

namespace {

// On every body, so that each step hands out every contact as a game would.
class ContactCounter : public Component {
public:
    long long* stays = nullptr;

protected:
    void OnCollisionStaying(const Collision2D&) override { ++*stays; }
};

void StepWith300BodiesInContact(benchmark::State& state) {
    Engine engine;
    Physics2D& physics = engine.Service<Physics2D>();
    auto wall = [&](Vector2 at, Vector2 size) {
        SceneObject& object = engine.CreateObject("Wall");
        object.GetTransform().SetPosition({at.x, at.y, 0});
        object.AddComponent<BoxCollider2D>().SetSize(size);
    };
    wall({0, -0.5f}, {16, 1});
    wall({-8.5f, 10}, {1, 22});
    wall({8.5f, 10}, {1, 22});
    long long stays = 0;
    for (int i = 0; i < 300; ++i) {
        SceneObject& body = engine.CreateObject("Body" + std::to_string(i));
        body.GetTransform().SetPosition({-7.5f + static_cast<float>(i % 15) * 1.0f + 0.5f,
                                         0.5f + static_cast<float>(i / 15) * 1.0f, 0});
        if (i % 2 == 0)
            body.AddComponent<BoxCollider2D>().SetSize({0.9f, 0.9f});
        else
            body.AddComponent<CircleCollider2D>().SetRadius(0.45f);
        body.AddComponent<RigidBody2D>().SetSleepMode(SleepMode2D::NeverSleep);
        body.AddComponent<ContactCounter>().stays = &stays;
    }
    // Let the pile settle into resting contact first.
    for (int i = 0; i < 300; ++i) engine.RunFrame(0.02f);
    stays = 0;
    for (auto _ : state) physics.PhysicsStep(0.02f);
    // Each touching pair of bodies counts twice, once for each side.
    state.counters["contactHooksPerStep"] = static_cast<double>(stays) / static_cast<double>(state.iterations());
}
BENCHMARK(StepWith300BodiesInContact)->Unit(benchmark::kMicrosecond);

}  // namespace
