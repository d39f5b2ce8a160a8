// A fixed z after every frame, except while the object is shrunk to nothing.
#include "player/SetZEveryLoop.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(SetZEveryLoopTest, PinsZAfterEveryFrameButNotWhileShrunkToNothing) {
    engine::Engine engine;
    engine::SceneObject& parent = engine.CreateObject("Parent");
    engine::SceneObject& item = engine.CreateObject("Item", &parent);
    item.GetTransform().SetPosition({1, 2, 9});
    item.AddComponent<SetZEveryLoop>().z = -3;

    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(item.GetTransform().Position(), (engine::Vector3{1, 2, -3}));

    // Shrinking the parent counts: the world scale decides.
    parent.GetTransform().SetLocalScale({0.005f, 0.005f, 0.005f});
    item.GetTransform().SetPosition({1, 2, 4});
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(item.GetTransform().Position().z, 4);

    parent.GetTransform().SetLocalScale({1, 1, 1});
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(item.GetTransform().Position().z, -3);
}

}  // namespace
