// The workshop level played by the real executable from an input script, by
// taps alone: a crate put on the rollers rides them; the wire carried to the
// gap lights the lamp, which opens the
// gate; the lever starts the belt; three gears taken from the tray to the
// bin open the exit; the lever stops the belt; the exit leads back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/engine/object/ObjectTestSupport.h"

namespace {

// Plays one input script through the level and checks the outcome from two records: the log, which
// tells when something happened, and state dumps, which tell how things stood at chosen frames.
// SetUp repeats the whole run for each test, so no test depends on another. FrameOf turns a log
// message into a frame number, while DumpAt loads a snapshot in which Object and Component look
// things up. A frame passed to DumpAt must be in the --dump-at list in SetUp, and retiming the
// script means revisiting the frames used in the tests.
class Level21RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dump = folder.root / "dump.json";
        apptest::RunResult run = apptest::RunApp(
            "play --headless --scene Level_2_1 --frames 4300 --save-dir '" + (folder.root / "save").string() +
            "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_2_1_power_and_factory.json' --dump-state '" +
            dump.string() + "' --dump-at 330,400,800,1000,2200,3390,3800");
        // A fatal failure in SetUp makes googletest skip the test body, so no test reads the dumps
        // of a failed run.
        ASSERT_EQ(run.status, 0) << run.output;
        output = run.output;
    }
    nlohmann::json DumpAt(const std::string& frame) const {
        std::ifstream in(folder.root / ("dump." + frame + ".json"));
        // With exceptions off, a missing or malformed file gives a discarded value instead of a
        // throw, which the tests can check with is_discarded.
        return nlohmann::json::parse(in, nullptr, false);
    }
    static nlohmann::json Object(const nlohmann::json& dump, const std::string& path) {
        for (const auto& scene : dump["scenes"])
            for (const auto& object : scene["objects"])
                if (object["path"] == path) return object;
        // An unknown path gives null. A field read from it is null too, which equals neither true
        // nor false, so a comparison with either one fails.
        return {};
    }
    static nlohmann::json Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
        const nlohmann::json object = Object(dump, path);
        for (const auto& component : object["components"])
            if (component["type"] == type) return component;
        // Null here as well when the object lacks the component. An unknown path does not get this
        // far: indexing the constant null object above throws.
        return {};
    }
    // The frame of a log line, or -1.
    long long FrameOf(const std::string& line) const {
        // The prefix ties the match to the start of a message, but its end stays open, so a longer
        // message matches too. The first occurrence is the one reported.
        const std::size_t at = output.find(" info: " + line);
        if (at == std::string::npos) return -1;
        // The nearest "frame " before the match belongs to the same line, and the number starts 6
        // characters after it. For "frame 812 info: Lamp: lit", at is 9 and start is 0, so 3
        // characters are taken from position 6: 812.
        const std::size_t start = output.rfind("frame ", at);
        return std::stoll(output.substr(start + 6, at - start - 6));
    }

    objecttest::TempDataFolder folder;
    std::filesystem::path dump;
    std::string output;
};

TEST_F(Level21RunTest, TheWireLightsTheLampAndTheLampOpensTheGate) {
    nlohmann::json before = DumpAt("800");
    ASSERT_FALSE(before.is_discarded());
    EXPECT_EQ(Component(before, "Lamp", "ElectricConductor")["properties"]["IsOn"], false);
    EXPECT_EQ(Object(before, "Navigation/Gate")["activeSelf"], true);

    const long long laid = FrameOf("WireSocket: wire laid");
    // Being above 0 also rules out the -1 of a missing line, on which the bounds below would make
    // no sense.
    ASSERT_GT(laid, 0) << output;
    // The contacts begin in the next physics step; the lamp reports in the frame after.
    const long long lit = FrameOf("Lamp: lit");
    EXPECT_GE(lit, laid);
    EXPECT_LE(lit, laid + 2);
    // The gate has to answer in the very frame in which the lamp reports, not a frame later.
    EXPECT_EQ(FrameOf("Gate: opened"), lit);
    // Here -1 is the wanted result: the lamp never went out during the run.
    EXPECT_EQ(FrameOf("Lamp: went out"), -1);

    nlohmann::json after = DumpAt("1000");
    EXPECT_EQ(Component(after, "Lamp", "ElectricConductor")["properties"]["IsOn"], true);
    EXPECT_EQ(Component(after, "WireSocket/Slot/Wire/Core", "ElectricConductor")["properties"]["NeighborCount"], 2);
    EXPECT_EQ(Object(after, "Navigation/Gate")["activeSelf"], false);
    EXPECT_EQ(Object(after, "Lamp/Light")["activeSelf"], true);
}

