/*
 * Exercises a publish and subscribe stream by recording handler calls in a list and comparing
 * their order. Publish calls the handlers before it returns, so most checks need no frames. An
 * Engine appears only where a subscription is tied to a scene object, whose destruction ends it.
 * Handlers may change the subscriber list or publish again while a delivery is going on, and the
 * tests pin down who then gets the value.
 */
#include "engine/sched/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/base/Vector2.h"

namespace engine {
namespace {

TEST(Subject, DeliversAtOnceToEverySubscriberInSubscriptionOrder) {
    Subject<Vector2> navigationClicked;
    std::vector<std::string> calls;
    // The returned Subscription is dropped, yet the handler is called below: letting go of it does
    // not unsubscribe, only Dispose() does.
    navigationClicked.Subscribe([&](const Vector2& at) { calls.push_back("hat " + std::to_string(int(at.x))); });
    navigationClicked.Subscribe([&](const Vector2& at) { calls.push_back("bar " + std::to_string(int(at.y))); });

    navigationClicked.Publish({2, 3});
    EXPECT_EQ(calls, (std::vector<std::string>{"hat 2", "bar 3"}));
}

// The stream keeps no last value for newcomers, and it does not filter repeats, so the 2 published
// twice arrives twice.
TEST(Subject, ValuePublishedBeforeSubscribingIsLost) {
    Subject<int> levelChanged;
    levelChanged.Publish(1);
    std::vector<int> seen;
    levelChanged.Subscribe([&](const int& level) { seen.push_back(level); });
    levelChanged.Publish(2);
    levelChanged.Publish(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

TEST(Subject, DisposedSubscriptionGetsNothingMore) {
    Subject<int> stream;
    int calls = 0;
    Subscription subscription = stream.Subscribe([&](const int&) { ++calls; });
    stream.Publish(1);
    subscription.Dispose();
    stream.Publish(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(subscription.IsActive());
    EXPECT_EQ(stream.SubscriberCount(), 0u);
}

// Changes made by a handler during a publish, and who gets that value.
TEST(Subject, SubscribeAndDisposeDuringDelivery) {
    struct Case {
        const char* name;
        // What subscriber 0 does to the list during the first publish.
        enum { AddNew, DisposeLater, DisposeEarlier, DisposeItself } change;
        // Expected calls while the change is made, and then with the list as the change left it.
        std::vector<std::string> firstPublish;
        std::vector<std::string> secondPublish;
    };
    const Case cases[] = {
        {"added during a publish misses that value", Case::AddNew, {"a", "b", "c"}, {"a", "b", "c", "new"}},
        {"disposed before its turn misses it", Case::DisposeLater, {"a", "b"}, {"a", "b"}},
        {"disposed after its turn got it", Case::DisposeEarlier, {"earlier", "a", "b", "c"}, {"a", "b", "c"}},
        {"disposing itself finishes its own call", Case::DisposeItself, {"a", "b", "c"}, {"b", "c"}},
    };
    for (const Case& c : cases) {
        Subject<int> stream;
        std::vector<std::string> got;
        // Subscribed ahead of the others in one case only. Elsewhere it stays empty, and so the
        // lists there begin with "a".
        Subscription earlier;
        if (c.change == Case::DisposeEarlier)
            earlier = stream.Subscribe([&](const int&) { got.push_back("earlier"); });
        // Both are declared before the handlers that capture them by reference and are assigned
        // below. That is early enough, as no handler runs until Publish.
        Subscription a;
        Subscription later;
        bool changed = false;
        a = stream.Subscribe([&](const int&) {
            got.push_back("a");
            // The change is made once. Without this, the second publish would add another "new"
            // subscriber.
            if (changed) return;
            changed = true;
            switch (c.change) {
                case Case::AddNew: stream.Subscribe([&](const int&) { got.push_back("new"); }); break;
                case Case::DisposeLater: later.Dispose(); break;
                case Case::DisposeEarlier: earlier.Dispose(); break;
                case Case::DisposeItself: a.Dispose(); break;
            }
        });
        stream.Subscribe([&](const int&) { got.push_back("b"); });
        later = stream.Subscribe([&](const int&) { got.push_back("c"); });

        stream.Publish(1);
        EXPECT_EQ(got, c.firstPublish) << c.name;
        got.clear();
        stream.Publish(2);
        EXPECT_EQ(got, c.secondPublish) << c.name;
    }
}

// Delivery goes depth first: a publish made by a handler reaches all its subscribers before the
// outer one moves on. That is why "hat coin" comes before "hat key".
TEST(Subject, NestedPublishesDeliverInsideTheOuterDelivery) {
    Subject<std::string> itemPicked;
    Subject<std::string> inventoryAdded;
    std::vector<std::string> calls;
    itemPicked.Subscribe([&](const std::string& item) {
        calls.push_back("inventory " + item);
        inventoryAdded.Publish(item);
        // The condition ends the recursion, since the nested "coin" publishes no further item.
        if (item == "key") itemPicked.Publish("coin");  // the same subject, one level deeper
    });
    itemPicked.Subscribe([&](const std::string& item) { calls.push_back("hat " + item); });
    inventoryAdded.Subscribe([&](const std::string& item) { calls.push_back("added " + item); });

    itemPicked.Publish("key");
    EXPECT_EQ(calls, (std::vector<std::string>{"inventory key", "added key", "inventory coin", "added coin",
                                               "hat coin", "hat key"}));
}

// The stream is a fixture member, so it outlives the engines created in the test bodies.
class SubjectTiedTest : public ::testing::Test {
protected:
    Subject<int> stream;
    std::vector<std::string> got;
};

TEST_F(SubjectTiedTest, SubscriptionTiedToAnObjectEndsWhenItIsDestroyed) {
    Engine engine;
    SceneObject& bar = engine.CreateObject("InventoryBar");
    SceneObject& hat = engine.CreateObject("Hat");
    // The second argument ties the subscription to the object. The handle is kept only to ask
    // later whether it is still active.
    Subscription barSubscription = stream.Subscribe([&](const int&) { got.push_back("bar"); }, bar.SelfRef());
    stream.Subscribe([&](const int&) { got.push_back("hat"); }, hat.SelfRef());

    bar.Destroy();
    // The bar is still there for this value, which gives "bar" and "hat". After the frame only
    // "hat" is left for the second.
    stream.Publish(1);  // destruction takes effect at the end of the frame
    engine.RunFrame(1.0f / 60);
    stream.Publish(2);

    EXPECT_EQ(got, (std::vector<std::string>{"bar", "hat", "hat"}));
    EXPECT_FALSE(barSubscription.IsActive());
    EXPECT_EQ(stream.SubscriberCount(), 1u);
}

TEST_F(SubjectTiedTest, StreamOutlivesTheEngineOfItsSubscribers) {
    {
        Engine engine;
        SceneObject& level = engine.CreateObject("LevelObject");
        stream.Subscribe([&](const int&) { got.push_back("level"); }, level.SelfRef());
        // This reaches the object while it lives. The next publish comes after the engine is gone
        // and must skip the dead subscriber without touching it.
        stream.Publish(1);
    }
    stream.Subscribe([&](const int&) { got.push_back("persistent"); });
    stream.Publish(2);
    EXPECT_EQ(got, (std::vector<std::string>{"level", "persistent"}));
}

TEST_F(SubjectTiedTest, SubscriptionTiedToAnAlreadyDestroyedObjectGetsNothing) {
    Engine engine;
    SceneObject& gone = engine.CreateObject("Gone");
    // The reference is taken while the object exists and used after the frame that destroys it.
    Ref<SceneObject> stale = gone.SelfRef();
    gone.Destroy();
    engine.RunFrame(1.0f / 60);

    Subscription subscription = stream.Subscribe([&](const int&) { got.push_back("stale"); }, stale);
    stream.Publish(1);
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(subscription.IsActive());
}

TEST_F(SubjectTiedTest, EndedSubscriptionsReleaseTheirHandlers) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    // The handler copies the pointer, so after the reset below it holds the last strong reference.
    Subscription subscription = stream.Subscribe([captured](const int&) {});
    captured.reset();
    subscription.Dispose();
    // The check comes after one more publish, so a stream may put off freeing the handler until
    // then.
    stream.Publish(0);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine
