// Taps on the walkable ground: a walk request to the tapped world point and
// the point on NavigationClicked, also when the player may not walk; taps on
// objects in front of the ground never reach it.
#include "player/NavigationInputDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Messenger.h"
#include "player/CameraController.h"
#include "tests/player/PlayerTestSupport.h"

namespace {

// Each test sends its tap through the real input path: the scene's own camera turns a world point
// into a screen point, PointerInput receives it, and one frame is run. The fixture adds that
// camera to the walk scene and gathers the announced points in `clicked`, which the tests compare
// with where the player ends up. StartWithCamera has to run before TapWorld, which reads the
// camera through CameraController::Instance.
class DoorProbe : public engine::Component, public engine::IPointerTapHandler {
public:
    void OnPointerTapped(const engine::PointerEvent&) override { ++taps; }
    int taps = 0;
};

class NavigationInputDetectorTest : public playertest::PlayerTest {
protected:
    void StartWithCamera() {
        StartLevel(R"({"name": "Camera", "position": [0, 0, -10],
                       "components": [{"type": "Camera"}, {"type": "CameraController"}]})");
        Messenger::NavigationClicked.Subscribe([this](const engine::Vector2& at) { clicked.push_back(at); },
                                               engine.FindObject("Camera")->SelfRef());
    }
    void TapWorld(engine::Vector2 at) {
        const engine::Camera& camera = *CameraController::Instance->MainCamera();
        engine.Service<engine::PointerInput>().Tap(camera.WorldToScreen({at.x, at.y, 0}).XY());
        engine.RunFrame(playertest::kFrame);
    }

    std::vector<engine::Vector2> clicked;
};

TEST_F(NavigationInputDetectorTest, ATapOnTheGroundWalksThereAndAnnouncesThePoint) {
    StartWithCamera();
    TapWorld({2, 3});
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_NEAR(clicked[0].x, 2, 1e-3f);
    EXPECT_NEAR(clicked[0].y, 3, 1e-3f);
    // The comparison is exact, so the walk must end on the announced point itself and not merely
    // within the agent's stopping distance of 0.1.
    ASSERT_TRUE(RunUntil([&] { return PlayerPosition().XY() == clicked[0]; }));
    EXPECT_FALSE(player->IsMoving());
    EXPECT_FLOAT_EQ(PlayerPosition().z, 2);
}

TEST_F(NavigationInputDetectorTest, ATapWhileLockedIsStillAnnouncedButNothingMoves) {
    StartWithCamera();
    // The lock of 1.4 s outlasts the tap's frame and the second run after it, so it cannot expire
    // before the position is checked.
    player->SetUncontrollableFor(1.4f);
    TapWorld({2, 3});
    EXPECT_EQ(clicked.size(), 1u);
    RunSeconds(1);
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{-4, 0}));
}

TEST_F(NavigationInputDetectorTest, ATapOnAnObjectInFrontDoesNotReachTheGround) {
    StartWithCamera();
    engine::SceneObject& door = engine.CreateObject("Door");
    // At z 20 the door lies between the camera at -10 and the floor at 60.
    door.GetTransform().SetPosition({2, 3, 20});
    door.AddComponent<engine::BoxCollider2D>();
    auto& probe = door.AddComponent<DoorProbe>();

    TapWorld({2, 3});
    EXPECT_EQ(probe.taps, 1);
    EXPECT_TRUE(clicked.empty());
    RunSeconds(1);
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{-4, 0}));
}

}  // namespace
