// Scripted runs of a yard full of interactive objects (the first level as it
// was before it was thinned out to one goal, kept as a test scene and played
// in its place), headless through the pointer input, as a player would with taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/input/PointerInput.h"
#include "game/EventsManager.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "game/Messenger.h"
#include "interaction/CountedItemContainer.h"
#include "interaction/InteractableItemContainer.h"
#include "interaction/InteractableRemote.h"
#include "interaction/InteractableWithRequiredItem.h"
#include "interaction/PickableOnHand.h"
#include "mechanisms/ForceFieldController.h"
#include "mechanisms/InForceFieldTrigger.h"
#include "player/PlayerCharacter.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;
// RunUntil and RunSeconds turn seconds into frames with a literal 60, so this step and those
// factors have to change together.
constexpr float kFrame = 1.0f / 60;

class InteractionScriptedRunTest : public gametest::GameTest {
protected:
    // A copy of the bundled content folder with the yard as Level_1_1, started as the game starts a level.
    void SetUp() override {
        GameTest::SetUp();
        const fs::path source = fs::path(TAPQUEST_SOURCE_DIR) / "data";
        fs::copy(source, folder.root / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(TAPQUEST_SOURCE_DIR) / "tests/data/scenes/Level_1_1_yard.json",
                      folder.root / "data/scenes/Level_1_1.json", fs::copy_options::overwrite_existing);
        folder.SkipFirstTimeOpening();

        engine = std::make_unique<engine::Engine>(folder.Config());
        ASSERT_TRUE(engine->LoadProject());
        // Subscribed before the inventory is, so the streams are seen in the
        // order they are published.
        engine::SceneObject& recorder = engine->CreateObject("StreamRecorder");
        recorder.KeepAcrossLoads();
        Messenger::ItemPicked.Subscribe(
            [this](const Messenger::ItemInfo& info) { streams.push_back("picked:" + info.first->name); }, recorder.SelfRef());
        Messenger::InventoryAdded.Subscribe(
            [this](const Messenger::ItemInfo& info) { streams.push_back("added:" + info.first->name); }, recorder.SelfRef());
        auto kept = engine->Service<engine::TemplateLibrary>().MakeKeptTemplates();
        ASSERT_TRUE(kept) << kept.Message();
        ASSERT_TRUE(engine->LoadScene("Level_1_1"));
        engine->RunFrame(kFrame);
        player = PlayerCharacter::Instance.Get();
        ASSERT_NE(player, nullptr);
    }

    static engine::Json ReadJson(const fs::path& path) {
        std::ifstream in(path);
        return engine::Json::parse(in);
    }
    // A tap at a world point, fed through the pointer input as a touch is.
    void TapAt(engine::Vector2 world) {
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        // Pointer input takes screen coordinates, so the world point goes through the main camera
        // first. The frame that follows gives the input a chance to reach the object under it.
        engine->Service<engine::PointerInput>().Tap(camera->WorldToScreen({world.x, world.y, 0}).XY());
        engine->RunFrame(kFrame);
    }
    void TapOn(const std::string& objectName, engine::Vector2 offset = {}) {
        engine::SceneObject* object = engine->FindObject(objectName);
        ASSERT_NE(object, nullptr) << objectName;
        // The position is read at the moment of the tap, so an object that was moved or is carried
        // in the hand is tapped where it is now.
        TapAt(object->GetTransform().Position().XY() + offset);
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 15) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // default of 15 s allows 900 frames, and the last one is followed by a final test.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            engine->RunFrame(kFrame);
        }
        return done();
    }
    void RunSeconds(double seconds) {
        // Rounds and does not truncate, so a product that lands a hair under a whole number does
        // not lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine->RunFrame(kFrame);
    }
    template <class T>
    T& Find(const std::string& name) {
        // Neither lookup is checked, so the object and its component must both exist in the loaded
        // level.
        return *engine->FindObject(name)->FindComponent<T>();
    }

    // Held by pointer because it can be built only after the content has been copied.
    std::unique_ptr<engine::Engine> engine;
    PlayerCharacter* player = nullptr;
    Events streams;
    // Created with the fixture, before SetUp runs, so messages from loading are captured as well.
    engine::LogCapture log;
};

