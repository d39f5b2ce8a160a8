// Objects carried in the hand: the pick, the option dialog opened by a tap on
// the held object, the put-down and the throw-away.
#include "interaction/PickableOnHand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/ObjectTemplate.h"
#include "engine/render/SpriteRenderer.h"
#include "game/EventObject.h"
#include "game/EventsManager.h"
#include "game/GameController.h"
#include "interaction/HandPickableOption.h"
#include "interaction/TapTrigger.h"
#include "player/SetZBasedOnPosition.h"
#include "tests/interaction/InteractionTestSupport.h"

using interactiontest::InteractionTest;
using Events = std::vector<std::string>;

namespace {

// The dialog as the game's template builds it: two inactive buttons above
// the object, each tapped through a TapTrigger wired to the dialog.
const char* kOptionTemplate = R"({"name": "Option",
  "components": [{"type": "HandPickableOption", "destroyDialogRef": "Option/Destroy",
                  "dropDialogRef": "Option/Drop", "disableColor": [0.5, 0.5, 0.5, 0.5]}],
  "children": [
    {"name": "Destroy", "active": false, "position": [-0.5, 1, -1], "components": [
      {"type": "BoxCollider2D", "size": [0.6, 0.6]}, {"type": "SpriteRenderer"},
      {"type": "TapTrigger", "onTapped": [
        {"target": "Option", "component": "HandPickableOption", "operation": "OnDestoryClicked"}]}]},
    {"name": "Drop", "active": false, "position": [0.5, 1, -1], "components": [
      {"type": "BoxCollider2D", "size": [0.6, 0.6]}, {"type": "SpriteRenderer"},
      {"type": "TapTrigger", "onTapped": [
        {"target": "Option", "component": "HandPickableOption", "operation": "OnDropClicked"}]}]}]})";

// Follows a crate through its whole carried life: picked from its spot, held, asked about through
// its dialog, then put down or thrown away. MakeCrate builds it with its option template and
// records its own events beside the player's, and PickUp brings it to the settled held state most
// tests start from. The buttons are pressed through their TapTrigger, so the wiring in the
// template is exercised too. Start comes before MakeCrate, and the timings rest on a pick that
// lasts 1.4 s.
class PickableOnHandTest : public InteractionTest {
protected:
    // Set in the constructor so that it is in place before Start builds the level.
    PickableOnHandTest() { withController = true; }

    // The template is written before it is loaded, and configure runs last, so a test can override
    // what is set here. All of it happens while the crate is still inactive.
    PickableOnHand& MakeCrate(const std::function<void(PickableOnHand&)>& configure = {}) {
        folder.Write("templates/Option.json", kOptionTemplate);
        auto option = engine.Service<engine::TemplateLibrary>().Load("Option");
        EXPECT_TRUE(option) << option.Message();
        auto& crate = Make<PickableOnHand>("Crate", {0, 0}, {-1, 0}, [&](PickableOnHand& made) {
            made.itemData = Item("CrateItem");
            made.optionTemplate = *option;
            made.onPicked.AddListener([this] { events.push_back("Crate:picked"); });
            made.onDropped.AddListener([this] { events.push_back("Crate:dropped"); });
            made.onDestroyed.AddListener([this] { events.push_back("Crate:destroyed"); });
            if (configure) configure(made);
        });
        // A reference that turns empty when the object is destroyed, so a test can ask whether the
        // crate still exists without touching it.
        crateObject = crate.Object().SelfRef();
        return crate;
    }
    // Taps the crate from its spot and waits until it is held and control is back.
    void PickUp(PickableOnHand& crate) {
        // Already on the spot, so the tap picks at once and the wait below needs to cover only the
        // 1.4 s of the pick.
        PlacePlayer({-1, 0});
        crate.OnPointerTapped({});
        RunSeconds(1.5);
        ASSERT_EQ(player->OnHandObject().Get(), &crate);
        ASSERT_TRUE(player->Controllable());
        // Leaves the caller with an empty list, so its expectations start at the held state.
        events.clear();
    }
    // Also finds inactive buttons, so it works while the dialog is closed. The dialog must already
    // hang under the crate.
    engine::SceneObject& Button(const char* name) { return *crateObject->FindChild(std::string("Option/") + name); }

