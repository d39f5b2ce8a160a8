// The fading mask: a lerp shows its start colours in its first frame, its end
// colours exactly in the frame it runs out, and calls back in that frame; a
// lerp of 0 s or less never runs; a disabled component freezes its lerp.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "tests/support/TempDataFolder.h"
#include "utils/VeskFadingUI.h"

using engine::Color;
using VeskUtils::VeskFadingUI;

namespace {

// Runs a mask with two graphics in steps of 1/60 s and compares their colours and the number of
// callbacks with what a fade should leave. The fixture loads the mask from JSON and counts
// callbacks in one member, which FramesUntilCalledBack turns into a duration in frames. The
// half-second lerps share one parameterised test whose cases carry the call and its start and end
// colours. The remaining tests cover zero times, disabling, resetting, the combined fade and
// chained fades.
constexpr float kFrame = 1.0f / 60;

// Two graphics as designed: an opaque red and a half-transparent green.
constexpr const char* kMask = R"({"objects": [
  {"name": "Mask", "components": [{"type": "Canvas"},
     {"type": "VeskFadingUI", "graphics": ["Mask/Red", "Mask/Green"]}],
   "children": [
     {"name": "Red", "components": [{"type": "UiRect"}, {"type": "Image", "color": [1, 0, 0, 1]}]},
     {"name": "Green", "components": [{"type": "UiRect"}, {"type": "Image", "color": [0, 1, 0, 0.5]}]}]}]})";

// These two repeat the colours in kMask and must change with them. Green's alpha of 0.5 shows that
// a fade-in returns to the designed alpha and not simply to 1.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 0.5f};

class VeskFadingUITest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("project.json", R"({"scenes": ["Test"]})");
        folder.Write("scenes/Test.json", kMask);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
        engine.RunFrame(kFrame);
        mask = engine.FindObject("Mask")->FindComponent<VeskFadingUI>();
    }

    std::vector<Color> Colors() const {
        // Red before green, the order in which the cases list their colours.
        return {Graphic("Red").color, Graphic("Green").color};
    }
    engine::Image& Graphic(const char* name) const { return *engine.FindObject(name)->FindComponent<engine::Image>(); }
    // Runs frames until the callback counter moves (at most `limit`); the
    // number of frames run.
    int FramesUntilCalledBack(int limit = 120) {
        // Compares with the count at entry, not with 0, so it also works after an earlier
        // callback.
        const int before = callbacks;
        for (int frame = 1; frame <= limit; ++frame) {
            engine.RunFrame(kFrame);
            if (callbacks != before) return frame;
        }
        // No callback within the limit; tests use this to show that a lerp never ends.
        return -1;
    }
    std::function<void()> CountCallback() {
        return [this] { ++callbacks; };
    }

    testsupport::TempDataFolder folder;
    // Must follow folder, whose Config() it reads while being built.
    engine::Engine engine{folder.Config()};
    VeskFadingUI* mask = nullptr;
    int callbacks = 0;
};

TEST_F(VeskFadingUITest, AFadeOutMovesTheGraphicsToTransparentAndCallsBack) {
    mask->FadeOut(0.5f, CountCallback());
    EXPECT_EQ(mask->GraphicCount(), 2);
    const int frames = FramesUntilCalledBack();
    // Each graphic keeps its own red, green and blue; only the alpha moves, from 1 and from 0.5 to
    // 0.
    EXPECT_EQ(Colors(), (std::vector<Color>{{1, 0, 0, 0}, {0, 1, 0, 0}}));
    EXPECT_EQ(mask->timer, 0);
    // 0.5 s is 30 frames, with one to spare for rounding in the summed steps.
    EXPECT_NEAR(frames, 30, 1);
}

