// The orthographic camera's conversions between screen and world points.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"

using namespace engine;

namespace {

// Checks an orthographic camera against numbers that can be worked out by hand. The fixture sets
// an 800 x 400 screen and a camera at (10, 20, -10); the tests then convert points both ways, turn
// the camera's object, and ask which camera is the main one as cameras are added, chosen and
// switched off.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        engine.Service<Screen>().SetSize({800, 400});
        object.GetTransform().SetPosition({10, 20, -10});
        camera.orthographicSize = 4;  // 8 units tall, 16 wide: 50 pixels per unit
    }
    // The order matters: the object is created by the engine and the camera by the object.
    Engine engine;
    SceneObject& object = engine.CreateObject("Camera");
    Camera& camera = object.AddComponent<Camera>();
};

TEST_F(CameraTest, ScreenAndWorldPoints) {
    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    // Screen points count from the bottom left: (450, 150) lies 50 pixels right of the centre and
    // 50 below it, one unit each way, and a depth of 10 leads from z -10 to 0.
    for (Case c : {Case{{400, 200, 0}, {10, 20, -10}}, Case{{0, 0, 0}, {2, 16, -10}}, Case{{800, 400, 0}, {18, 24, -10}},
                   Case{{450, 150, 10}, {11, 19, 0}}}) {
        Vector3 world = camera.ScreenToWorld(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        EXPECT_NEAR(world.z, c.world.z, 1e-4f);
        Vector3 back = camera.WorldToScreen(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-4f) << "the distance in front of the camera";
    }
    EXPECT_EQ(camera.Aspect(), 2);
    EXPECT_EQ(camera.HalfExtents(), Vector2(8, 4));
}

TEST_F(CameraTest, ATurnedCameraTurnsTheView) {
    // A quarter turn makes the camera's right the world's up, so y grows from 20 to 21.
    object.GetTransform().SetRotationZ(90);
    Vector3 right = camera.ScreenToWorld({450, 200, 0});  // one unit right of the centre on screen
    EXPECT_NEAR(right.x, 10, 1e-4f);
    EXPECT_NEAR(right.y, 21, 1e-4f);
}

TEST_F(CameraTest, TheViewCameraIsTheChosenOneWhileItIsLiveElseTheFirst) {
    EXPECT_EQ(Camera::Main(), &camera);
    SceneObject& other = engine.CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &camera);
    engine.Service<Screen>().SetViewCamera(second.SelfRef<Camera>());
    EXPECT_EQ(Camera::Main(), &second);
    other.SetActive(false);
    EXPECT_EQ(Camera::Main(), &camera);
    // The second camera's object is still inactive, so no live camera remains.
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
