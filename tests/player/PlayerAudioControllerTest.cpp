// The player's sounds: the hand's once at the character's position whenever
// the hand takes an object, never when it empties; the refusal's on every
// refusal.
#include "player/PlayerAudioController.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "interaction/PickableOnHand.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace {

// Gives the player an audio component, changes what the hand holds or makes the character refuse,
// and compares the recorded sounds, written as clip@x,y. The record grows over a whole test, so
// each check covers all sounds since its start.
class PlayerAudioControllerTest : public interactiontest::InteractionTest {};

TEST_F(PlayerAudioControllerTest, PlaysWhenTheHandTakesAnObjectOnly) {
    Start();
    auto& audio = player->Object().AddComponent<PlayerAudioController>();
    audio.pickAndPutAudio = Clip("PickAndPut");
    RunFrames(1);
    PlacePlayer({2, 1});

    engine::SceneObject& cup = engine.CreateObject("Cup");
    player->OnHandObject(cup.AddComponent<PickableOnHand>().SelfRef<PickableOnHand>());
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"PickAndPut@2.00,1.00"});

    player->OnHandObject({});
    // The hand is already empty, so this drop has nothing to put down; the count stays at the one
    // sound of the pick.
    player->DropOnHandObject();
    EXPECT_EQ(SoundsPlayed().size(), 1u);
}

TEST_F(PlayerAudioControllerTest, EveryRefusalPlaysTheRefusalSoundAndWithoutOneStaysSilent) {
    Start();
    auto& audio = player->Object().AddComponent<PlayerAudioController>();
    RunFrames(1);
    PlacePlayer({-1, 0.5f});
    player->Refuse();
    EXPECT_TRUE(SoundsPlayed().empty()) << "no clip set";

    // The clip is set after the component has started and is used from the next refusal on. The
    // earlier silent refusal leaves no entry, so two are expected.
    audio.refuseAudio = Clip("No");
    player->Refuse();
    RunFrames(60);
    player->Refuse();
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"No@-1.00,0.50", "No@-1.00,0.50"}));
}

}  // namespace
