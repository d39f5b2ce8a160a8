// Each bundled level played by a monkey: 20,000 frames of seeded random
// taps, drags and several taps in one frame, anywhere on the screen. No
// error line may appear (the sanitizer build adds: no sanitizer report), and
// the player never leaves the walkable area, whatever scene the taps lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/input/PointerInput.h"
#include "engine/navigation/NavSurface.h"
#include "engine/object/Scene.h"
#include "player/PlayerCharacter.h"
#include "tests/game/GameTestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 20000;
constexpr float kScreenWidth = 1280;
constexpr float kScreenHeight = 720;

class MonkeyTest : public gametest::GameTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(engine.LoadProject());
        auto kept = engine.Service<engine::TemplateLibrary>().MakeKeptTemplates();
        ASSERT_TRUE(kept) << kept.Message();
    }
    // The active scene's navigation surface; none in the menu and the cards.
    engine::NavSurface* Surface() {
        for (const auto& root : engine.ActiveScene().Roots())
            for (engine::NavSurface* surface : root->FindComponentsInDescendants<engine::NavSurface>())
                if (surface->IsRunning()) return surface;
        return nullptr;
    }

    engine::Engine engine{{std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data", folder.root / "save"}};
    engine::LogCapture log;
};

TEST_P(MonkeyTest, RandomTapsAndDragsKeepThePlayerOnTheWalkableArea) {
    ASSERT_TRUE(engine.LoadScene(GetParam()));
    std::mt19937 random(std::hash<std::string>()(GetParam()) & 0xffffffffu);
    std::uniform_real_distribution<float> x(0, kScreenWidth), y(0, kScreenHeight), chance(0, 1);
    std::uniform_int_distribution<int> dragLength(2, 40), tapsAtOnce(2, 4);
    engine::PointerInput& pointer = engine.Service<engine::PointerInput>();

    int dragFramesLeft = 0;
    engine::Vector2 dragAt;
    int checkedFrames = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (dragFramesLeft > 0) {
            dragAt = {std::clamp(dragAt.x + (chance(random) - 0.5f) * 80, 0.0f, kScreenWidth),
                      std::clamp(dragAt.y + (chance(random) - 0.5f) * 80, 0.0f, kScreenHeight)};
            if (--dragFramesLeft > 0)
                pointer.Move(dragAt);
            else
                pointer.Release(dragAt);
        } else if (const float roll = chance(random); roll < 0.02f) {
            pointer.Tap({x(random), y(random)});
        } else if (roll < 0.03f) {
            dragAt = {x(random), y(random)};
            dragFramesLeft = dragLength(random);
            pointer.Press(dragAt);
        } else if (roll < 0.034f) {
            for (int i = tapsAtOnce(random); i > 0; --i) pointer.Tap({x(random), y(random)});
        }
        engine.RunFrame(kFrame);

        PlayerCharacter* player = PlayerCharacter::Instance.Get();
        engine::NavSurface* surface = Surface();
        if (!player || !surface || !player->Object().ActiveInHierarchy()) continue;
        // The mesh keeps agentRadius from the edges; a tap there still walks
        // onto the tapped point, which is walkable ground.
        const engine::Vector2 at = player->GetTransform().Position().XY();
        engine::Vector2 onMesh;
        ASSERT_TRUE(surface->SamplePosition(at, onMesh, 2.0f)) << "frame " << frame << ": no mesh near " << at.x << ", " << at.y;
        ASSERT_LE(engine::Vector2::Distance(at, onMesh), surface->agentRadius + 0.05f)
            << "frame " << frame << " in " << engine.ActiveScene().Name() << ": the player at " << at.x << ", " << at.y
            << " is off the walkable area";
        ++checkedFrames;
    }
    for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_GT(checkedFrames, kFrames / 4) << "the monkey spent most of the run outside the levels";
}

INSTANTIATE_TEST_SUITE_P(BundledLevels, MonkeyTest, ::testing::Values("Level_1_1", "Level_1_2"));

}  // namespace
