// Story events: the list of occurred IDs and their replay on the event
// objects of the loaded scenes.
#include "game/EventsManager.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/EventObject.h"
#include "game/GameController.h"
#include "game/OilTankEvent.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Tests the event list on its own and then its replay on objects in a running engine. The list
// keeps the order in which IDs first occurred: a repeated ID neither adds an entry nor moves the
// old one, and case matters. Loading a save replaces the list, and loading none empties it. In the
// replay tests, Add creates event objects that note when they are replayed, the test marks IDs as
// occurred, and InitializeEventsInScene then calls the matching objects.
TEST(EventsManagerTest, RecordsEachEventOnceInOrderOfOccurrence) {
    EventsManager events;
    events.SetEventOccured("door_opened");
    events.SetEventOccured("key_picked");
    events.SetEventOccured("door_opened");

    EXPECT_EQ(events.GetSaveData(), (std::vector<std::string>{"door_opened", "key_picked"}));
    EXPECT_TRUE(events.CheckEventOccured("key_picked"));
    EXPECT_FALSE(events.CheckEventOccured("Key_picked"));

    std::vector<std::string> saved = events.GetSaveData();
    saved.push_back("changed");
    EXPECT_FALSE(events.CheckEventOccured("changed"));

    events.LoadDataFromSave(std::vector<std::string>{"a", "b"});
    EXPECT_EQ(events.GetSaveData(), (std::vector<std::string>{"a", "b"}));
    events.LoadDataFromSave(std::nullopt);
    EXPECT_TRUE(events.GetSaveData().empty());
}

// The smallest scene for the replay: event objects in scene order, each
// writing its ID into one shared list when replayed.
class EventReplayTest : public ::testing::Test {
protected:
    // The engine gets its configuration from a call that first writes the project files. This
    // relies on the folder being declared before the engine and so already existing here.
    EventReplayTest() : engine(ProjectWithOneScene(folder)) {}
    // Static because it runs while the fixture is still being built; it may use only the folder it
    // is given.
    static engine::EngineConfig ProjectWithOneScene(const gametest::TempFolder& folder) {
        folder.Write("project.json", R"({"scenes": ["Other"]})");
        folder.Write("scenes/Other.json", R"({"objects": []})");
        return folder.Config();
    }
    EventObject& Add(const std::string& objectName, const std::string& eventID, const std::string& overrideID = {}) {
        EventObject& object = engine.CreateObject(objectName).AddComponent<EventObject>();
        object.eventID = eventID;
        object.overrideEventID = overrideID;
        // Notes the object's name and not its ID, so that two objects with the same ID can be told
        // apart. The name is captured by value because the listener runs long after Add has
        // returned.
        object.onLoadOccurred.AddListener([this, objectName] { replayed.push_back(objectName); });
        return object;
    }

    gametest::TempFolder folder;
    engine::Engine engine;
    // A list of its own, tied to no controller, so each test starts with no events.
    EventsManager events;
    std::vector<std::string> replayed;
    engine::LogCapture log;
};

TEST_F(EventReplayTest, ReplaysInOrderOfOccurrenceNotSceneOrder) {
    Add("First", "a");
    Add("Second", "b");
    Add("Untouched", "c");
    events.SetEventOccured("b");
    // No object has this ID. The replay passes over it without a log line, as an event may belong
    // to another scene.
    events.SetEventOccured("elsewhere");
    events.SetEventOccured("a");

    events.InitializeEventsInScene("Level_1_1");

    // The order b, a in the list decides, although First was created before Second.
    EXPECT_EQ(replayed, (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(EventReplayTest, DuplicateIDWarnsOnceAndTheLaterObjectWins) {
    Add("Earlier", "tank");
    Add("Later", "tank");
    events.SetEventOccured("tank");

    events.InitializeEventsInScene("Level_1_1");

    // Earlier is not replayed at all; the later object takes its place under the shared ID.
    EXPECT_EQ(replayed, (std::vector<std::string>{"Later"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    // Compared to the letter, including the odd wording and the missing space.
    EXPECT_EQ(log.Lines()[0].text, "even ID: tankalready exist!");
}

TEST_F(EventReplayTest, OverrideIDIsTheEventsID) {
    Add("Overridden", "base", "special");
    // The object's own eventID has occurred, but with an override set that ID no longer reaches
    // it.
    events.SetEventOccured("base");
    events.InitializeEventsInScene("");
    EXPECT_TRUE(replayed.empty());

    events.SetEventOccured("special");
    events.InitializeEventsInScene("");
    EXPECT_EQ(replayed, (std::vector<std::string>{"Overridden"}));
}

TEST_F(EventReplayTest, FindsSubclassesAndSkipsInactiveObjects) {
    // The replay has to find this one through its base class, EventObject.
    OilTankEvent& tank = engine.CreateObject("Tank").AddComponent<OilTankEvent>();
    tank.eventID = "tank_filled";
    tank.onLoadOccurred.AddListener([this] { replayed.push_back("Tank"); });
    // Its ID is marked as occurred below, so being inactive is the only reason it is not replayed.
    Add("Hidden", "hidden").Object().SetActive(false);
    events.SetEventOccured("tank_filled");
    events.SetEventOccured("hidden");

    events.InitializeEventsInScene("");

    EXPECT_EQ(replayed, (std::vector<std::string>{"Tank"}));
}

// A listener that changes the scene at once releases the other event
// objects while the replay still runs; the replay must not touch them.
TEST_F(EventReplayTest, ObjectsReleasedDuringTheReplayAreSkipped) {
    // Needed here because a listener loads a scene; the project is what makes Other known.
    ASSERT_TRUE(engine.LoadProject());
    // This is a second listener on the object, next to the one from Add that notes the name.
    Add("Exit", "a").onLoadOccurred.AddListener([this] { ASSERT_TRUE(engine.LoadScene("Other")); });
    Add("Released", "b");
    events.SetEventOccured("a");
    events.SetEventOccured("b");

    events.InitializeEventsInScene("");

    // The event of Released has occurred too and would have come next, but its object went away
    // with the old scene.
    EXPECT_EQ(replayed, (std::vector<std::string>{"Exit"}));
    EXPECT_EQ(engine.ActiveScene().Name(), "Other");
}

TEST_F(EventReplayTest, MarkingWithoutAControllerWarnsAndRecordsNothing) {
    EventObject& object = Add("Door", "door_opened");
    // The fixture creates no GameController, so the object finds none to report to. The call must
    // return with a single warning.
    object.SetEventOccured();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