TEST_F(Level21RunTest, ThreeGearsMadeAndStoredOpenTheExit) {
    EXPECT_GT(FrameOf("Lever: belt started"), FrameOf("Gate: opened"));
    // Ore to gear: delivered to the tray, taken from it, stored in the bin.
    std::size_t stored = 0;
    // Searching again from one character past the last match finds the next line instead of the
    // same one.
    for (std::size_t at = output.find("GearBin: gear stored"); at != std::string::npos;
         at = output.find("GearBin: gear stored", at + 1))
        ++stored;
    EXPECT_EQ(stored, 3u);
    // FrameOf gives first occurrences, so these two checks follow the first gear only; the count
    // above covers all three.
    EXPECT_LT(FrameOf("Tray: gear delivered"), FrameOf("Gear: picked"));
    EXPECT_EQ(FrameOf("Gear: picked"), FrameOf("Tray: gear taken"));

    // This snapshot lies after the third gear and before the lever stops the belt, so the exit is
    // open while the belt is still enabled.
    nlohmann::json opened = DumpAt("3390");
    EXPECT_EQ(Component(opened, "GearCounter", "CountedTrigger")["properties"]["Triggered"], true);
    EXPECT_EQ(Component(opened, "GearCounter", "CountedTrigger")["fields"]["currentTriggerNum"], 3);
    EXPECT_EQ(Component(opened, "EastExit", "InteractableWithRequiredPosition")["properties"]["Interactable"], true);
    EXPECT_EQ(Component(opened, "Belt", "Conveyer")["enabled"], true);

    // The lever stops the belt again; the exit leads on to the orchard.
    EXPECT_GT(FrameOf("Lever: belt stopped"), FrameOf("GearCounter: three gears, the exit opens"));
    nlohmann::json stopped = DumpAt("3800");
    EXPECT_EQ(Component(stopped, "Belt", "Conveyer")["enabled"], false);
    // The dump without a frame in its name holds the state at the end of the run, when the hero is
    // already in the next level.
    std::ifstream in(dump);
    nlohmann::json last = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(last["activeScene"], "Level_2_2");
    EXPECT_GT(FrameOf("Level_2_2: entered from the west"), 0);
}

