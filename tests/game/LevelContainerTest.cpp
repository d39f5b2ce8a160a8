// Entering a level: the player at the controller's start point (clamped to
// the list, or the controller's position for -1), the entry's start event,
// the level's music; and the level number's announcements.
#include "game/LevelContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/content/Asset.h"
#include "engine/base/Log.h"
#include "engine/audio/AudioSource.h"
#include "game/GameController.h"
#include "game/Messenger.h"
#include "tests/player/PlayerTestSupport.h"
#include "utils/GameMusicController.h"

using VeskUtils::GameMusicController;

namespace {

// Three start points, each logging its name when used; music "Theme".
constexpr const char* kLevel = R"({"name": "Level", "components": [{"type": "LevelContainer",
    "levelRange": [-10, -5, 20, 10], "stageNumber": 0, "backgroundAudio": "Theme",
    "startPositoins": [
      {"position": "Level/Start0", "onStartEvent": [{"target": "Level", "component": "SceneObject", "operation": "Log", "argument": "start 0"}]},
      {"position": "Level/Start1", "onStartEvent": [{"target": "Level", "component": "SceneObject", "operation": "Log", "argument": "start 1"}]},
      {"position": "Level/Start2", "onStartEvent": [{"target": "Level", "component": "SceneObject", "operation": "Log", "argument": "start 2"}]}
    ]}],
  "children": [{"name": "Start0", "position": [-8, -3, 5]}, {"name": "Start1", "position": [0, 4, 5]},
               {"name": "Start2", "position": [8, 2, 5]}]})";

// Enters a level through chosen start points and checks where the player lands, which start event
// ran and which music is set. StartLevel makes the first entry; Enter then sets the controller's
// index, loads the scene again and runs one frame, in which the placement happens. Start events
// are observed through the captured log, and music through the music controller's audio source.
// The remaining cases cover the level number's announcements and how the level range is read and
// written back.
class LevelContainerTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        withController = true;
        // Registered under the name that the levels give as backgroundAudio.
        engine.Service<engine::AssetLibrary>().Add<engine::AudioClip>("Theme", std::make_shared<engine::AudioClip>());
        folder.Write("audio/Mixer.json", R"({"groups": [{"name": "Music"}]})");
    }

    // Enters the level again through start point `index`.
    void Enter(int index) {
        // Set before the load and used in the frame after it, so the index has to outlast the
        // scene change.
        GameController::Instance->overridePlayerPosition = index;
        ASSERT_TRUE(engine.LoadScene("Walk"));
        // The load brings a new player, so the pointer is fetched again before anything reads a
        // position through it.
        player = PlayerCharacter::Instance.Get();
        // Cleared after the load but before the frame, so the only start lines left are those of
        // this entry and not of an earlier one.
        log.Clear();
        engine.RunFrame(playertest::kFrame);
    }
    std::vector<std::string> StartEvents() const {
        std::vector<std::string> seen;
        // Only lines that begin with "start " count; rfind with position 0 tests the beginning of
        // the line and nothing further on.
        for (const engine::LogLine& line : log.Lines())
            if (line.text.rfind("start ", 0) == 0) seen.push_back(line.text);
        return seen;
    }

    // The music controller's source: "<clip>" or "<clip> loop"; "" for none.
    std::string Music() {
        engine::AudioSource* source = MusicSource();
        // A missing controller, a missing source and a source without a clip all give "", so this
        // text alone cannot tell them apart.
        if (!source || !source->clip) return "";
        return source->clip->name + (source->loop ? " loop" : "");
    }
    engine::AudioSource* MusicSource() {
        GameMusicController* music = GameMusicController::Instance().Get();
        return music ? music->backgroundMusicAudioSource.Get() : nullptr;
    }

    engine::LogCapture log;
};

TEST_F(LevelContainerTest, PlacesThePlayerAtTheChosenStartPointAndRunsItsEvent) {
    StartLevel(kLevel);
    EXPECT_EQ(LevelContainer::Instance.Get(), engine.FindObject("Level")->FindComponent<LevelContainer>());
    struct Case {
        int index;
        engine::Vector2 at;
        const char* event;
    };
    // With three start points, index 5 is clamped to 2 and -3 to 0. Index -1 is left out because
    // it selects the controller's position instead.
    const Case cases[] = {
        {0, {-8, -3}, "start 0"},
        {1, {0, 4}, "start 1"},
        {2, {8, 2}, "start 2"},
        {5, {8, 2}, "start 2"},    // past the end: the last
        {-3, {-8, -3}, "start 0"}, // below -1: the first
    };
    for (const Case& c : cases) {
        Enter(c.index);
        // The start points lie at z 5 but the player is expected at z 2: only x and y are taken
        // from the start point.
        EXPECT_EQ(PlayerPosition(), (engine::Vector3{c.at.x, c.at.y, 2})) << "index " << c.index;
        EXPECT_EQ(Agent().NextPosition(), c.at) << "index " << c.index;  // warped too
        EXPECT_EQ(StartEvents(), (std::vector<std::string>{c.event})) << "index " << c.index;
    }
}

