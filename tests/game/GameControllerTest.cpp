// The game controller: one for the whole run, saving on level exits, continue
// and new game, the scene-change replay and the advertisement upgrade.
#include "game/GameController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/object/Scene.h"
#include "game/EventObject.h"
#include "game/EventsManager.h"
#include "game/GameSaveManager.h"
#include "game/Inventory.h"
#include "tests/game/GameTestSupport.h"
#include "utils/VeskSceneTransitionHelper.h"

// Sits beside a level's event object. When created it records what the
// controller holds (continue must have it in place before the new scene
// starts) and, as a pickable does, listens to the event's replay.
class ControllerProbe : public engine::Component {
public:
    TQ_REFLECT(ControllerProbe)
    struct Seen {
        int startPoint = 0;
        std::vector<std::string> events;
        std::vector<std::string> items;
    };
    static inline std::vector<Seen> seen;
    // The active scene at each replay of the event.
    static inline std::vector<std::string> replays;

protected:
    void OnCreated() override {
        if (EventObject* event = Object().FindComponent<EventObject>())
            event->onLoadOccurred.AddListener([this] { replays.push_back(GetEngine().ActiveScene().Name()); });
        GameController* controller = GameController::Instance.Get();
        if (!controller) return;
        seen.push_back({controller->overridePlayerPosition, GameController::EventsManager->GetSaveData(),
                        GameController::Inventory->GetSaveData()});
    }
};

TQ_REGISTER_COMPONENT(ControllerProbe, engine::Component) {}

namespace {

using SaveData = GameSaveManager::GameSaveData;
using VeskUtils::VeskTime;

constexpr const char* kLevelWithProbe = R"([{"name": "Door", "components": [
    {"type": "EventObject", "eventID": "door_opened"}, {"type": "ControllerProbe"}]}])";

class GameControllerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ControllerProbe::seen.clear();
        ControllerProbe::replays.clear();
        WriteProject(kLevelWithProbe, kLevelWithProbe);
        folder.Write("items/Key.json", "{}");
        folder.Write("items/Lamp.json", "{}");
        engine = std::make_unique<engine::Engine>(folder.Config());
        ASSERT_TRUE(engine->LoadProject());
        ASSERT_TRUE(engine->LoadScene("MenuScene"));
        controller = GameController::Instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override {
        engine.reset();
        GameTest::TearDown();
    }

    SaveData ReadSave() const {
        auto read = GameSaveManager::ReadFile(folder.SaveFile());
        EXPECT_TRUE(read) << read.Message();
        return read ? *read : SaveData{};
    }
    void WriteSave(const SaveData& data) const { ASSERT_TRUE(GameSaveManager::WriteFile(folder.SaveFile(), data)); }

    std::unique_ptr<engine::Engine> engine;
    GameController* controller = nullptr;
    engine::LogCapture log;
};

TEST_F(GameControllerTest, MenuControllerTakesItsObjectsPartsAndSurvivesLoads) {
    EXPECT_EQ(GameController::GameSaveManager.Get(), controller->Object().FindComponent<GameSaveManager>());
    EXPECT_EQ(GameController::Inventory.Get(), controller->Object().FindComponent<Inventory>());
    ASSERT_NE(GameController::EventsManager, nullptr);

    ASSERT_TRUE(engine->LoadScene("Level_1_1"));
    engine->RunFrame(1.0f / 60);
    EXPECT_EQ(GameController::Instance.Get(), controller);
    EXPECT_TRUE(controller->Object().GetScene()->IsKept());
}