TEST_F(Level21RunTest, TheBinShowsHowManyGearsItHoldsAndTheShutExitSaysWhyUntilTheThird) {
    auto label = [this](const std::string& frame) {
        return Component(DumpAt(frame), "Labels/GearCount/Text", "Text")["fields"]["text"];
    };
    auto shut = [this](const std::string& frame) { return Object(DumpAt(frame), "EastExit/Shut")["activeSelf"]; };
    // These bounds place the first stored gear between the snapshots at 1000 and 2200, which is
    // why the label must read 0/3 in one and 1/3 in the other.
    ASSERT_GT(FrameOf("GearBin: gear stored"), 1000);
    ASSERT_LT(FrameOf("GearBin: gear stored"), 2200);
    EXPECT_EQ(label("1000"), "0/3");
    EXPECT_EQ(label("2200"), "1/3");
    EXPECT_EQ(label("3390"), "3/3");
    EXPECT_EQ(shut("2200"), true);
    EXPECT_EQ(shut("3390"), false) << "the open exit no longer answers with a line";

    // The walkthrough up to the first stored gear, then a tap on the shut
    // exit: the hero says why.
    std::ifstream walkthrough(TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_2_1_power_and_factory.json");
    nlohmann::json events = nlohmann::json::parse(walkthrough);
    nlohmann::json early = nlohmann::json::array();
    // Dropping the events from frame 2200 on leaves the bin with one gear, so the exit is still
    // shut when the added tap lands at 2210.
    for (const auto& event : events["events"])
        if (event["frame"].get<long long>() < 2200) early.push_back(event);
    early.push_back({{"frame", 2210}, {"type", "tap"}, {"world", {11.5, 1.75}}});
    const std::filesystem::path script = folder.root / "tap-shut-exit.json";
    std::ofstream(script) << nlohmann::json{{"events", early}}.dump();
    const std::filesystem::path shutDump = folder.root / "shut.json";
    // The second run has its own save folder, so it does not start from what the run in SetUp
    // saved. It ends 20 frames after the tap, while the line is still up.
    apptest::RunResult run = apptest::RunApp("play --headless --scene Level_2_1 --frames 2230 --save-dir '" +
                                             (folder.root / "save2").string() + "' --input '" + script.string() +
                                             "' --dump-state '" + shutDump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(shutDump);
    const nlohmann::json said = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(Component(said, "GameplayHUD/Speech", "SpeechBubble")["properties"]["Line"],
              "The door opens when the bin holds three gears.");
}

TEST_F(Level21RunTest, TheChapterMusicPlaysAndTheLineSoundsWhileTheLeverRunsIt) {
    // Reading the value as bool throws on null, so an object without an AudioSource fails the test
    // instead of passing as silent.
    auto playing = [](const nlohmann::json& state, const std::string& path) {
        return Component(state, path, "AudioSource")["properties"]["IsPlaying"].get<bool>();
    };
    nlohmann::json before = DumpAt("800");
    ASSERT_FALSE(before.is_discarded());
    // The music is found by its clip, whichever object carries it. Starting from false makes a
    // level without that clip fail.
    bool music = false;
    for (const auto& scene : before["scenes"])
        for (const auto& object : scene["objects"])
            for (const auto& component : object["components"])
                if (component["type"] == "AudioSource" && component["fields"]["clip"] == "music_chapter2")
                    music = component["properties"]["IsPlaying"].get<bool>();
    EXPECT_TRUE(music);
    EXPECT_FALSE(playing(before, "Belt"));
    EXPECT_FALSE(playing(before, "Machine"));

    nlohmann::json running = DumpAt("3390");
    EXPECT_TRUE(playing(running, "Belt"));
    EXPECT_TRUE(playing(running, "Machine"));

    nlohmann::json stopped = DumpAt("3800");
    EXPECT_FALSE(playing(stopped, "Belt"));
    EXPECT_FALSE(playing(stopped, "Machine"));
}

TEST_F(Level21RunTest, TheRollersPushTheCrateThePlayerPutsOnThem) {
    EXPECT_LT(FrameOf("Crate: picked"), FrameOf("RollerFeed: crate on the rollers"));
    // The snapshots are 70 frames apart, which at 60 frames a second is about 1.17 s. At 1 unit a
    // second the crate should move about 1.17 units, and 0.3 either way is allowed.
    nlohmann::json start = DumpAt("330");
    nlohmann::json later = DumpAt("400");
    EXPECT_EQ(Component(start, "Rollers", "PhysicsConveyer")["properties"]["BodyCount"], 1);
    // This path exists only while the crate hangs under the feed's slot, so the lookup also shows
    // that it was put down there.
    const double x0 = Object(start, "RollerFeed/Slot/Crate")["position"][0].get<double>();
    const double x1 = Object(later, "RollerFeed/Slot/Crate")["position"][0].get<double>();
    // Put down at x = -7, then carried east along the rollers at about 1 unit a second.
    EXPECT_GT(x0, -7.0);
    EXPECT_NEAR(x1 - x0, 70.0 / 60, 0.3);
    // The height must stay nearly constant: the crate rides along the rollers and does not drop
    // off them.
    EXPECT_NEAR(Object(later, "RollerFeed/Slot/Crate")["position"][1].get<double>(), 0.95, 0.05);
}

}  // namespace
