// The bundled cutscenes played by the real executable: the opening of
// Level_1_1 on the first play only, and the scripted moment of Level_1_2.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

// Play runs one scene headless with command tracing on, keeps the log in `output` and returns the
// parsed state dump; the tests check the two together. Find and ComponentOf return pointers into
// that dump, so it must stay in a variable for as long as they are used. The runs of one test
// share a save folder, which lets a second Play start from what the first one saved.
const nlohmann::json* Find(const nlohmann::json& dump, const std::string& path) {
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            if (object["path"] == path) return &object;
    return nullptr;
}

// Passes a null object on as null, so the result of Find can go straight in and one check
// afterwards covers both.
const nlohmann::json* ComponentOf(const nlohmann::json* object, const std::string& type) {
    if (!object) return nullptr;
    for (const auto& component : (*object)["components"])
        if (component["type"] == type) return &component;
    return nullptr;
}

class CutsceneRunTest : public ::testing::Test {
protected:
    nlohmann::json Play(const std::string& scene, long long frames, const std::string& script = "") {
        // Numbered per run (dump-1.json, dump-2.json), so a run that writes no dump cannot be
        // mistaken for one that left the previous file behind.
        std::filesystem::path dump = folder.root / ("dump-" + std::to_string(++runs) + ".json");
        std::string arguments = "play --headless --trace commands --scene " + scene + " --frames " +
                                std::to_string(frames) + " --save-dir '" + (folder.root / "save").string() +
                                "' --dump-state '" + dump.string() + "'";
        if (!script.empty()) arguments += " --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/" + script + "'";
        apptest::RunResult run = apptest::RunApp(arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        output = run.output;
        std::ifstream in(dump);
        // With exceptions off, a missing or broken dump comes back as a discarded value, which the
        // tests rule out before they look inside.
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The assertion leaves only this helper; the calling test goes on after a missing object.
    static void ExpectAt(const nlohmann::json* object, float x, float y, float tolerance = 1e-4f) {
        ASSERT_NE(object, nullptr);
        EXPECT_NEAR((*object)["position"][0].get<double>(), x, tolerance) << (*object)["path"];
        EXPECT_NEAR((*object)["position"][1].get<double>(), y, tolerance) << (*object)["path"];
    }
    // Also false when the player or its component is not in the dump.
    static bool Controllable(const nlohmann::json& dump) {
        const nlohmann::json* player = ComponentOf(Find(dump, "Player"), "PlayerCharacter");
        return player && (*player)["properties"]["Controllable"].get<bool>();
    }

    testsupport::TempDataFolder folder;
    // Log of the latest run only; each Play overwrites it, so check it before the next one.
    std::string output;
    int runs = 0;
};

TEST_F(CutsceneRunTest, TheOpeningWalksThePlayerInOnTheFirstPlayAndTapsDuringItAreIgnored) {
    // Frame 100 lies before frame 128, where the intro hands control back, so the player must
    // still be locked.
    nlohmann::json during = Play("Level_1_1", 100, "Level_1_1_tap_during_intro.json");
    ASSERT_FALSE(during.is_discarded());
    EXPECT_FALSE(Controllable(during));
    EXPECT_NE(output.find("Level_1_1: the intro begins"), std::string::npos) << output;

    // Played in full from a fresh folder again.
    std::filesystem::remove(folder.root / "save" / "preferences.json");
    // Without the removal above, the first run would count as the first play and the intro would
    // be skipped. 200 frames reach past its end.
    nlohmann::json after = Play("Level_1_1", 200, "Level_1_1_tap_during_intro.json");
    ASSERT_FALSE(after.is_discarded());
    ExpectAt(Find(after, "Player"), -9, -1);
    EXPECT_TRUE(Controllable(after));
    EXPECT_NE(output.find("frame 128 info: [commands] Intro step 7 CommandPlayerControllable starts at frame 128"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("frame 128 info: Level_1_1: the intro is over"), std::string::npos) << output;
    EXPECT_EQ(after["preferences"]["FirstTimePlay"], 0);
}

TEST_F(CutsceneRunTest, TheOpeningDoesNotPlayOnTheSecondEntry) {
    // Ten frames cut the intro off long before its end, so the second run shows that starting it
    // is enough to use up the first play.
    Play("Level_1_1", 10);
    EXPECT_NE(output.find("[commands] Intro step 0"), std::string::npos) << output;

    nlohmann::json second = Play("Level_1_1", 60);
    ASSERT_FALSE(second.is_discarded());
    EXPECT_EQ(output.find("[commands]"), std::string::npos) << output;
    // Where the player stands without the intro; the walk would have ended at -9, -1.
    ExpectAt(Find(second, "Player"), -12, 0);
    EXPECT_TRUE(Controllable(second));
}

TEST_F(CutsceneRunTest, TheScriptedMomentOfLevel12LeavesEveryObjectWhereItsCommandsPutIt) {
    nlohmann::json dump = Play("Level_1_2", 300);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_NE(output.find("Level_1_2: the scripted moment is over"), std::string::npos) << output;
    // Points 1 and 2, then back to 0 through the child sequence.
    ExpectAt(Find(dump, "Platform"), 6, -3);
    // Wider tolerance than for the platform: x may lie between 5.95 and 6.05.
    ExpectAt(Find(dump, "Boulder"), 6, 1, 0.05f);
    const nlohmann::json* boulder = ComponentOf(Find(dump, "Boulder"), "RigidBody2D");
    ASSERT_NE(boulder, nullptr);
    // At rest, not just passing the spot when the dump was taken.
    EXPECT_EQ((*boulder)["properties"]["Velocity"], nlohmann::json::array({0.0, 0.0}));
    const nlohmann::json* ghost = ComponentOf(Find(dump, "Ghost"), "SpriteRenderer");
    ASSERT_NE(ghost, nullptr);
    EXPECT_NEAR((*ghost)["properties"]["Alpha"].get<double>(), 0.2, 1e-4);
    ExpectAt(Find(dump, "Crate[1]"), 10, -3);  // the spawned one, after the level's own
    // Gone from the scene, not merely switched off, since inactive objects are listed in a dump as
    // well.
    EXPECT_EQ(Find(dump, "OldSign"), nullptr);
    const nlohmann::json* lamp = ComponentOf(Find(dump, "Lamp"), "Animator");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ((*lamp)["properties"]["CurrentState"], "On");
    // The gate opened a second after it was waited on; the moment went on the frame after.
    EXPECT_NE(output.find("frame 182 info: Level_1_2: the gate opens"), std::string::npos) << output;
    EXPECT_NE(output.find("frame 183 info: [commands] Moment step 9 WaitForCondition wait ended"), std::string::npos);
    const nlohmann::json* music = ComponentOf(Find(dump, "SingletonInstance"), "AudioSource");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ((*music)["fields"]["clip"], "music_menu");
    // Checked apart from the clip, which can be set on a source that is silent.
    EXPECT_TRUE((*music)["properties"]["IsPlaying"].get<bool>());
}

}  // namespace