// The controller's object leaves the menu scene while the scene starts: the
// menu's next object (its buttons, in the game) must still start.
TEST_F(GameControllerTest, MenuObjectsAfterTheControllerStillStart) {
    engine::SceneObject* title = engine->FindObject("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->ActiveInHierarchy());
}

TEST_F(GameControllerTest, SecondControllerFromAReloadedMenuRemovesItsOwnObject) {
    controller->overridePlayerPosition = 4;
    GameController::EventsManager->SetEventOccured("door_opened");
    GameController::Inventory->AddItem("Key");
    Inventory* firstInventory = GameController::Inventory.Get();
    // The menu this time also has an event object, to count the replays of
    // the menu's own entry.
    folder.Write("scenes/MenuScene.json", R"({"objects": [
        {"name": "GameController", "components": [
            {"type": "GameController"}, {"type": "GameSaveManager"}, {"type": "Inventory"}]},
        {"name": "Door", "components": [
            {"type": "EventObject", "eventID": "door_opened"}, {"type": "ControllerProbe"}]}]})");

    ASSERT_TRUE(engine->LoadScene("MenuScene"));
    EXPECT_EQ(ControllerProbe::replays, std::vector<std::string>{"MenuScene"});
    engine->RunFrame(1.0f / 60);

    EXPECT_EQ(GameController::Instance.Get(), controller);
    EXPECT_EQ(engine->FindAllInScenes<GameController>().size(), 1u);
    EXPECT_EQ(engine->FindAllInScenes<Inventory>().size(), 1u);
    EXPECT_EQ(GameController::Inventory.Get(), firstInventory);
    EXPECT_EQ(controller->overridePlayerPosition, 4);
    EXPECT_EQ(GameController::EventsManager->GetSaveData(), std::vector<std::string>{"door_opened"});
    EXPECT_EQ(GameController::Inventory->GetSaveData(), std::vector<std::string>{"Key"});

    ASSERT_TRUE(engine->LoadScene("Level_1_1"));
    EXPECT_EQ(ControllerProbe::replays, (std::vector<std::string>{"MenuScene", "Level_1_1"}));
}

// New game, then the first level's exit with start point 2: the file holds
// the exit's target, its start point and what was collected, at once.
TEST_F(GameControllerTest, LevelExitSavesTheTargetAtOnce) {
    WriteSave(SaveData{{"old_event"}, {"Lamp"}, std::string("Level_1_2"), 1, 0});
    controller->ClearSave();
    controller->LoadScene("Level_1_1", 0);
    RunUntilScene(*engine, "Level_1_1");
    GameController::EventsManager->SetEventOccured("door_opened");
    GameController::Inventory->AddItem("Key");

    controller->LoadScene("Level_1_2", 2);

    EXPECT_EQ(engine->ActiveScene().Name(), "Level_1_1");
    EXPECT_EQ(ReadSave(), (SaveData{{"door_opened"}, {"Key"}, std::string("Level_1_2"), 2, 0}));
    EXPECT_EQ(controller->overridePlayerPosition, 2);
    RunUntilScene(*engine, "Level_1_2");
}

TEST_F(GameControllerTest, ExitToAnUnknownSceneKeepsThePlayerAndTheSave) {
    const SaveData saved{{"door_opened"}, {"Key"}, std::string("Level_1_1"), 1, 0};
    WriteSave(saved);
    transitiontest::SceneChanges changes(*engine);

    controller->LoadScene("Level_9_9", 2);

    EXPECT_TRUE(changes.AfterFrames().empty());
    EXPECT_EQ(controller->overridePlayerPosition, 0);
    EXPECT_EQ(ReadSave(), saved);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// The transition helper refuses a change while one runs: the second exit
// then changes nothing, neither the start point nor the save.
TEST_F(GameControllerTest, ASecondExitDuringASceneChangeChangesNothing) {
    folder.Write("templates/VeskSceneTransitionHelper.json", R"({"name": "VeskSceneTransitionHelper",
        "components": [{"type": "VeskSceneTransitionHelper", "maskFadeInTime": 0.5, "maskFadeOutTime": 0.5}]})");
    ASSERT_TRUE(VeskUtils::VeskSceneTransitionHelper::Instance());
    GameController::EventsManager->SetEventOccured("door_opened");

    controller->LoadScene("Level_1_2", 2);
    controller->LoadScene("Level_1_1", 5);

    EXPECT_EQ(controller->overridePlayerPosition, 2);
    EXPECT_EQ(ReadSave(), (SaveData{{"door_opened"}, {}, std::string("Level_1_2"), 2, 0}));
    RunUntilScene(*engine, "Level_1_2");
    ASSERT_EQ(ControllerProbe::seen.size(), 1u);
    EXPECT_EQ(ControllerProbe::seen[0].startPoint, 2);
}

