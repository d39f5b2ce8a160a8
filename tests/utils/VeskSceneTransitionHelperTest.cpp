// Scene changes behind the mask: the next scene is activated only under the
// opaque mask; through a transition scene, that scene is uncovered before it
// is covered again, and the target waits for the minimum stay counted from
// the start of the change; the new scene stays covered until AllowFade when
// the mask does not fade by itself.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/ui/Image.h"
#include "tests/support/TempDataFolder.h"
#include "utils/VeskSceneTransitionHelper.h"

using VeskUtils::VeskSceneTransitionHelper;

namespace {

constexpr float kFrame = 1.0f / 60;

// The values spliced into the helper's template. The defaults describe a direct change with
// half-second mask fades that uncovers by itself, so a test sets just the fields it is about.
struct HelperSettings {
    float maskFadeInTime = 0.5f;
    float maskFadeOutTime = 0.5f;
    bool useTransitionScene = false;
    float sceneFadeInTime = 0.5f;
    float sceneFadeOutTime = 0.25f;
    float minTransitionSceneStayTime = 0;
    bool autoFadoueInNewScene = true;
};

// Names inside the JSON must agree with each other: maskUI and the graphics entry are paths that
// lead to the Mask and Cover children below. View reads the Cover image's alpha through that
// graphics entry, so renaming a child means changing the paths too.
std::string HelperTemplate(const HelperSettings& s) {
    // std::to_string writes a float with six decimals, so 0.25f becomes 0.250000, which JSON
    // accepts as a number.
    auto number = [](float value) { return std::to_string(value); };
    return R"({"name": "VeskSceneTransitionHelper", "components": [{"type": "VeskSceneTransitionHelper",
        "maskUI": "VeskSceneTransitionHelper/Mask", "transitionSceneName": "Loading",
        "maskFadeInTime": )" +
           number(s.maskFadeInTime) + R"(, "maskFadeOutTime": )" + number(s.maskFadeOutTime) +
           R"(, "useTransitionScene": )" + (s.useTransitionScene ? "true" : "false") + R"(, "sceneFadeInTime": )" +
           number(s.sceneFadeInTime) + R"(, "sceneFadeOutTime": )" + number(s.sceneFadeOutTime) +
           R"(, "minTransitionSceneStayTime": )" + number(s.minTransitionSceneStayTime) +
           R"(, "autoFadoueInNewScene": )" + (s.autoFadoueInNewScene ? "true" : "false") + R"(}],
      "children": [{"name": "Mask", "active": false,
        "components": [{"type": "Canvas"}, {"type": "VeskFadingUI", "graphics": ["VeskSceneTransitionHelper/Mask/Cover"]}],
        "children": [{"name": "Cover", "components": [{"type": "UiRect"},
                                                        {"type": "Image", "color": "#000000", "raycastTarget": false}]}]}]})";
}

// What one frame showed.
struct FrameView {
    std::string scene;
    bool maskActive = false;
    float maskAlpha = 0;
    bool inTransition = false;
};

// Runs a real engine on a temporary project and records what the screen shows frame by frame.
// Tests call Start first, then Record around the call under test, and search the recording with
// First.
class VeskSceneTransitionHelperTest : public ::testing::Test {
protected:
    void TearDown() override { world.reset(); }

