// The operations a level designer wires by name: a scene file's designer
// events reach the player, the containers and the item-taking objects with
// the arguments those operations take.
#include <gtest/gtest.h>

#include "game/GameController.h"
#include "game/Inventory.h"
#include "interaction/InteractableItemContainer.h"
#include "interaction/PickableOnHand.h"
#include "tests/engine/object/ObjectTestSupport.h"
#include "tests/interaction/InteractionTestSupport.h"

using interactiontest::InteractionTest;

namespace {

// Loads a scene whose Cue object holds designer events, fires one of them with a single poke and
// then checks what its calls changed on the player, the shelf and the door. Arguments arrive as
// numbers, vectors or names, and a name has to be turned into the scene object or item the
// operation works on. Most effects are read straight after the poke; the pick is read after some
// frames have run.
class DesignerOperationsTest : public InteractionTest {
protected:
    // Set in the constructor so it already holds when the test body calls Start; the test reaches
    // the inventory through GameController.
    DesignerOperationsTest() { withController = true; }
};

TEST_F(DesignerOperationsTest, DesignerEventsCallThePlayersContainersAndItemTakersOperations) {
    // The door's requirement and the inventory both refer to this item by name, so its file is
    // written before the scene starts.
    folder.Write("items/Key.json", "{}");
    // "Cue" fires the calls when poked; its counted event only has to load.
    Start(R"({"name": "Cup", "position": [3, 0, 0], "components": [{"type": "PickableOnHand"}]},
      {"name": "Gem", "position": [5, 0, 0]},
      {"name": "Shelf", "components": [{"type": "InteractableItemContainer", "requirePosition": false}]},
      {"name": "Door", "components": [{"type": "InteractableWithRequiredItem", "requirePosition": false,
                                       "requires": [{"requiredItem": "Key"}]}]},
      {"name": "Cue", "components": [{"type": "TestRecorder",
        "onPoked": [
          {"target": "Player", "component": "PlayerCharacter", "operation": "SetPositionXY", "argument": [1, 2, 9]},
          {"target": "Player", "component": "PlayerCharacter", "operation": "AddMoveDelta", "argument": [1, 0]},
          {"target": "Player", "component": "PlayerCharacter", "operation": "PickObjectOnHand", "argument": "Cup"},
          {"target": "Shelf", "component": "InteractableItemContainer", "operation": "ContainedItem", "argument": "Gem"},
          {"target": "Door", "component": "InteractableWithRequiredItem", "operation": "InteractWithItemImmediately",
           "argument": "Key"}],
        "onCounted": [
          {"target": "Player", "component": "PlayerCharacter", "operation": "IsMoving", "argument": true},
          {"target": "Player", "component": "PlayerAnimationController", "operation": "ChangeToPhase",
           "arguments": [1, true]},
          {"target": "Player", "component": "PlayerAnimationController", "operation": "LerpScale",
           "arguments": [2, 0.5]}]}]})");
    // Without a key to begin with, the Contains check below would pass even if the door call did
    // nothing.
    GameController::Inventory->AddItem("Key");

    engine.FindObject("Cue")->FindComponent<TestRecorder>()->Poke();

    // The argument (1, 2, 9) loses its 9 and the player keeps z 2. AddMoveDelta has not shifted x
    // here, as the test has run no frame since the poke.
    EXPECT_EQ(PlayerPosition(), (engine::Vector3{1, 2, 2})) << "x and y set, its own z kept";
    EXPECT_EQ(engine.FindObject("Shelf")->FindComponent<InteractableItemContainer>()->ContainedItem().Get(),
              engine.FindObject("Gem"));
    EXPECT_FALSE(GameController::Inventory->Contains("Key")) << "the key, named, was used on the door";
    EXPECT_FALSE(player->Controllable()) << "the pick locks control";
    RunSeconds(1.3);
    EXPECT_EQ(player->OnHandObject().Get(), engine.FindObject("Cup")->FindComponent<PickableOnHand>());
}

}  // namespace