// One lerp to test. The start function receives the mask and the callback to pass on, so a single
// test body can drive calls with different signatures.
struct LerpCase {
    const char* name;
    std::function<void(VeskFadingUI&, std::function<void()>)> start;
    // Whether the start colours show at once or only in the first frame.
    bool appliedAtOnce;
    std::vector<Color> from;
    std::vector<Color> to;
    // gtest finds this by argument lookup and prints the name in failures instead of the raw
    // bytes.
    friend void PrintTo(const LerpCase& lerp, std::ostream* out) { *out << lerp.name; }
};

class VeskFadingUIHalfSecondLerp : public VeskFadingUITest, public ::testing::WithParamInterface<LerpCase> {};

TEST_P(VeskFadingUIHalfSecondLerp, ShowsTheStartColoursFirstAndTheEndColoursWithTheCallbackAboutThirtyFramesLater) {
    const LerpCase& lerp = GetParam();
    lerp.start(*mask, CountCallback());
    if (lerp.appliedAtOnce)
        EXPECT_EQ(Colors(), lerp.from);
    else
        EXPECT_EQ(Colors(), (std::vector<Color>{kRed, kGreen})) << "not before the next frame";

    engine.RunFrame(kFrame);
    EXPECT_EQ(Colors(), lerp.from) << "the lerp's first frame";
    std::vector<Color> last = Colors();
    int frame = 1;
    // Without a callback the loop ends at 60, and the check for at most 31 frames then fails.
    while (callbacks == 0 && frame < 60) {
        engine.RunFrame(kFrame);
        ++frame;
        // The frame of the callback is left out, since there the end colours are what is expected.
        if (callbacks == 0) {
            EXPECT_NE(Colors(), lerp.to) << "frame " << frame << ": the end colours come with the callback";
            EXPECT_NE(Colors(), last) << "frame " << frame << ": moves every frame";
            last = Colors();
        }
    }
    EXPECT_GE(frame, 30);
    // 30 steps for 0.5 s, plus one allowed for the frame that shows the start colours.
    EXPECT_LE(frame, 31);
    EXPECT_EQ(Colors(), lerp.to) << "exactly, in the frame of the callback";

    // As long as the lerp itself, so a repeated callback or a lerp starting over would show.
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(callbacks, 1) << "once";
    EXPECT_EQ(Colors(), lerp.to);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, VeskFadingUIHalfSecondLerp,
    ::testing::Values(
        LerpCase{"FadeOut", [](VeskFadingUI& m, std::function<void()> done) { m.FadeOut(0.5f, done); }, true,
                 {kRed, kGreen}, {{1, 0, 0, 0}, {0, 1, 0, 0}}},
        // Opaque graphics turn transparent at once, then fade back to their designed colours.
        LerpCase{"FadeIn", [](VeskFadingUI& m, std::function<void()> done) { m.FadeIn(0.5f, done); }, true,
                 {{1, 0, 0, 0}, {0, 1, 0, 0}}, {kRed, kGreen}},
        LerpCase{"FromTo",
                 [](VeskFadingUI& m, std::function<void()> done) {
                     // Gives both graphics the same two colours, whatever their designed ones are.
                     m.StartLerpFromTo(Color{0, 0, 1, 1}, Color{1, 1, 1, 1}, 0.5f, done);
                 },
                 false, {{0, 0, 1, 1}, {0, 0, 1, 1}}, {{1, 1, 1, 1}, {1, 1, 1, 1}}}),
    [](const ::testing::TestParamInfo<LerpCase>& info) { return std::string(info.param.name); });

TEST_F(VeskFadingUITest, ALerpOfZeroOrLessSecondsNeverRunsAndNeverCallsBack) {
    for (float time : {0.0f, -1.0f}) {
        SCOPED_TRACE(time);
        // Paints both graphics red, so the second round does not begin with the transparent
        // colours left by the first. The start checked below is then {1, 0, 0, 0} for the green
        // graphic as well.
        mask->SetColorAll(kRed);
        mask->FadeIn(time, CountCallback());
        EXPECT_EQ(Colors(), (std::vector<Color>{{1, 0, 0, 0}, {1, 0, 0, 0}})) << "the start is applied";
        EXPECT_EQ(FramesUntilCalledBack(60), -1);
        EXPECT_EQ(Colors(), (std::vector<Color>{{1, 0, 0, 0}, {1, 0, 0, 0}})) << "and kept";
    }
}