TEST_F(InteractionScriptedRunTest, TheKeyIsPickedAndOpensTheEastDoorFromTheInventory) {
    // Tap the key: the player walks to it and picks it.
    TapOn("Key", {0, 0.1f});
    ASSERT_TRUE(RunUntil([&] { return GameController::Inventory->Contains("Key"); }));
    EXPECT_EQ(streams, (Events{"picked:Key", "added:Key"}));
    EXPECT_TRUE(log.Contains("Key: picked"));
    EXPECT_EQ(engine->FindObject("Key"), nullptr);
    // The key is in the inventory before the picking reaction ends; the door is offered the key
    // only once the player is free again.
    ASSERT_TRUE(RunUntil([&] { return player->Controllable(); }));

    // Offer it to the door from the inventory, as a drop on the door does.
    // Level/EastDoor is the start point beside it; the door is the root object.
    engine::SceneObject* doorObject = nullptr;
    // A lookup by name could return the start point of the same name, so the roots are searched
    // instead.
    for (const auto& root : engine->ActiveScene().Roots())
        if (root->Name() == "EastDoor") doorObject = root.get();
    ASSERT_TRUE(doorObject);
    auto& door = *doorObject->FindComponent<InteractableWithRequiredItem>();
    auto& exit = *doorObject->FindComponent<InteractableWithRequiredPosition>();
    // The door's type derives from the exit's, so a lookup by the base type could also match the
    // door. This makes sure that two separate parts were found.
    ASSERT_NE(static_cast<InteractableWithRequiredPosition*>(&door), &exit) << "the exit is the door's second part";
    EXPECT_FALSE(exit.Enabled()) << "the way east is shut until the key opens it";
    // Frame numbers, with -1 for not yet. Comparing frames makes the delay exact: 84 frames at 60
    // per second.
    long long interactedAt = -1, openedAt = -1;
    door.onInteractedSuccess.AddListener([&] { interactedAt = engine->Clock().FrameCount(); });
    door.requires_[0].onCorrect.AddListener([&] { openedAt = engine->Clock().FrameCount(); });
    door.TryInteract(GameController::Inventory->Items().front().second, {});
    ASSERT_TRUE(RunUntil([&] { return openedAt >= 0; }));
    EXPECT_EQ(openedAt - interactedAt, 84);  // 1.4 s
    EXPECT_FALSE(GameController::Inventory->Contains("Key"));
    EXPECT_TRUE(log.Contains("EastDoor: opened"));
    EXPECT_TRUE(doorObject->FindChild("Open")->ActiveSelf());
    EXPECT_TRUE(GameController::EventsManager->CheckEventOccured("Level_1_1_EastDoorOpened"));
    // Opening swaps the two parts: the one that wanted the key goes off and the exit comes on, so
    // the same object answers the next tap differently.
    EXPECT_FALSE(door.Enabled());
    EXPECT_TRUE(exit.Enabled()) << "a tap on the open door now leaves";
}

TEST_F(InteractionScriptedRunTest, TheCrateIsCarriedAndPutDownThroughItsDialog) {
    auto& crate = Find<PickableOnHand>("SmallCrate");
    TapOn("SmallCrate", {0, 0.3f});
    ASSERT_TRUE(RunUntil([&] { return player->OnHandObject().Get() == &crate; }));
    ASSERT_TRUE(RunUntil([&] { return player->Controllable(); }));
    RunSeconds(0.3);  // the slide into the hand

    // Tap the held crate: its dialog opens; tap the put-down button.
    TapOn("SmallCrate", {0, 0.3f});
    engine::SceneObject* drop = crate.Object().FindChild("HandPickableOption/Drop");
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->ActiveSelf());
    // Goes through the camera and pointer input like the other taps, so the button has to be hit
    // where it is drawn.
    TapAt(drop->GetTransform().Position().XY());
    EXPECT_FALSE(drop->ActiveSelf());
    EXPECT_FALSE(player->OnHandObject());
    // Letting go detaches the crate from the hand and leaves it at the root of the scene.
    EXPECT_EQ(crate.Object().Parent(), nullptr);
    // The landing comes 0.2 s after the put-down; 15 frames cover its 12.
    RunSeconds(0.25);
    EXPECT_TRUE(log.Contains("SmallCrate: put down"));
}

