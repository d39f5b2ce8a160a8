// A rotator turns its object by its speed times the frame's time, about the
// world axes or its own.
#include "mechanisms/RotationObject.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace {

TEST(RotationObjectTest, TurnsAtItsSpeedAboutTheChosenAxes) {
    struct Case {
        engine::Space space;
        engine::Vector3 speed;
        engine::Vector3 start;  // Euler angles
        engine::Vector3 right;  // the object's +x after one second
    };
    const Case cases[] = {
        {engine::Space::Local, {0, 0, 90}, {0, 0, 0}, {0, 1, 0}},    // a quarter turn a second
        {engine::Space::World, {0, 0, -45}, {0, 0, 0}, {0.7071f, -0.7071f, 0}},
        // Turned half over about y, its own z points to world -z: the two frames differ.
        {engine::Space::Local, {0, 0, 90}, {0, 180, 0}, {0, 1, 0}},
        {engine::Space::World, {0, 0, 90}, {0, 180, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.space) << " " << c.speed.z << " " << c.start.y);
        engine::Engine engine;
        engine::SceneObject& sails = engine.CreateObject("Sails");
        sails.GetTransform().SetEulerAngles(c.start);
        auto& rotation = sails.AddComponent<RotationObject>();
        rotation.space = c.space;
        rotation.rotationSpeed = c.speed;
        for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60);
        const engine::Vector3 right = sails.GetTransform().Right();
        EXPECT_NEAR(right.x, c.right.x, 1e-3f);
        EXPECT_NEAR(right.y, c.right.y, 1e-3f);
        EXPECT_NEAR(right.z, c.right.z, 1e-3f);
    }
}

}  // namespace