    engine::Ref<engine::SceneObject> crateObject;
};

TEST_F(PickableOnHandTest, PickTakesTheObjectIntoTheHand) {
    Start();
    PickableOnHand& crate = MakeCrate();
    crate.OnPointerTapped({});
    // IsOnHand turns true with the pick itself, while the player's OnHandObject stays empty until
    // the crate arrives. The two disagree in between.
    ASSERT_TRUE(RunUntil([&] { return crate.IsOnHand(); }));

    // Picked at once; it reaches the hand 1.2 s later, and control 0.2 s after that.
    EXPECT_EQ(events, (Events{"Crate:picked", "Crate:success", "player:interact"}));
    // Switched off by the pick, so a tap on the carried object does not ask the player to walk to
    // its spot.
    EXPECT_FALSE(crate.requirePosition);
    EXPECT_FALSE(player->OnHandObject());
    RunSeconds(1.2);
    EXPECT_EQ(player->OnHandObject().Get(), &crate);
    EXPECT_EQ(crate.Object().Parent(), &player->handTransformRef->Object());
    EXPECT_FALSE(player->Controllable());
    RunSeconds(0.2);
    EXPECT_TRUE(player->Controllable());
}

TEST_F(PickableOnHandTest, TappingTheHeldObjectOpensItsDialogWithoutAnimation) {
    Start();
    PickableOnHand& crate = MakeCrate();
    PickUp(crate);
    EXPECT_FALSE(Button("Drop").ActiveSelf());

    crate.OnPointerTapped({});
    // The tap still counts as a successful interaction, but there is no player:interact after it
    // and control is not lost.
    EXPECT_EQ(events, Events{"Crate:success"});
    EXPECT_TRUE(player->Controllable());

    // Throwing away is offered, putting down is not (allowDrop is off by
    // default): that button is greyed, and still takes a tap to refuse it.
    struct Expected {
        const char* button;
        engine::Color color;
    };
    for (const Expected& e : {Expected{"Destroy", engine::Color::White()},
                              Expected{"Drop", engine::Color{0.5f, 0.5f, 0.5f, 0.5f}}}) {
        engine::SceneObject& button = Button(e.button);
        EXPECT_TRUE(button.ActiveSelf()) << e.button;
        EXPECT_TRUE(button.FindComponent<engine::Collider2D>()->Enabled()) << e.button;
        EXPECT_EQ(button.FindComponent<engine::SpriteRenderer>()->color, e.color) << e.button;
    }
}

// The hand turns with the player; the buttons keep their sides of the screen.
TEST_F(PickableOnHandTest, TheButtonsKeepTheirSidesWhenThePlayerTurns) {
    Start();
    PickableOnHand& crate = MakeCrate();
    PickUp(crate);
    crate.OnPointerTapped({});
    // Turning mirrors the hand's parent where there is one, otherwise the hand itself; the test
    // flips the same transform.
    engine::Transform& turning = player->handTransformRef->Parent() ? *player->handTransformRef->Parent()
                                                                     : *player->handTransformRef;
    for (float facing : {1.0f, -1.0f, 1.0f}) {
        SCOPED_TRACE(facing);
        engine::Vector3 scale = turning.LocalScale();
        // The sign is put on the absolute value, so a pass sets the facing and does not flip
        // whatever the last pass left. The last pass returns to the first facing to check the way
        // back.
        turning.SetLocalScale({facing * std::fabs(scale.x), scale.y, scale.z});
        RunSeconds(0.05f);
        // Destroy sits at -0.5 and Drop at 0.5 in the template. Under a mirrored parent they would
        // trade places unless the dialog makes up for it.
        EXPECT_LT(Button("Destroy").GetTransform().Position().x, Button("Drop").GetTransform().Position().x);
        EXPECT_GT(Button("Destroy").GetTransform().LossyScale().x, 0) << "the icons read the right way round";
    }
}

