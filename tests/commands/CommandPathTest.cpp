// Stepping along a path: the index advances before each move and wraps.
#include <gtest/gtest.h>

#include "commands/CommandPath.h"
#include "tests/commands/CommandTestSupport.h"

namespace {

// Moves a platform along named points by calling MoveNext directly, without a sequence, and reads
// progress from the returned result. The path component keeps its index between calls, so the
// outcome of a call depends on those before it.
class CommandPathTest : public commandtest::CommandTest {
protected:
    void StartWithPath(const std::string& points) {
        Start(R"({"name": "Lift", "components": [{"type": "CommandPath", "pathPoint": )" + points + R"(}]},
                 {"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [1, 0, 0]},
                 {"name": "P2", "position": [2, 0, 0]}, {"name": "Platform", "position": [0, 0, 0]})");
    }
};

TEST_F(CommandPathTest, SuccessiveStepsGoToPointsOneTwoZeroOne) {
    StartWithPath(R"(["P0", "P1", "P2"])");
    CommandPath& path = Get<CommandPath>("Lift");
    auto platform = Find("Platform").TransformRef();
    // The index starts at 0 and is advanced first, so P1 comes before P0; the third call wraps
    // from 2 to 0. Each move takes 0.5 s, or 30 frames.
    for (float expected : {1.0f, 2.0f, 0.0f, 1.0f}) {
        CommandResultPtr result = path.MoveNext(platform, 0.5f, true);
        EXPECT_FALSE(result->IsDone);
        RunFrames(30);
        EXPECT_TRUE(result->IsDone);
        EXPECT_NEAR(PositionOf("Platform").x, expected, 1e-4);
    }
}

TEST_F(CommandPathTest, OnePointAlwaysMovesThereAndAnEmptyPathIsDoneAtOnce) {
    StartWithPath(R"(["P2"])");
    CommandPath& path = Get<CommandPath>("Lift");
    auto platform = Find("Platform").TransformRef();
    for (int i = 0; i < 2; ++i) {
        path.MoveNext(platform, 0.1f, false);
        RunFrames(10);
        EXPECT_NEAR(PositionOf("Platform").x, 2.0f, 1e-4);
    }
    // With no points there is nothing to wait for, even with blocking asked for, and the platform
    // stays at 2.
    path.pathPoint.clear();
    CommandResultPtr result = path.MoveNext(platform, 1, true);
    EXPECT_TRUE(result->IsDone);
    RunFrames(10);
    EXPECT_NEAR(PositionOf("Platform").x, 2.0f, 1e-4);
}

}  // namespace
