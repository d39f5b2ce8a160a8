// The command line's refusals, through the executable: each bad line stops
// before anything runs, with status 2 and a message that names the option.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/AppRunner.h"

namespace {

// Both tests hand argument strings to apptest::RunApp and judge only the exit status and the
// output. The first wants the usage text for any mistake, the second the wording particular to
// each one, so a message changed in the program has to be changed in the table too. RefusedLine
// pairs an argument string with a fragment its output must contain.
struct RefusedLine {
    const char* arguments;
    const char* message;
};

TEST(CommandLineTest, BadArgumentsPrintTheUsageAndExitWithTwo) {
    for (const char* arguments : {"--frames", "--frames minus", "--bogus", "play --input x.json", "save", "save erase",
                                  "save inspect a b", "--trace", "--trace everything", "--frame-stats --frames 1"}) {
        apptest::RunResult run = apptest::RunApp(arguments);
        // RunApp reports -1 when the process did not exit normally, so a crash fails here too.
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << arguments;
    }
    // Asking for help is no mistake: status 0, not 2.
    EXPECT_EQ(apptest::RunApp("--help").status, 0);
}

TEST(CommandLineTest, EachBadLineIsRefusedWithWhatIsWrong) {
    // The strings pass through a shell, so '' in the --scene row reaches the program as an empty
    // argument, not as two quote characters.
    const std::vector<RefusedLine> cases = {
        {"play --frames", "tapquest: --frames needs a value"},
        {"play --frames x", "--frames needs a whole number of 0 or more, got 'x'"},
        {"play --frames -1", "--frames needs a whole number of 0 or more, got '-1'"},
        {"play --scene ''", "--scene needs a value"},
        {"play --wobble", "unknown argument --wobble"},
        {"play --headless --trace bus,noise", "--trace takes commands, bus, sounds and events separated by commas, got 'bus,noise'"},
        {"play --headless --trace bus,", "--trace takes commands, bus, sounds and events"},
        {"play --headless --dump-state d.json --dump-at 5,0", "--dump-at needs frame numbers of 1 or more separated by commas, got '5,0'"},
        {"play --headless --dump-at 5", "--dump-at needs --dump-state FILE"},
        {"play --ads-outcome maybe", "--ads-outcome needs finished, skipped or failed, got 'maybe'"},
        {"play --ads-ready-delay 4000", "--ads-ready-delay needs a number of seconds of 0 or more, got '4000'"},
        {"play --input script.json", "--input goes with --headless or --screenshot"},
        {"play --headless --record r.json", "--record records a window session; it does not go with --headless"},
        {"play --frame-stats", "--frame-stats goes with --headless"},
        {"play --headless --screenshot s.png", "--screenshot and --headless do not go together"},
        {"save", "save needs one of inspect, check, write"},
        {"save erase", "unknown save command 'erase'"},
        {"save check a.dat b.dat", "save check takes at most one FILE"},
        {"check --fast", "unknown option --fast for check"},
    };
    for (const RefusedLine& c : cases) {
        const apptest::RunResult run = apptest::RunApp(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        // Searches for a fragment, so text around it, such as the "tapquest: " prefix spelled out
        // in the first row alone, may differ.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

}  // namespace
