// Level exits: a designer event calls LoadScene, which hands the target scene
// and start point to the game controller (which saves and changes scene).
#include "game/SceneLoadTrigger.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "game/GameSaveManager.h"
#include "tests/game/GameTestSupport.h"

namespace {

class SceneLoadTriggerTest : public gametest::GameTest {};

TEST_F(SceneLoadTriggerTest, ADesignerEventOnTheExitSavesAndChangesToTheTargetStartPoint) {
    WriteProject(R"([{"name": "Door", "components": [
        {"type": "SceneLoadTrigger", "sceneName": "Level_1_2", "positionIndex": 2}]}])");
    engine::Engine engine(folder.Config());
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("MenuScene"));
    engine.RunFrame(1.0f / 60);
    ASSERT_TRUE(engine.LoadScene("Level_1_1"));
    engine.RunFrame(1.0f / 60);

    engine.FindObject("Door")->CallOperation("LoadScene");
    EXPECT_EQ(GameController::Instance->overridePlayerPosition, 2);
    // Saved at once, before the new scene has loaded.
    auto saved = GameController::GameSaveManager->LoadData();
    EXPECT_EQ(saved.sceneName, std::optional<std::string>("Level_1_2"));
    EXPECT_EQ(saved.startPointIndex, 2);
    RunUntilScene(engine, "Level_1_2");
}

TEST_F(SceneLoadTriggerTest, WithoutAGameControllerNothingLoadsAndTheErrorIsLogged) {
    WriteProject();
    engine::Engine engine(folder.Config());
    ASSERT_TRUE(engine.LoadProject());
    engine::LogCapture log;
    transitiontest::SceneChanges changes(engine);
    auto& exit = engine.CreateObject("Exit").AddComponent<SceneLoadTrigger>();
    exit.sceneName = "Level_1_2";

    exit.LoadScene();
    EXPECT_TRUE(changes.AfterFrames().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
