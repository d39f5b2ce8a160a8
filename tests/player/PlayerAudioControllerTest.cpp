// The hand's sound: once at the character's position whenever the hand takes
// an object; never when it empties.
#include "player/PlayerAudioController.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "interaction/PickableOnHand.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace {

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
    player->DropOnHandObject();
    EXPECT_EQ(SoundsPlayed().size(), 1u);
}

}  // namespace
