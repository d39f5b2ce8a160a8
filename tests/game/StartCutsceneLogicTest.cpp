// The level opening: the first-time event once per installation (the flag is
// a device preference that outlives engines and new games), the other event
// on every later start, unless the first time is forced.
#include "game/StartCutsceneLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/content/Preferences.h"
#include "tests/game/GameTestSupport.h"

namespace {

class StartCutsceneLogicTest : public ::testing::Test {
protected:
    // Starts a level with one StartCutsceneLogic in a fresh engine on the
    // same device; returns which openings played.
    std::vector<std::string> StartLevel(bool forceFirstTime = false) {
        engine::Engine engine(folder.Config());
        std::vector<std::string> played;
        auto& logic = engine.CreateObject("Opening").AddComponent<StartCutsceneLogic>();
        logic.forceFirstTime = forceFirstTime;
        logic.onStartFirstTime.AddListener([&] { played.push_back("first"); });
        logic.onStartNotFirstTime.AddListener([&] { played.push_back("again"); });
        EXPECT_TRUE(played.empty());  // nothing before the first frame
        engine.RunFrame(1.0f / 60);
        engine.RunFrame(1.0f / 60);
        stored = engine.Service<engine::Preferences>().GetInt(StartCutsceneLogic::FirstTimePlayKey, -1);
        return played;
    }

    gametest::TempFolder folder;
    int stored = -1;
};

TEST_F(StartCutsceneLogicTest, FirstTimeOnceThenTheOtherOpeningOnEveryStart) {
    EXPECT_EQ(StartLevel(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(StartLevel(), (std::vector<std::string>{"again"}));
    EXPECT_EQ(StartLevel(), (std::vector<std::string>{"again"}));
}

TEST_F(StartCutsceneLogicTest, ForcedFirstTimePlaysTheFirstTimeOpeningAlsoAfterTheFirstStart) {
    EXPECT_EQ(StartLevel(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(StartLevel(true), (std::vector<std::string>{"first"}));
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(StartLevel(), (std::vector<std::string>{"again"}));
}

TEST_F(StartCutsceneLogicTest, AStoredPositiveFlagMeansFirstTime) {
    {
        engine::Engine engine(folder.Config());
        engine.Service<engine::Preferences>().SetInt("FirstTimePlay", 1);
    }
    EXPECT_EQ(StartLevel(), (std::vector<std::string>{"first"}));
}

}  // namespace