TEST_F(LevelContainerTest, TheStartEventSeesThePlayerAlreadyInPlace) {
    // A value no start point has; if it is still there at the end, the listener never ran.
    engine::Vector3 seen{99, 99, 99};
    // The listener has to be added once the level exists but before the frame that enters it,
    // because the event fires during that entry.
    beforeFirstFrame = [&] {
        LevelContainer* level = LevelContainer::Instance.Get();
        level->startPositoins[1].onStartEvent.AddListener([&] { seen = PlayerPosition(); });
        GameController::Instance->overridePlayerPosition = 1;
    };
    StartLevel(kLevel);
    EXPECT_EQ(seen, (engine::Vector3{0, 4, 2}));
}

TEST_F(LevelContainerTest, MinusOnePlacesThePlayerAtTheControllersPositionWithoutAnEvent) {
    StartLevel(kLevel);
    // Neither a start point nor the player's own place in the scene, (-4, 0), so landing here can
    // only come from the controller.
    GameController::Instance->playerPosition = {3, -1};
    Enter(-1);
    EXPECT_EQ(PlayerPosition(), (engine::Vector3{3, -1, 2}));
    EXPECT_EQ(Agent().NextPosition(), (engine::Vector2{-4, 0}));  // not warped
    EXPECT_TRUE(StartEvents().empty());
}

TEST_F(LevelContainerTest, ALevelWithoutStartPointsLeavesThePlayerAndStillStartsTheMusic) {
    StartLevel(R"({"name": "Level", "components": [{"type": "LevelContainer", "backgroundAudio": "Theme"}]})");
    EXPECT_EQ(PlayerPosition(), (engine::Vector3{-4, 0, 2}));
    EXPECT_EQ(Music(), "Theme loop");
}

TEST_F(LevelContainerTest, AsksTheMusicControllerForTheMusicOnEveryEntry) {
    StartLevel(kLevel);
    EXPECT_EQ(Music(), "Theme loop");
    // Whether the same clip restarts is the music controller's decision: it
    // is asked each time, seen here once something else has cleared the clip.
    MusicSource()->Stop();
    // Without this, Music() would read "Theme loop" whether or not the second entry had asked for
    // anything.
    MusicSource()->clip = nullptr;
    Enter(0);
    EXPECT_EQ(Music(), "Theme loop");
}

TEST_F(LevelContainerTest, ALevelWithoutMusicAsksForNone) {
    StartLevel(R"({"name": "Level", "components": [{"type": "LevelContainer"}]})");
    // Music() would also be empty for a controller without a clip, so the case looks for the
    // component itself.
    EXPECT_TRUE(engine.FindAllInScenes<GameMusicController>(true).empty()) << "no music controller is made";
}

TEST_F(LevelContainerTest, SettingTheLevelNumberAnnouncesItAlsoWhenUnchanged) {
    StartLevel(kLevel);
    std::vector<int> announced;
    Messenger::LevelChapterChanged.Subscribe([&](const int& level) { announced.push_back(level); },
                                             player->Object().SelfRef());
    // The same number twice gives two announcements, so listeners cannot take a message to mean
    // that the level changed.
    LevelContainer::CurrentLevel(4);
    LevelContainer::CurrentLevel(4);
    EXPECT_EQ(LevelContainer::CurrentLevel(), 4);
    EXPECT_EQ(announced, (std::vector<int>{4, 4}));
    // The number is static and outlives this case, so it is put back to 0. This comes after the
    // comparison, so its own announcement is not counted.
    LevelContainer::CurrentLevel(0);
}

TEST_F(LevelContainerTest, TheLevelRangeIsReadAsXYWidthHeight) {
    StartLevel(kLevel);
    EXPECT_EQ(LevelContainer::Instance->levelRange, (engine::Rect{-10, -5, 20, 10}));
    const engine::TypeInfo* type = engine::TypeRegistry::Find<LevelContainer>();
    const engine::FieldInfo* field = type->FindField("levelRange");
    ASSERT_NE(field, nullptr);
    // Writing the field gives the same four numbers in the order they were read: x -10, y -5,
    // width 20, height 10.
    EXPECT_EQ(field->write(static_cast<engine::Component*>(LevelContainer::Instance.Get())),
              engine::Json::array({-10, -5, 20, 10}));
}

}  // namespace