// The first change makes the helper from its template; the next scene is
// activated behind its mask.
TEST_F(GameControllerTest, SceneChangesGoBehindTheTransitionHelpersMask) {
    ASSERT_TRUE(engine->FindAllInScenes<VeskUtils::VeskSceneTransitionHelper>(true).empty());

    controller->LoadScene("Level_1_2", 1);

    const auto helpers = engine->FindAllInScenes<VeskUtils::VeskSceneTransitionHelper>(true);
    ASSERT_EQ(helpers.size(), 1u);
    VeskUtils::VeskSceneTransitionHelper* helper = helpers[0];
    EXPECT_TRUE(helper->IsInTransition());
    ASSERT_TRUE(helper->maskUI);
    EXPECT_TRUE(helper->maskUI->Object().ActiveInHierarchy()) << "the mask covers the menu";
    RunUntilScene(*engine, "Level_1_2");
    EXPECT_FALSE(helper->IsInTransition());
    EXPECT_EQ(VeskUtils::VeskSceneTransitionHelper::Instance().Get(), helper);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// A project without the helper's template still changes scene, without a
// fade, after an error line that names the template.
TEST_F(GameControllerTest, WithoutTheHelpersTemplateTheSceneChangesWithoutAFade) {
    std::filesystem::remove(folder.root / "data" / "templates" / "VeskSceneTransitionHelper.json");

    controller->LoadScene("Level_1_2", 1);

    RunUntilScene(*engine, "Level_1_2");
    EXPECT_EQ(ReadSave().sceneName, std::optional<std::string>("Level_1_2"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("VeskSceneTransitionHelper"));
}

TEST_F(GameControllerTest, SaveWithoutANameSavesTheActiveScene) {
    ASSERT_TRUE(engine->LoadScene("Level_1_1"));
    controller->overridePlayerPosition = 1;
    controller->SaveGame();
    EXPECT_EQ(ReadSave().sceneName, std::optional<std::string>("Level_1_1"));
    EXPECT_EQ(ReadSave().startPointIndex, 1);
}

TEST_F(GameControllerTest, ContinueRestoresEverythingBeforeTheSavedSceneStarts) {
    WriteSave(SaveData{{"door_opened", "lever_pulled"}, {"Lamp", "Key"}, std::string("Level_1_2"), 3, 0});

    controller->LoadGame();
    RunUntilScene(*engine, "Level_1_2");

    ASSERT_EQ(ControllerProbe::seen.size(), 1u);
    EXPECT_EQ(ControllerProbe::seen[0].startPoint, 3);
    EXPECT_EQ(ControllerProbe::seen[0].events, (std::vector<std::string>{"door_opened", "lever_pulled"}));
    EXPECT_EQ(ControllerProbe::seen[0].items, (std::vector<std::string>{"Lamp", "Key"}));
    EXPECT_EQ(ControllerProbe::replays, std::vector<std::string>{"Level_1_2"});
    EXPECT_EQ(log.Lines().size(), 0u);
}

// The save's scene name is outside input: only a scene of the game is
// loaded; otherwise continue starts the first level at its first start point.
TEST_F(GameControllerTest, ContinueWithoutAKnownSceneStartsTheFirstLevel) {
    struct Case {
        const char* name;
        std::optional<std::string> sceneName;
        bool logsError;
    };
    const Case cases[] = {
        {"cleared save", std::nullopt, false},
        {"unknown scene", std::string("Level_9_9"), true},
        {"path", std::string("../scenes/Level_1_2"), true},
        {"empty", std::string(""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSave(SaveData{{"door_opened"}, {"Key"}, c.sceneName, 2, 0});
        transitiontest::SceneChanges changes(*engine);
        log.Clear();

        controller->LoadGame();

        EXPECT_EQ(changes.AfterFrames(), std::vector<std::string>{"Level_1_1"});
        EXPECT_EQ(controller->overridePlayerPosition, 0);
        EXPECT_EQ(GameController::EventsManager->GetSaveData(), std::vector<std::string>{"door_opened"});
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.logsError ? 1 : 0);
    }
}

TEST_F(GameControllerTest, ContinueWithAnUnreadableSaveStartsEmpty) {
    std::ofstream(folder.SaveFile()) << "not a save";
    GameController::EventsManager->SetEventOccured("stale");
    transitiontest::SceneChanges changes(*engine);

    controller->LoadGame();

    EXPECT_EQ(changes.AfterFrames(), std::vector<std::string>{"Level_1_1"});
    EXPECT_TRUE(GameController::EventsManager->GetSaveData().empty());
    EXPECT_TRUE(log.Contains("Can not deserialize the saved data"));
}

// Continue in the same run: the saved items join the ones still carried;
// items are keyed by name, so the set is the same.
TEST_F(GameControllerTest, ContinueInTheSameRunKeepsOneEntryPerItem) {
    GameController::Inventory->AddItem("Key");
    GameController::Inventory->AddItem("Lamp");
    controller->SaveGame("Level_1_1");

    controller->LoadGame();

    EXPECT_EQ(GameController::Inventory->GetSaveData(), (std::vector<std::string>{"Key", "Lamp"}));
}

TEST_F(GameControllerTest, NewGameEmptiesTheFileAndTheProgress) {
    WriteSave(SaveData{{"door_opened"}, {"Key"}, std::string("Level_1_2"), 2, 0});
    controller->LoadGame();
    ASSERT_EQ(GameController::Inventory->GetSaveData(), std::vector<std::string>{"Key"});

    controller->ClearSave();

    EXPECT_EQ(ReadSave(), SaveData{});
    EXPECT_TRUE(GameController::EventsManager->GetSaveData().empty());
    EXPECT_EQ(controller->overridePlayerPosition, 0);
    EXPECT_TRUE(GameController::Inventory->Items().empty());
    EXPECT_TRUE(GameController::GameSaveManager->CheckValidSave());
}

TEST_F(GameControllerTest, ReplaysOnEverySceneChangeWhileEnabled) {
    ASSERT_TRUE(engine->LoadScene("Level_1_1"));
    EXPECT_TRUE(ControllerProbe::replays.empty());  // nothing has occurred yet
    GameController::EventsManager->SetEventOccured("door_opened");

    ASSERT_TRUE(engine->LoadScene("Level_1_2"));
    ASSERT_TRUE(engine->LoadScene("Level_1_1"));
    controller->SetEnabled(false);
    ASSERT_TRUE(engine->LoadScene("Level_1_2"));
    controller->SetEnabled(true);
    ASSERT_TRUE(engine->LoadScene("Level_1_1"));

    EXPECT_EQ(ControllerProbe::replays, (std::vector<std::string>{"Level_1_2", "Level_1_1", "Level_1_1"}));
}

// Truncated seconds: watched at 1000.9 s, the upgrade is gone at 1100.0 s
// (100 whole seconds by truncation although 99.1 s passed).
TEST_F(GameControllerTest, AdsUpgradeCountsTruncatedSeconds) {
    const std::int64_t second = VeskTime::SecToTicksConst;
    const std::int64_t watched = 63'900'000'000 * second + 1000 * second + 9 * second / 10;
    EXPECT_FALSE(controller->HasAdsUpgrade());  // none in this run yet

    gametest::ClockTicks() = watched;
    controller->SetAdsWatchedAndGiveUpgrade();
    EXPECT_EQ(controller->lastAdsWatchTime, watched);

    struct Case {
        std::int64_t now;
        bool active;
        std::int64_t left;
    };
    const std::int64_t base = 63'900'000'000 * second;
    const Case cases[] = {
        {watched, true, 100},
        {base + 1001 * second, true, 99},
        {base + 1099 * second + second - 1, true, 1},
        {base + 1100 * second, false, 0},
        {base + 1200 * second, false, -100},
        // The device clock set back: still active, more than the interval left.
        {base + 900 * second, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now - watched);
        gametest::ClockTicks() = c.now;
        EXPECT_EQ(controller->HasAdsUpgrade(), c.active);
        EXPECT_EQ(controller->SecToUpgradeExpire(), c.left);
    }
}

TEST_F(GameControllerTest, AdsUpgradeFollowsAReplacedProvider) {
    struct FixedProvider : VeskUtils::ITimeProvider {
        VeskUtils::UtcDateTime UTCNow() override { return VeskTime::FromTicks(ticks); }
        engine::Task<> RequestUpdateTime() override { co_return; }
        std::int64_t ticks = 0;
    };
    auto provider = std::make_shared<FixedProvider>();
    provider->ticks = 5'000 * VeskTime::SecToTicksConst;
    VeskTime::SetProvider(provider);
    controller->adsWatchIntervaleSec = 10;
    controller->SetAdsWatchedAndGiveUpgrade();

    provider->ticks += 9 * VeskTime::SecToTicksConst;
    EXPECT_TRUE(controller->HasAdsUpgrade());
    provider->ticks += VeskTime::SecToTicksConst;
    EXPECT_FALSE(controller->HasAdsUpgrade());
}

}  // namespace
