// The camera follows the player inside the level's range. A 1280 x 720
// screen and orthographic size 5 give a view of 17.78 x 10 world units.
#include "player/CameraController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/camera/Camera.h"
#include "game/LevelContainer.h"
#include "player/PlayerCharacter.h"

namespace {

// Drives a player across levels of different sizes and checks where the camera ends up. The
// fixture builds camera, player and level in one engine, and each check moves the player, runs one
// frame and reads the camera's position. Expected positions come from half the view, 5 units high
// and 5 * 1280 / 720 = 8.89 units wide, measured inwards from the level's edges. Tests set
// levelRange before walking.
constexpr float kHalfWidth = 5.0f * 1280 / 720;

class CameraControllerTest : public ::testing::Test {
protected:
    CameraControllerTest() {
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        controller = &cameraObject.AddComponent<CameraController>();
        player = &engine.CreateObject("Player").AddComponent<PlayerCharacter>();
        level = &engine.CreateObject("Level").AddComponent<LevelContainer>();
    }

    engine::Vector3 ViewAfterWalkingTo(float x, float y) {
        player->SetPositionXY({x, y, 0});
        engine.RunFrame(1.0f / 60);
        return cameraObject.GetTransform().Position();
    }

    engine::Engine engine;
    // Initialised from engine, so it must stay declared below it: members are built in declaration
    // order.
    engine::SceneObject& cameraObject = engine.CreateObject("Camera");
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
    PlayerCharacter* player = nullptr;
    LevelContainer* level = nullptr;
};

TEST_F(CameraControllerTest, IsTheAccessPointToTheCameraOnItsObject) {
    EXPECT_EQ(CameraController::Instance.Get(), controller);
    EXPECT_EQ(controller->MainCamera().Get(), camera);
}

TEST_F(CameraControllerTest, FollowsThePlayerAndStopsAtTheLevelsEdges) {
    // Corner and size: x runs from -20 to 20 and y from -8 to 8. Taking off half the view leaves
    // the camera's centre -11.11 to 11.11 in x and -3 to 3 in y, so a player at y 7 gives a view
    // at 3.
    level->levelRange = {-20, -8, 40, 16};
    struct Case {
        engine::Vector2 player;
        engine::Vector2 view;
    };
    const Case cases[] = {
        {{3, 1}, {3, 1}},                               // inside: centred
        {{30, 0}, {20 - kHalfWidth, 0}},                // right edge
        {{-30, 0}, {-20 + kHalfWidth, 0}},              // left edge
        {{0, 7}, {0, 3}},                               // top edge
        {{19, -8}, {20 - kHalfWidth, -3}},              // bottom-right corner
    };
    for (const Case& c : cases) {
        const engine::Vector3 view = ViewAfterWalkingTo(c.player.x, c.player.y);
        EXPECT_NEAR(view.x, c.view.x, 1e-4f) << "player " << c.player.x << ", " << c.player.y;
        EXPECT_NEAR(view.y, c.view.y, 1e-4f) << "player " << c.player.x << ", " << c.player.y;
        EXPECT_FLOAT_EQ(view.z, -10);
    }
}

TEST_F(CameraControllerTest, OnALevelNarrowerThanTheViewTheLeftAndLowerEdgesWin) {
    level->levelRange = {2, -1, 10, 6};  // smaller than the view on both axes
    // Left of, inside and right of the level, which spans x 2 to 12; all three must give the same
    // view, 2 + 8.89 = 10.89.
    for (float x : {-10.0f, 5.0f, 30.0f}) {
        const engine::Vector3 view = ViewAfterWalkingTo(x, 20);
        EXPECT_NEAR(view.x, 2 + kHalfWidth, 1e-4f);
        EXPECT_NEAR(view.y, -1 + 5, 1e-4f);
    }
}

TEST_F(CameraControllerTest, WithoutALevelTheCameraOnlyFollows) {
    level->Object().Destroy();
    engine.RunFrame(1.0f / 60);
    const engine::Vector3 view = ViewAfterWalkingTo(500, -300);
    EXPECT_EQ(view, (engine::Vector3{500, -300, -10}));
}

}  // namespace
