#pragma once
// Shared fixtures of the game flow tests: a temporary content and save folder
// written by the test, a menu scene with the controller object, a clock the
// test sets, and the statics reset between cases.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/base/Files.h"
#include "game/GameController.h"
#include "utils/DeviceTimeProvider.h"
#include "utils/VeskTime.h"
#include "tests/support/TempDataFolder.h"
#include "tests/utils/TransitionTestSupport.h"

namespace gametest {

using TempFolder = testsupport::TempDataFolder;

// The menu carries the controller object, as the game's first scene does.
inline constexpr const char* kMenuScene = R"({"objects": [
    {"name": "GameController", "components": [
        {"type": "GameController"}, {"type": "GameSaveManager"}, {"type": "Inventory"}]},
    {"name": "Title"}]})";

// A fixed device clock, in ticks; 0 leaves the system clock.
inline std::int64_t& ClockTicks() {
    static std::int64_t ticks = 0;
    return ticks;
}

// Resets what outlives one engine: the device clock, the provider and the
// write fault and written hooks.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClockTicks() = VeskUtils::VeskTime::SecToTicks(63'900'000'000);
        VeskUtils::VeskTime::SetProvider(std::make_shared<VeskUtils::DeviceTimeProvider>(
            [] { return VeskUtils::VeskTime::FromTicks(ClockTicks()); }));
    }
    void TearDown() override {
        VeskUtils::VeskTime::SetProvider(nullptr);
        engine::SetWriteFaultHook(nullptr);
        engine::SetWrittenHook(nullptr);
    }

    // A project of the menu and two levels, each level with what the test
    // adds, and the quick transition helper that changes between them.
    void WriteProject(const std::string& level1Objects = "[]", const std::string& level2Objects = "[]") {
        folder.Write("project.json",
                     R"({"scenes": ["MenuScene", "Level_1_1", "Level_1_2"], "firstScene": "MenuScene"})");
        folder.Write("scenes/MenuScene.json", kMenuScene);
        folder.Write("scenes/Level_1_1.json", R"({"objects": )" + level1Objects + "}");
        folder.Write("scenes/Level_1_2.json", R"({"objects": )" + level2Objects + "}");
        transitiontest::WriteQuickHelper(folder);
    }

    // Runs frames until the pending scene load has been activated.
    void RunUntilScene(engine::Engine& engine, const std::string& name, int maxFrames = 10) {
        for (int i = 0; i < maxFrames && engine.ActiveScene().Name() != name; ++i) engine.RunFrame(1.0f / 60);
        ASSERT_EQ(engine.ActiveScene().Name(), name);
        engine.RunFrame(1.0f / 60);
    }

    TempFolder folder;
};

}  // namespace gametest
