// The broadcast streams: synchronous delivery in subscription order, no
// replay, and subscriptions that end with their subscriber's scene object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "game/ItemData.h"
#include "game/Messenger.h"

namespace {

// Checks how the message streams deliver, by having handlers append strings to seen, or by
// capturing log lines, and comparing the whole sequence so that order counts as well as content.
// The streams are reached through Messenger itself and not through the engine, so they are shared
// between the tests, while each test gets its own engine and seen. Every subscription is therefore
// tied to a scene object of the test's engine, which bounds how long its handler can be called.
class MessengerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::vector<std::string> seen;
};

// Two handlers chain three streams: ItemPicked publishes InventoryAdded, which publishes
// LevelChapterChanged, so one outer Publish yields three trace lines at depths 0, 1 and 2.
TEST_F(MessengerTest, TheBusTraceLogsEachPublicationNestedOnesIndentedUnderIt) {
    engine::SceneObject& shelf = engine.CreateObject("Shelf");
    auto key = std::make_shared<ItemData>();
    key->name = "Key";
    Messenger::ItemPicked.Subscribe([](const Messenger::ItemInfo& info) { Messenger::InventoryAdded.Publish(info); },
                                    shelf.SelfRef());
    Messenger::InventoryAdded.Subscribe([](const Messenger::ItemInfo&) { Messenger::LevelChapterChanged.Publish(2); },
                                        shelf.SelfRef());
    engine::LogCapture log;
    Messenger::ItemPicked.Publish({key, shelf.SelfRef()});
    EXPECT_TRUE(log.Lines().empty()) << "nothing without the trace";

    // The handlers were subscribed before the trace was switched on, and their publications are
    // still traced.
    engine.SetTrace({.bus = true});
    Messenger::ItemPicked.Publish({key, shelf.SelfRef()});
    // The test subscribes nothing to this stream or the two below; a publication is logged whether
    // or not the test listens to it.
    Messenger::NavigationClicked.Publish({2.5f, -1});
    Messenger::InventoryRemoved.Publish(key);
    Messenger::DataLoadingStart.Publish("Level_1_1");
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.Lines()) lines.push_back(line.text);
    // The outer publication is logged before its handlers run, so parents precede children, with
    // two more spaces per level. No frame has run yet, hence frame 0 throughout.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[bus] ItemPicked item 'Key' from 'Shelf' at frame 0",
                         "[bus]   InventoryAdded item 'Key' from 'Shelf' at frame 0",
                         "[bus]     LevelChapterChanged 2 at frame 0",
                         "[bus] NavigationClicked (2.50, -1.00) at frame 0",
                         "[bus] InventoryRemoved item 'Key' at frame 0",
                         "[bus] DataLoadingStart 'Level_1_1' at frame 0",
                     }));
    // Destroy takes effect only when a frame ends, so the frame below is needed to end both
    // subscriptions on the shared streams.
    shelf.Destroy();
    engine.RunFrame(0.01f);
}

TEST_F(MessengerTest, SubscribersTiedToAnObjectReceiveEachTapInOrder) {
    engine::SceneObject& dialog = engine.CreateObject("Dialog");
    engine::SceneObject& bar = engine.CreateObject("Bar");
    // One handler records x and the other y, so {3, 4} gives "dialog 3" then "bar 4": both receive
    // the full value, in subscription order.
    Messenger::NavigationClicked.Subscribe(
        [&](const engine::Vector2& at) { seen.push_back("dialog " + std::to_string(int(at.x))); }, dialog.SelfRef());
    Messenger::NavigationClicked.Subscribe(
        [&](const engine::Vector2& at) { seen.push_back("bar " + std::to_string(int(at.y))); }, bar.SelfRef());

    Messenger::NavigationClicked.Publish({3, 4});
    // Delivered before Publish returned.
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog 3", "bar 4"}));
}

TEST_F(MessengerTest, NothingIsReplayedToLaterSubscribers) {
    engine::SceneObject& listener = engine.CreateObject("Listener");
    // Published while the test has no subscriber: the 1 must not turn up in seen later.
    Messenger::LevelChapterChanged.Publish(1);
    Messenger::LevelChapterChanged.Subscribe([&](const int& level) { seen.push_back(std::to_string(level)); },
                                             listener.SelfRef());
    EXPECT_TRUE(seen.empty());
    Messenger::LevelChapterChanged.Publish(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"2"}));
}

TEST_F(MessengerTest, ASubscriptionEndsWithItsObjectWhileTheStreamLivesOn) {
    engine::SceneObject& leaving = engine.CreateObject("Leaving");
    engine::SceneObject& staying = engine.CreateObject("Staying");
    Messenger::DataLoadingStart.Subscribe([&](const std::string& s) { seen.push_back("leaving " + s); },
                                          leaving.SelfRef());
    Messenger::DataLoadingStart.Subscribe([&](const std::string& s) { seen.push_back("staying " + s); },
                                          staying.SelfRef());

    leaving.Destroy();
    Messenger::DataLoadingStart.Publish("a");  // still this frame: the object exists
    // Completes the destruction, which drops the first handler; "b" then reaches only the
    // remaining one.
    engine.RunFrame(1.0f / 60);
    Messenger::DataLoadingStart.Publish("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"leaving a", "staying a", "staying b"}));
}

TEST_F(MessengerTest, APublishInsideADeliveryIsDeliveredBeforeTheOuterOneGoesOn) {
    // As the inventory announces InventoryAdded from inside its ItemPicked handler.
    engine::SceneObject& inventory = engine.CreateObject("Inventory");
    engine::SceneObject& bar = engine.CreateObject("Bar");
    engine::SceneObject& pickable = engine.CreateObject("Pickable");
    auto key = std::make_shared<ItemData>();
    key->name = "Key";

    Messenger::ItemPicked.Subscribe(
        [&](const Messenger::ItemInfo& picked) {
            seen.push_back("picked " + picked.first->name);
            Messenger::InventoryAdded.Publish(picked);
            seen.push_back("picked handled");
        },
        inventory.SelfRef());
    // Second in line on ItemPicked, so it has to wait until the first handler returns, including
    // the nested publication that handler makes.
    Messenger::ItemPicked.Subscribe([&](const Messenger::ItemInfo&) { seen.push_back("second picked"); },
                                    bar.SelfRef());
    // Subscribed last, yet it runs before "second picked", because the nested Publish delivers at
    // once instead of queueing behind the outer delivery.
    Messenger::InventoryAdded.Subscribe(
        [&](const Messenger::ItemInfo& added) {
            // The picked object is still there to be read during the delivery.
            seen.push_back("added " + added.first->name + " from " + added.second->Name());
        },
        bar.SelfRef());

    Messenger::ItemPicked.Publish({key, pickable.SelfRef()});
    EXPECT_EQ(seen, (std::vector<std::string>{"picked Key", "added Key from Pickable", "picked handled",
                                              "second picked"}));
}

}  // namespace
