// The kill zone destroys what enters it on its layers and lets the rest pass.
#include "mechanisms/ObjectDestroyer2D.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace {

// Sends three bodies on different layers down through a wide trigger box and checks by their
// references which of them still exist after 1.2 s.
TEST(ObjectDestroyer2DTest, DestroysOnlyObjectsOfItsLayers) {
    engine::Engine engine;
    engine::SceneObject& river = engine.CreateObject("River");
    auto& water = river.AddComponent<engine::BoxCollider2D>();
    water.SetSize({10, 1});
    water.SetTrigger(true);
    // The mask holds one bit per layer: bits 0 and 4 match the apple and the pear, but not the
    // crate on layer 5.
    river.AddComponent<ObjectDestroyer2D>().destroyLayer = (1u << 0) | (1u << 4);

    auto fall = [&](const char* name, int layer, float x) -> engine::SceneObject& {
        engine::SceneObject& object = engine.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition({x, 3, 0});
        object.AddComponent<engine::RigidBody2D>().SetVelocity({0, -5});
        // Without gravity the speed stays at 5, so 60 frames of 0.02 s carry a body 6 units, from
        // y 3 to about -3.
        object.FindComponent<engine::RigidBody2D>()->SetGravityScale(0);
        object.AddComponent<engine::BoxCollider2D>().SetSize({0.3f, 0.3f});
        return object;
    };
    engine::Ref<engine::SceneObject> apple = fall("Apple", 0, -2).SelfRef();
    engine::Ref<engine::SceneObject> pear = fall("Pear", 4, 0).SelfRef();
    engine::Ref<engine::SceneObject> crate = fall("Crate", 5, 2).SelfRef();
    for (int i = 0; i < 60; ++i) engine.RunFrame(0.02f);

    EXPECT_FALSE(apple);
    EXPECT_FALSE(pear);
    // Asserted, since the next check reads through the reference.
    ASSERT_TRUE(crate);
    EXPECT_LT(crate->GetTransform().Position().y, -1);  // passed through untouched
}

}  // namespace