TEST_F(PickableOnHandTest, AButtonNotOfferedRefusesWithAShakeAndASoundAndTheObjectStaysInTheHand) {
    Start();
    // Putting down is off by default, so with this both buttons refuse.
    PickableOnHand& crate = MakeCrate([](PickableOnHand& made) { made.allowDestory = false; });
    crate.optionRef->refusedAudio = Clip("No");
    PickUp(crate);
    crate.OnPointerTapped({});
    events.clear();
    // The resting places, taken before a shake starts; the checks at the end compare against them.
    const engine::Vector3 destroyAt = Button("Destroy").GetTransform().LocalPosition();
    const engine::Vector3 dropAt = Button("Drop").GetTransform().LocalPosition();

    // Throw-away twice, the second while the first shake runs, and put-down once.
    Button("Destroy").FindComponent<TapTrigger>()->OnPointerTapped({});
    RunFrames(3);
    EXPECT_NE(Button("Destroy").GetTransform().LocalPosition(), destroyAt) << "the button shakes";
    // Comes while the button is displaced. A shake that took this displaced place as its rest
    // would leave the button shifted, which the final position check would catch.
    Button("Destroy").FindComponent<TapTrigger>()->OnPointerTapped({});
    Button("Drop").FindComponent<TapTrigger>()->OnPointerTapped({});
    RunSeconds(1);

    EXPECT_EQ(player->OnHandObject().Get(), &crate);
    EXPECT_TRUE(crate.IsOnHand());
    EXPECT_TRUE(Button("Destroy").ActiveSelf()) << "the dialog stays open";
    EXPECT_EQ(events, Events{}) << "neither thrown away nor put down";
    // One sound per refused tap, including the one made during a running shake.
    EXPECT_EQ(SoundsPlayed().size(), 3u);
    for (const std::string& sound : SoundsPlayed()) EXPECT_EQ(sound.substr(0, 3), "No@") << sound;
    EXPECT_EQ(Button("Destroy").GetTransform().LocalPosition(), destroyAt) << "shakes never add up";
    EXPECT_EQ(Button("Drop").GetTransform().LocalPosition(), dropAt);
}

TEST_F(PickableOnHandTest, OpeningStopsTheWalkAndAGroundTapCloses) {
    Start();
    PickableOnHand& crate = MakeCrate();
    PickUp(crate);
    player->TryMoveToLocation({5, 0, 0});
    // The walk is 6 units, about 3 s, so the player is still well on the way when the dialog
    // opens.
    RunSeconds(0.3);
    ASSERT_TRUE(player->IsMoving());

    crate.OnPointerTapped({});
    EXPECT_FALSE(player->IsMoving());
    EXPECT_TRUE(Button("Destroy").ActiveSelf());

    // Stands in for a tap on the ground; the dialog closes within the call, with no frame needed.
    Messenger::NavigationClicked.Publish({2, 2});
    EXPECT_FALSE(Button("Destroy").ActiveSelf());
    EXPECT_FALSE(Button("Drop").ActiveSelf());
}

TEST_F(PickableOnHandTest, TheDialogDoesNotOpenWhileControlIsLocked) {
    Start();
    // Lets a tap through while the player is locked, so it is the opening of the dialog that has
    // to refuse and not the general click filter.
    PickableOnHand& crate = MakeCrate([](PickableOnHand& made) { made.ignoreClickWhenNotPlayerNotControllable = false; });
    PlacePlayer({-1, 0});
    crate.OnPointerTapped({});
    // Falls between the two moments of the pick: the crate is in the hand after 1.2 s, control
    // returns after 1.4 s.
    RunSeconds(1.3);
    ASSERT_EQ(player->OnHandObject().Get(), &crate);
    ASSERT_FALSE(player->Controllable());

    crate.OnPointerTapped({});
    EXPECT_FALSE(Button("Destroy").ActiveSelf());
}