TEST_F(InteractionScriptedRunTest, TheCrateIsKeptOnThePedestalAndGivenBack) {
    auto& crate = Find<PickableOnHand>("SmallCrate");
    auto& pedestal = Find<InteractableItemContainer>("Pedestal");
    TapOn("SmallCrate", {0, 0.3f});
    // The crate is in the hand a little before control returns, so both are awaited before the
    // next tap.
    ASSERT_TRUE(RunUntil([&] { return player->OnHandObject().Get() == &crate && player->Controllable(); }));

    TapOn("Pedestal", {0, 0.3f});
    ASSERT_TRUE(RunUntil([&] { return pedestal.ContainedItem().Get() == &crate.Object(); }));
    ASSERT_TRUE(RunUntil([&] { return player->Controllable(); }));
    RunSeconds(0.5);
    // Keeping the crate means reparenting it: it now hangs under the pedestal's Top child.
    EXPECT_EQ(crate.Object().Parent(), engine->FindObject("Pedestal")->FindChild("Top"));

    // The crate's collider is off inside the pedestal: the tap reaches the pedestal.
    TapOn("Pedestal", {0, 0.3f});
    EXPECT_TRUE(log.Contains("Pedestal: crate taken back"));
    ASSERT_TRUE(RunUntil([&] { return player->OnHandObject().Get() == &crate; }));
}

TEST_F(InteractionScriptedRunTest, TheAppleTreeHandsOutTwoApples) {
    auto& tree = Find<CountedItemContainer>("AppleTree");
    // One tap more than there are apples, so the last one meets an empty tree.
    for (int tap = 0; tap < 3; ++tap) {
        TapOn("AppleTree", {0, 0.8f});
        // Gives the tap time to take effect; otherwise the wait below could pass on the state from
        // before it.
        RunSeconds(0.1);
        // Control is kept during a walk, so it alone would not show that the player has arrived.
        ASSERT_TRUE(RunUntil([&] { return player->Controllable() && !player->IsMoving(); })) << tap;
        RunSeconds(0.5);
    }
    EXPECT_EQ(std::count(streams.begin(), streams.end(), "picked:Apple"), 2);
    // The third tap is refused without taking the count below zero.
    EXPECT_EQ(tree.itemCountLeft, 0);
    EXPECT_TRUE(log.Contains("AppleTree: no apple for you"));
}

TEST_F(InteractionScriptedRunTest, TheRemoteHandsControlToItsField) {
    auto& remote = Find<InteractableRemote>("RemoteSwitch");
    auto& lamp = Find<InForceFieldTrigger>("FieldLamp");
    engine->RunFrame(kFrame);
    ASSERT_TRUE(remote.InRange());
    // The lamp lies outside the field in control at the start, which makes its later change of
    // state the proof of the handover.
    EXPECT_FALSE(lamp.InRange());

    TapOn("RemoteSwitch");
    // The switch object carries both the remote and a field of its own; tapping it moves control
    // from FieldWest to that field.
    EXPECT_TRUE(Find<ForceFieldController>("RemoteSwitch").InControl());
    EXPECT_FALSE(Find<ForceFieldController>("FieldWest").InControl());
    EXPECT_TRUE(log.Contains("FieldWest: lost control"));
    // The tap's own frame hands over control; one more lets the lamp respond to the new field.
    engine->RunFrame(kFrame);
    EXPECT_TRUE(lamp.InRange());
    EXPECT_TRUE(log.Contains("FieldLamp: reached"));

    // Operated while its own field is in control; the player did not move.
    TapOn("RemoteSwitch");
    EXPECT_TRUE(log.Contains("RemoteSwitch: operated"));
    EXPECT_FALSE(player->IsMoving());
}

}  // namespace
