// The bundled levels, played in-process as a player would: a tap beyond an
// obstacle walks around it onto the exact point, and the east door leads to
// Level_1_2 at the door's start point.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/input/PointerInput.h"
#include "game/EventsManager.h"
#include "game/GameController.h"
#include "game/GameSaveManager.h"
#include "game/Messenger.h"
#include "player/CameraController.h"
#include "player/PlayerCharacter.h"
#include "tests/game/GameTestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class LevelWalkTest : public gametest::GameTest {
protected:
    // The order counts: the opening is skipped before the project loads, and the kept templates
    // are instantiated before a test loads a level, marked so that they survive the scene changes.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        GameTest::SetUp();
        folder.SkipFirstTimeOpening();
        ASSERT_TRUE(engine.LoadProject());
        for (const std::string& name : engine.GetProject().keptTemplates) {
            auto found = engine.Service<engine::TemplateLibrary>().Load(name);
            ASSERT_TRUE(found) << found.Message();
            (*found)->Instantiate()->KeepAcrossLoads();
        }
    }

    // The screen point depends on where the camera is now, so convert at the moment of the tap,
    // not ahead of it.
    void TapWorld(engine::Vector2 at) {
        const engine::Camera& camera = *CameraController::Instance->MainCamera();
        engine.Service<engine::PointerInput>().Tap(camera.WorldToScreen({at.x, at.y, 0}).XY());
    }
    engine::Vector3 PlayerPosition() const { return PlayerCharacter::Instance->GetTransform().Position(); }

    engine::Engine engine{{std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data", folder.root / "save"}};
    engine::LogCapture log;
};

TEST_F(LevelWalkTest, ATapBeyondTheRockWalksAroundItOntoTheExactPoint) {
    ASSERT_TRUE(engine.LoadScene("Level_1_1"));
    engine.RunFrame(kFrame);
    std::vector<engine::Vector2> clicked;
    Messenger::NavigationClicked.Subscribe([&](const engine::Vector2& at) { clicked.push_back(at); },
                                           engine.FindObject("Level")->SelfRef());
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{-12, 0}));
    EXPECT_TRUE(log.Contains("Level_1_1: entered at the west gate"));
    // The expected x is the level's left edge plus half the view's width: -15 + 5 × 1280 / 720 =
    // -6.11. The view then ends at about 2.78, so the point tapped next lies beyond its right
    // edge.
    engine::Transform& camera = CameraController::Instance->MainCamera()->GetTransform();
    engine.RunFrame(kFrame);
    // The view's left edge on the level's.
    EXPECT_NEAR(camera.Position().x, -15 + 5.0f * 1280 / 720, 1e-4f);

    // The rock spans x -1..1 and y -2.5..2.5, straight between the player and the point.
    TapWorld({5, 0.5f});
    bool passedTheRock = false;
    bool enteredTheRock = false;
    // Runs until the player stands on the published point, for at most 1200 frames (20 s), so a
    // walk that never arrives fails below instead of hanging. The size is tested first, as
    // clicked[0] does not exist before the tap is handled.
    for (int frame = 0; frame < 20 * 60 && !(clicked.size() == 1 && PlayerPosition().XY() == clicked[0]); ++frame) {
        engine.RunFrame(kFrame);
        const engine::Vector3 at = PlayerPosition();
        // The rock's half extents plus a margin of 0.2, measured at the player's position.
        if (std::abs(at.x) < 1.2f && std::abs(at.y) < 2.7f) enteredTheRock = true;
        // Crossing the middle line above or below the rock. The band is 0.2 wide, so a player
        // covering more than that in a frame (12 units a second) could step over it unseen.
        if (std::abs(at.x) < 0.1f && std::abs(at.y) > 2.5f) passedTheRock = true;
    }
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_NEAR(clicked[0].x, 5, 1e-4f);
    EXPECT_NEAR(clicked[0].y, 0.5f, 1e-4f);
    // The click went through screen coordinates and back, hence the tolerance above; the player
    // must stop on the published point itself, so none is given here.
    EXPECT_EQ(PlayerPosition().XY(), clicked[0]);
    EXPECT_FALSE(PlayerCharacter::Instance->IsMoving());
    EXPECT_TRUE(passedTheRock);
    EXPECT_FALSE(enteredTheRock);
    EXPECT_NEAR(camera.Position().x, 5, 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LevelWalkTest, TheDoorsLeadBetweenTheLevelsThroughTheirStartPoints) {
    // The key opened the east door earlier: the loaded level shows it open.
    GameController::EventsManager->SetEventOccured("Level_1_1_EastDoorOpened");
    ASSERT_TRUE(engine.LoadScene("Level_1_1"));
    engine.RunFrame(kFrame);
    std::vector<engine::Vector2> clicked;
    // Subscribed with the controller's object, not one of the level's, because the level is
    // replaced on the way.
    Messenger::NavigationClicked.Subscribe([&](const engine::Vector2& at) { clicked.push_back(at); },
                                           GameController::Instance->Object().SelfRef());

    // A failed ASSERT in here leaves only the lambda, and the test goes on. The last frame gives
    // the new scene one step before the caller checks it.
    auto walkThroughDoor = [&](engine::Vector2 door, const std::string& to) {
        TapWorld(door);
        for (int frame = 0; frame < 20 * 60 && engine.ActiveScene().Name() != to; ++frame) engine.RunFrame(kFrame);
        ASSERT_EQ(engine.ActiveScene().Name(), to);
        engine.RunFrame(kFrame);
    };

    walkThroughDoor({14, 1.7f}, "Level_1_2");
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{-9.5f, 0.5f}));
    EXPECT_TRUE(log.Contains("Level_1_2: came in through the west door"));
    // Nothing here saves by hand: passing the door must have stored the new scene and the index of
    // the start point used.
    auto saved = GameController::GameSaveManager->LoadData();
    EXPECT_EQ(saved.sceneName, std::optional<std::string>("Level_1_2"));
    EXPECT_EQ(saved.startPointIndex, 0);

    walkThroughDoor({-11.5f, 1.7f}, "Level_1_1");
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{12, 0.5f}));
    EXPECT_TRUE(log.Contains("Level_1_1: came back through the east door"));
    // Index 1 is the start point at the east door, (12, 0.5), and not the west gate at (-12, 0)
    // where the test began.
    EXPECT_EQ(GameController::GameSaveManager->LoadData().startPointIndex, 1);
    walkThroughDoor({14, 1.7f}, "Level_1_2");  // still open on the way back

    EXPECT_TRUE(clicked.empty());  // the doors took the taps, not the ground
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