TEST_F(PickableOnHandTest, PutDownLeavesTheHandAtOnceAndLandsLater) {
    Start();
    PickableOnHand& crate = MakeCrate([this](PickableOnHand& made) {
        made.allowDrop = true;
        made.onDroppedAudio = Clip("Thud");
        // A held object must follow the hand, so this component is expected to be off while
        // carried and on again after the put-down.
        made.Object().AddComponent<SetZBasedOnPosition>();
    });
    PickUp(crate);
    EXPECT_FALSE(crate.Object().FindComponent<SetZBasedOnPosition>()->Enabled());

    crate.OnPointerTapped({});
    Button("Drop").FindComponent<TapTrigger>()->OnPointerTapped({});
    EXPECT_FALSE(Button("Drop").ActiveSelf());
    // Crate:success belongs to the tap that opened the dialog. The hand is empty before the put
    // animation is asked for, and Crate:dropped is still to come.
    EXPECT_EQ(events, (Events{"Crate:success", "player:empty", "player:put"}));
    EXPECT_EQ(crate.Object().Parent(), nullptr);
    EXPECT_FALSE(crate.IsOnHand());
    // Back on the floor the crate needs a visit to its spot again, undoing what the pick switched
    // off.
    EXPECT_TRUE(crate.requirePosition);
    EXPECT_TRUE(crate.Object().FindComponent<SetZBasedOnPosition>()->Enabled());

    // Stops one frame short of the 0.2 s landing, at frame 11 of 12, so the next single frame pins
    // the moment down.
    RunSeconds(0.2 - 1.0 / 60);
    EXPECT_TRUE(SoundsPlayed().empty());
    RunFrames(1);
    EXPECT_EQ(events.back(), "Crate:dropped");
    // The sound plays where the player stands.
    EXPECT_EQ(SoundsPlayed(), Events{"Thud@-1.00,0.00"});

    // Picked up again, it plays the interact animation again.
    RunSeconds(1.5);
    events.clear();
    // The spot is a child of the crate and moves with it, so its place is read now and not taken
    // from where it was built.
    PlacePlayer({crate.requiredPosition->Position().x, crate.requiredPosition->Position().y});
    crate.OnPointerTapped({});
    EXPECT_EQ(events, (Events{"Crate:picked", "Crate:success", "player:interact"}));
}

TEST_F(PickableOnHandTest, ThrowAwayFliesForwardAndDestroysTheObject) {
    Start();
    PickableOnHand& crate = MakeCrate();
    PickUp(crate);
    player->FaceRight(false);

    crate.OnPointerTapped({});
    Button("Destroy").FindComponent<TapTrigger>()->OnPointerTapped({});
    // The hand is emptied and the animation asked for at once; the crate itself flies on for a
    // moment.
    EXPECT_EQ(events, (Events{"Crate:success", "player:empty", "player:destroy"}));

    RunSeconds(0.1);
    // Halfway through the 0.2 s flight the object still exists.
    EXPECT_TRUE(crateObject);
    RunSeconds(0.1);
    EXPECT_EQ(events.back(), "Crate:destroyed");
    // Only the reference may be asked from here on, since the crate variable now refers to a
    // destroyed object.
    EXPECT_FALSE(crateObject);
}

TEST_F(PickableOnHandTest, AStoryEventObjectRecordsItsPickAndHidesInALoadedGame) {
    Start();
    PickableOnHand& crate = MakeCrate([](PickableOnHand& made) {
        // The flag and the component with its ID go together: the pick then records CrateTaken
        // with the events manager, which the controller set up by this fixture provides.
        made.isEvent = true;
        made.Object().AddComponent<EventObject>().eventID = "CrateTaken";
    });
    PickUp(crate);
    EXPECT_TRUE(GameController::EventsManager->CheckEventOccured("CrateTaken"));

    // Calls directly what a loaded game would trigger for an event that has already happened; a
    // crate taken earlier must not show up again.
    crate.eventObject->LoadOccurred();
    EXPECT_FALSE(crate.Object().ActiveSelf());
}

}  // namespace