    // A menu, a transition scene "Loading" and a level, each with one object
    // of its own name; the helper made from the template.
    void Start(const HelperSettings& settings = {}) {
        // The files must be on disk before LoadProject and LoadScene read them. A name outside
        // these three, such as "Nowhere", is an unknown scene.
        folder.Write("project.json", R"({"scenes": ["Menu", "Loading", "Level"]})");
        for (const char* scene : {"Menu", "Loading", "Level"})
            folder.Write(std::string("scenes/") + scene + ".json",
                         std::string(R"({"objects": [{"name": ")") + scene + R"("}]})");
        folder.Write("templates/VeskSceneTransitionHelper.json", HelperTemplate(settings));
        world = std::make_unique<engine::Engine>(folder.Config());
        ASSERT_TRUE(world->LoadProject());
        ASSERT_TRUE(world->LoadScene("Menu"));
        // The first Instance() call of an engine makes the helper; loading the project and the
        // scene does not.
        helper = VeskSceneTransitionHelper::Instance().Get();
        ASSERT_NE(helper, nullptr);
        // One frame passes before the test's own change, so frame 0 of a recording is not the
        // first frame the helper lives through.
        world->RunFrame(kFrame);
    }

    // Alpha is read from the mask's first graphic even while the mask is inactive, so a hidden
    // mask shows in maskActive and not in maskAlpha.
    FrameView View() const {
        const VeskUtils::VeskFadingUI& mask = *helper->maskUI;
        return {world->ActiveScene().Name(), mask.Object().ActiveInHierarchy(), mask.graphics[0]->color.a,
                helper->IsInTransition()};
    }
    // Frame 0 is the state right after `start`, frame n after n frames.
    std::vector<FrameView> Record(const std::function<void()>& start, int frames) {
        start();
        // The state before any frame has run comes first, so the result has frames + 1 entries:
        // 120 frames give indexes 0 to 120, and back() is two seconds after the start.
        std::vector<FrameView> seen{View()};
        for (int i = 0; i < frames; ++i) {
            world->RunFrame(kFrame);
            seen.push_back(View());
        }
        return seen;
    }
    // Returns an index into the whole recording, not an offset from `from`, and -1 when no frame
    // matches. Asserting that the result is greater than 0 therefore also catches a missing match.
    static int First(const std::vector<FrameView>& seen, const std::function<bool(const FrameView&)>& holds,
                     int from = 0) {
        for (int frame = from; frame < static_cast<int>(seen.size()); ++frame)
            if (holds(seen[static_cast<std::size_t>(frame)])) return frame;
        return -1;
    }
    static std::function<bool(const FrameView&)> In(const std::string& scene) {
        // The name is captured by value because the returned function outlives the argument, often
        // a temporary made from a literal.
        return [scene](const FrameView& view) { return view.scene == scene; };
    }

    testsupport::TempDataFolder folder;
    engine::LogCapture log;
    // Held by pointer so that a test can end one engine and start another on the same folder.
    std::unique_ptr<engine::Engine> world;
    // Not owned: the helper lives in the world and this pointer is stale after world.reset() until
    // Start sets it again.
    VeskSceneTransitionHelper* helper = nullptr;
};

TEST_F(VeskSceneTransitionHelperTest, WithoutATransitionSceneTheNewSceneIsActivatedOnlyUnderTheOpaqueMask) {
    Start();
    // 120 frames hold the 30-frame cover fade and the 30-frame uncover fade with time to spare.
    const auto seen = Record([&] { helper->StartLoadingScene("Level"); }, 120);

    EXPECT_TRUE(seen[0].maskActive);
    EXPECT_EQ(seen[0].maskAlpha, 0) << "the mask starts transparent and covers the screen";
    const int covered = First(seen, [](const FrameView& v) { return v.maskAlpha == 1; });
    const int level = First(seen, In("Level"));
    // 0.5 s times 60 is 30 frames; the tolerance of one absorbs rounding in the summed frame
    // times.
    EXPECT_NEAR(covered, 30, 1);
    // Strictly later: one frame with the opaque mask over the old scene must be seen before the
    // switch.
    EXPECT_GT(level, covered);
    EXPECT_LE(level, covered + 3) << "the scene loads at once and waits only for the mask";
    EXPECT_EQ(seen[static_cast<std::size_t>(level)].maskAlpha, 1);
    for (int frame = 0; frame < level; ++frame) {
        EXPECT_EQ(seen[static_cast<std::size_t>(frame)].scene, "Menu") << "frame " << frame;
        EXPECT_TRUE(seen[static_cast<std::size_t>(frame)].inTransition) << "frame " << frame;
    }

    // The search starts at the activation, because the mask is also transparent at frame 0 and a
    // search from there would stop at once.
    const int uncovered = First(seen, [](const FrameView& v) { return v.maskAlpha == 0; }, level);
    EXPECT_NEAR(uncovered - level, 31, 2) << "the uncover time, from the frame after activation";
    // In a direct change the transition counts as over while the mask is still fading, some 30
    // frames before it is clear. IsInTransition() being false does not mean the screen is
    // uncovered.
    EXPECT_FALSE(seen[static_cast<std::size_t>(level + 2)].inTransition);
    EXPECT_TRUE(seen.back().maskActive) << "stays active, transparent";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

struct StayCase {
    // Also becomes the suffix of the test's name, so it must keep to letters and digits without
    // spaces.
    const char* name;
    float minStay;
    // Earliest frame of the target's activation, counted from the start of the change.
    int notBefore;
    // GoogleTest finds this by argument lookup and prints the case's name in failures instead of
    // the bytes of the struct.
    friend void PrintTo(const StayCase& stay, std::ostream* out) { *out << stay.name; }
};

class VeskSceneTransitionHelperStay : public VeskSceneTransitionHelperTest,
                                      public ::testing::WithParamInterface<StayCase> {};

// The target scene is ready two frames after the transition scene is shown,
// while the mask still uncovers it: covering it again waits for that fade.
TEST_P(VeskSceneTransitionHelperStay, TheTransitionSceneIsUncoveredThenCoveredAndTheTargetWaitsForTheMinimumStay) {
    HelperSettings settings;
    // The three fades take 15, 30 and 15 frames before the target can show. With a few frames for
    // the switches, the transition scene appears near frame 17, is clear near 48 and is covered
    // again near 64.
    settings.maskFadeInTime = 0.25f;
    settings.useTransitionScene = true;
    settings.sceneFadeInTime = 0.5f;
    settings.sceneFadeOutTime = 0.25f;
    settings.maskFadeOutTime = 0.25f;
    settings.minTransitionSceneStayTime = GetParam().minStay;
    Start(settings);
    // Five seconds leave room for the longest case: a stay of 180 frames, up to 3 for the switch
    // and about 16 for the last fade.
    const auto seen = Record([&] { helper->StartLoadingScene("Level"); }, 300);

    const int loading = First(seen, In("Loading"));
    ASSERT_GT(loading, 15) << "shown under the opaque mask";
    EXPECT_EQ(seen[static_cast<std::size_t>(loading)].maskAlpha, 1);

    // Linear fades: down to transparent over the whole uncover time, then up again.
    const int uncovered = First(seen, [](const FrameView& v) { return v.maskAlpha == 0; }, loading);
    ASSERT_GT(uncovered, 0) << "the transition scene is seen";
    EXPECT_EQ(seen[static_cast<std::size_t>(uncovered)].scene, "Loading");
    EXPECT_NEAR(uncovered - loading, 31, 2) << "the whole uncover fade";
    const int coveredAgain = First(seen, [](const FrameView& v) { return v.maskAlpha == 1; }, uncovered);
    ASSERT_GT(coveredAgain, 0);
    EXPECT_NEAR(coveredAgain - uncovered, 16, 2) << "covered again right after";
    // Compares neighbouring frames: alpha may not rise up to `uncovered` nor fall after it. Equal
    // values pass, since the mask may rest for a frame between two fades.
    for (int frame = loading + 1; frame <= coveredAgain; ++frame) {
        const float before = seen[static_cast<std::size_t>(frame - 1)].maskAlpha;
        const float now = seen[static_cast<std::size_t>(frame)].maskAlpha;
        if (frame <= uncovered)
            EXPECT_LE(now, before) << "frame " << frame << ": uncovering";
        else
            EXPECT_GE(now, before) << "frame " << frame << ": covering";
    }

    const int level = First(seen, In("Level"));
    ASSERT_GT(level, 0);
    // Equality is allowed: the target is loaded by then and may be activated in the very frame in
    // which the mask becomes opaque.
    EXPECT_GE(level, coveredAgain) << "not before the mask has covered the transition scene";
    EXPECT_GE(level, GetParam().notBefore) << "the minimum stay counts from the start of the change";
    // Whichever ends later, the cover fade or the minimum stay, decides. Without a stay the limit
    // is about 64 + 3; with three seconds it is 180 + 3 = 183.
    EXPECT_LE(level, std::max(coveredAgain, GetParam().notBefore) + 3);
    EXPECT_EQ(seen[static_cast<std::size_t>(level)].maskAlpha, 1);
    for (int frame = loading; frame < level; ++frame)
        EXPECT_EQ(seen[static_cast<std::size_t>(frame)].scene, "Loading") << "frame " << frame;
    EXPECT_TRUE(seen[static_cast<std::size_t>(level)].inTransition);

    // Looks for an inactive mask, not a transparent one: after a transition scene the mask is
    // switched off, whereas a direct change leaves it active with alpha 0.
    const int hidden = First(seen, [](const FrameView& v) { return !v.maskActive; }, level);
    ASSERT_GT(hidden, 0) << "the mask is put away after uncovering the target";
    EXPECT_NEAR(hidden - level, 16, 2);
    EXPECT_FALSE(seen[static_cast<std::size_t>(hidden)].inTransition);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

// notBefore is minStay times 60: 1.2 s gives 72 frames, just past the end of the cover fade, and 3
// s gives 180.
INSTANTIATE_TEST_SUITE_P(MinimumStay, VeskSceneTransitionHelperStay,
                         ::testing::Values(StayCase{"None", 0, 0},
                                           // Ends after the mask has covered the transition scene again;
                                           // counted from the transition scene it would end 18 frames later.
                                           StayCase{"EndsAfterTheCoverFade", 1.2f, 72},
                                           StayCase{"ThreeSeconds", 3, 180}),
                         [](const ::testing::TestParamInfo<StayCase>& info) { return std::string(info.param.name); });

TEST_F(VeskSceneTransitionHelperTest, WithoutAutoFadeTheNewSceneStaysCoveredUntilAllowFade) {
    for (bool throughTransitionScene : {false, true}) {
        SCOPED_TRACE(throughTransitionScene ? "through a transition scene" : "directly");
        HelperSettings settings;
        settings.useTransitionScene = throughTransitionScene;
        settings.autoFadoueInNewScene = false;
        Start(settings);
        const auto seen = Record([&] { helper->StartLoadingScene("Level"); }, 240);
        const int level = First(seen, In("Level"));
        ASSERT_GT(level, 0);
        // Leaves at least 40 recorded frames after the activation, so the loop below would see a
        // mask that starts to fade by itself.
        ASSERT_LT(level, 200);
        for (int frame = level; frame < static_cast<int>(seen.size()); ++frame) {
            EXPECT_TRUE(seen[static_cast<std::size_t>(frame)].maskActive) << "frame " << frame;
            EXPECT_EQ(seen[static_cast<std::size_t>(frame)].maskAlpha, 1) << "frame " << frame;
        }
        // Waiting for AllowFade is not part of the transition: it has ended although the mask is
        // still opaque.
        EXPECT_FALSE(seen.back().inTransition);

        const auto faded = Record([&] { helper->AllowFade(); }, 40);
        const int uncovered = First(faded, [](const FrameView& v) { return v.maskAlpha == 0; });
        EXPECT_NEAR(uncovered, 30, 1) << "the fade-out runs its full time";
        // Ends this round's engine before the next Start. Assigning a new engine there would build
        // it while the old one still lived.
        world.reset();
    }
}

TEST_F(VeskSceneTransitionHelperTest, TheHelperIsMadeFromItsTemplateAndKeptAcrossLoads) {
    Start();
    EXPECT_EQ(helper->Object().Name(), "VeskSceneTransitionHelper");
    // A kept scene is not replaced by a scene load, which is what lets the helper carry on after
    // its change.
    EXPECT_TRUE(helper->Object().GetScene()->IsKept());
    EXPECT_EQ(VeskSceneTransitionHelper::Instance().Get(), helper);

    // A second helper, as a scene that carries one would bring, removes itself.
    auto made = world->Service<engine::TemplateLibrary>().Load("VeskSceneTransitionHelper");
    ASSERT_TRUE(made);
    engine::SceneObject* duplicate = (*made)->Instantiate();
    ASSERT_NE(duplicate, nullptr);
    // The duplicate gets a frame to remove itself before the helpers are counted.
    world->RunFrame(kFrame);
    EXPECT_EQ(world->FindAllInScenes<VeskSceneTransitionHelper>(true).size(), 1u);
    EXPECT_EQ(VeskSceneTransitionHelper::Instance().Get(), helper);

    helper->StartLoadingScene("Level");
    EXPECT_TRUE(helper->IsInTransition());
    // Stops at the activation; 40 frames cover the 30-frame fade and the few frames of the switch.
    for (int i = 0; i < 40 && world->ActiveScene().Name() != "Level"; ++i) world->RunFrame(kFrame);
    EXPECT_EQ(world->ActiveScene().Name(), "Level");
    EXPECT_EQ(VeskSceneTransitionHelper::Instance().Get(), helper) << "survives the load";

    // An engine that ends takes the helper without its destroy step; the next
    // engine gets a helper of its own from the template.
    world.reset();
    world = std::make_unique<engine::Engine>(folder.Config());
    ASSERT_TRUE(world->LoadProject());
    ASSERT_TRUE(world->LoadScene("Menu"));
    // Proves that loading alone makes no helper, so the one found below comes from the Instance()
    // call.
    EXPECT_TRUE(world->FindAllInScenes<VeskSceneTransitionHelper>(true).empty());
    VeskSceneTransitionHelper* next = VeskSceneTransitionHelper::Instance().Get();
    ASSERT_NE(next, nullptr);
    // Comparing the whole list checks both that there is one helper and that it is the one
    // Instance() returned.
    EXPECT_EQ(world->FindAllInScenes<VeskSceneTransitionHelper>(true), std::vector<VeskSceneTransitionHelper*>{next});
}

TEST_F(VeskSceneTransitionHelperTest, ASecondChangeWhileOneRunsIsRefusedWithAWarning) {
    Start();
    helper->StartLoadingScene("Level");
    // Five of the 30 cover frames, so the first change is certainly still running when the second
    // is asked for.
    for (int i = 0; i < 5; ++i) world->RunFrame(kFrame);
    helper->StartLoadingScene("Loading");
    EXPECT_TRUE(log.Contains("VeskSceneTransitionHelper: already changing to 'Level'; 'Loading' is not loaded"));
    // The first change must go on to its own target and end, unaffected by the refused one.
    for (int i = 0; i < 120; ++i) world->RunFrame(kFrame);
    EXPECT_EQ(world->ActiveScene().Name(), "Level");
    EXPECT_FALSE(helper->IsInTransition());
}

TEST_F(VeskSceneTransitionHelperTest, AFailedLoadUncoversTheSceneThereIsAndEndsTheChange) {
    Start();
    const auto seen = Record([&] { helper->StartLoadingScene("Nowhere"); }, 90);
    // Exactly one error: the helper adds none of its own to the engine's.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "the engine's line about the unknown scene";
    EXPECT_EQ(seen.back().scene, "Menu");
    EXPECT_EQ(seen.back().maskAlpha, 0);
    EXPECT_FALSE(seen.back().inTransition);

    // A further change must work, which shows that the failed one left the helper ready for use.
    helper->StartLoadingScene("Level");
    for (int i = 0; i < 60; ++i) world->RunFrame(kFrame);
    EXPECT_EQ(world->ActiveScene().Name(), "Level");
}

TEST_F(VeskSceneTransitionHelperTest, FadeTimesOfZeroInTheTemplateAreReported) {
    HelperSettings settings;
    settings.maskFadeOutTime = 0;
    // No change is started here: the report must come while the helper is being set up.
    Start(settings);
    EXPECT_TRUE(log.Contains("maskFadeOutTime is 0 s; fades must take more than 0 s"));
}

}  // namespace
