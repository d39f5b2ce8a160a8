// The bundled menu: however often "New game" is tapped while its transition
// runs, the game starts once, with one write of the save.
#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/input/PointerInput.h"
#include "tests/game/GameTestSupport.h"

namespace {

int& WritesStarted() {
    static int writes = 0;
    return writes;
}

class MenuNewGameTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(engine.LoadProject());
        auto kept = engine.Service<engine::TemplateLibrary>().MakeKeptTemplates();
        ASSERT_TRUE(kept) << kept.Message();
        ASSERT_TRUE(engine.LoadScene("MenuScene"));
        WritesStarted() = 0;
        // Each atomic write calls the hook first with nothing written yet.
        engine::SetWriteFaultHook([](std::size_t written) {
            if (written == 0) ++WritesStarted();
            return true;
        });
    }
    engine::Engine engine{{std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data", folder.root / "save"}};
};

TEST_F(MenuNewGameTest, TapsDuringTheTransitionStartTheGameOnce) {
    engine.RunFrame(1.0f / 60);
    // "New game" sits in the middle of the 1280 x 720 screen.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 2 == 0) engine.Service<engine::PointerInput>().Tap({640, 360});
        engine.RunFrame(1.0f / 60);
    }
    EXPECT_EQ(WritesStarted(), 1);
    for (int frame = 0; frame < 600 && engine.ActiveScene().Name() != "StoryCards"; ++frame) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(engine.ActiveScene().Name(), "StoryCards");
}

}  // namespace