TEST_F(VeskFadingUITest, ADisabledComponentFreezesItsLerpUntilEnabledAgain) {
    mask->FadeOut(0.5f, CountCallback());
    for (int i = 0; i < 10; ++i) engine.RunFrame(kFrame);
    mask->SetEnabled(false);
    const std::vector<Color> frozen = Colors();
    const float timeLeft = mask->timer;
    // Twice the length of the whole lerp, so one that still ran would have ended and called back.
    for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(Colors(), frozen);
    EXPECT_EQ(mask->timer, timeLeft);
    EXPECT_EQ(callbacks, 0);

    mask->SetEnabled(true);
    // 10 of the 30 frames ran before the pause, which leaves 20.
    EXPECT_NEAR(FramesUntilCalledBack(), 20, 1) << "the rest of the lerp";
    EXPECT_EQ(Colors()[0], (Color{1, 0, 0, 0}));
}

TEST_F(VeskFadingUITest, FadeInOutHoldsTheDesignedColoursBetweenItsFadesAndCallsBackOnceAtTheEnd) {
    mask->FadeInOut(0.25f, 0.5f, 0.25f, CountCallback());
    std::vector<std::vector<Color>> seen;
    while (callbacks == 0 && seen.size() < 120) {
        engine.RunFrame(kFrame);
        seen.push_back(Colors());
    }
    // 15 frames in, 30 held and 15 out make 60; the margin covers the frames where one phase hands
    // over to the next.
    ASSERT_NEAR(static_cast<double>(seen.size()), 60, 3) << "in, stay and out, one after another";
    // Indices 17 to 43 are frames 18 to 44, inside the hold of about frames 16 to 45 and clear of
    // both fades.
    for (std::size_t frame = 17; frame < 44; ++frame)
        EXPECT_EQ(seen[frame], (std::vector<Color>{kRed, kGreen})) << "frame " << frame + 1;
    EXPECT_EQ(seen.back(), (std::vector<Color>{{1, 0, 0, 0}, {0, 1, 0, 0}}));
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    // Three phases but one callback: the ends of the fade-in and of the hold are not reported.
    EXPECT_EQ(callbacks, 1);
}

TEST_F(VeskFadingUITest, ResetTimerStopsTheLerpWhereItIsWithoutCallingBack) {
    mask->FadeOut(0.5f, CountCallback());
    // Half of the 30 frames, so the alpha stands strictly between 1 and 0.
    for (int i = 0; i < 15; ++i) engine.RunFrame(kFrame);
    mask->ResetTimer();
    const std::vector<Color> stopped = Colors();
    EXPECT_GT(stopped[0].a, 0);
    EXPECT_LT(stopped[0].a, 1);
    EXPECT_EQ(FramesUntilCalledBack(60), -1);
    EXPECT_EQ(Colors(), stopped);
}

TEST_F(VeskFadingUITest, ACallbackMayStartTheNextLerpWithItsOwnCallback) {
    std::vector<std::string> order;
    mask->FadeOut(0.1f, [&] {
        order.push_back("out");
        // Starts while the outer callback is still running, so the mask must not drop the new lerp
        // or its callback when the outer one returns.
        mask->FadeIn(0.1f, [&] { order.push_back("in"); });
    });
    // The two fades take about 12 frames together, so 30 leaves room for both.
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"out", "in"}));
    // Green is back at alpha 0.5 although it stood at 0 when the fade-in began, so the target is
    // the designed colour and not the current one.
    EXPECT_EQ(Colors(), (std::vector<Color>{kRed, kGreen}));
}

}  // namespace
