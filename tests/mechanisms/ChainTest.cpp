// The chain: its last link travels to a target at a set speed and points
// away from the anchor; the controller floats the mouth beside the player,
// sends it to the grabbed point of a drag, and lets the drag pull only once
// the mouth has arrived.
#include "mechanisms/ChainControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanisms/ChainDraggingController.h"
#include "tests/mechanisms/DragTestSupport.h"

namespace {

using dragtest::kStep;

// The chain anchored at (-4, 1), its mouth a kinematic link.
constexpr const char* kChain = R"({"name": "Chain", "position": [-4, 1, 0], "components": [
    {"type": "ChainControl", "lastchain": "Chain/Mouth"},
    {"type": "ChainDraggingController", "chainControlRef": "Chain", "mouthSpriteRendererRef": "Chain/Mouth"}],
  "children": [{"name": "Mouth", "components": [{"type": "RigidBody2D", "bodyType": 1}, {"type": "SpriteRenderer"}]}]})";

class ChainTest : public dragtest::DragTest {
protected:
    void StartChainLevel(const std::string& more = "") {
        beforeFirstFrame = [this] {
            controller = engine.FindObject("Chain")->FindComponent<ChainDraggingController>();
            controller->mouthOpenSprite = openSprite;
            controller->mouthCloseSprite = closedSprite;
        };
        StartDragLevel(kChain + (more.empty() ? "" : ",\n" + more));
        chain = engine.FindObject("Chain")->FindComponent<ChainControl>();
        mouth = engine.FindObject("Mouth")->FindComponent<engine::SpriteRenderer>();
        link = chain->lastchain.Get();
    }
    // The free resting point, bob included.
    engine::Vector2 FreePoint() const { return controller->CalculateFreeMovePos().XY(); }

    std::shared_ptr<engine::Sprite> openSprite = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> closedSprite = std::make_shared<engine::Sprite>();
    ChainDraggingController* controller = nullptr;
    ChainControl* chain = nullptr;
    engine::RigidBody2D* link = nullptr;
    engine::SpriteRenderer* mouth = nullptr;
};

TEST_F(ChainTest, WarpToTurnsTheLinkAwayFromTheAnchorAndMirrorsItWhenItPointsLeft) {
    struct Case {
        engine::Vector3 to;
        float rotation;
        float scaleY;
    };
    StartChainLevel();
    for (const Case& c : {Case{{-3, 1, 0}, 0, 1}, Case{{-3, 2, 0}, 45, 1}, Case{{-4, 3, 0}, 90, -1},
                          Case{{-5, 1, 0}, 180, -1}, Case{{-5, 0, 0}, -135, -1}}) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        chain->WarpTo(c.to);
        const engine::Transform& transform = link->GetTransform();
        EXPECT_EQ(transform.Position(), c.to);
        const float delta = std::remainder(transform.RotationZ() - c.rotation, 360.0f);
        EXPECT_NEAR(delta, 0, 1e-3f);
        EXPECT_EQ(transform.LocalScale().y, c.scaleY);
    }
}

TEST_F(ChainTest, TheLinkTravelsAtItsSpeedAndStopsOnTheTarget) {
    StartChainLevel();
    controller->SetEnabled(false);
    chain->WarpTo(engine::Vector3{0, 0, 0});
    chain->target = {1, 0, 0};
    chain->Speed(10);
    Step();
    EXPECT_NEAR(link->Position().x, 0.2f, 1e-4f);
    EXPECT_FALSE(chain->IsAtTarget());
    Step(4);
    EXPECT_NEAR(link->Position().x, 1, 1e-4f);
    EXPECT_TRUE(chain->IsAtTarget());
    chain->target = {1.1f, 0, 0};
    Step();
    EXPECT_FLOAT_EQ(link->Position().x, 1.1f);  // never past it
    chain->target = {1.13f, 0, 0};
    EXPECT_TRUE(chain->IsAtTarget());  // within moveMaxError
}

TEST_F(ChainTest, FreeTheMouthRestsAheadOfThePlayerAndFollowsAFacingTurnSlowly) {
    StartChainLevel();
    // The player faces left: the offset's x is mirrored.
    EXPECT_NEAR(link->GetTransform().Position().x, -4.8f, 1e-4f);
    Step(30);
    EXPECT_NEAR(chain->target.x, -4.8f, 1e-4f);
    EXPECT_NEAR(chain->target.y, FreePoint().y, 1e-2f);
    EXPECT_EQ(chain->Speed(), 2);

    player->FaceRight(true);
    const float before = link->Position().x;
    Step(2);
    EXPECT_NEAR(chain->target.x, -3.2f, 1e-4f);
    // The new target comes in the frame step, after that frame's physics
    // step: one step at 2 units per second.
    EXPECT_NEAR(link->Position().x - before, 0.04f, 1e-3f);
    Step(60);
    EXPECT_NEAR(link->Position().x, -3.2f, 0.05f);
}

TEST_F(ChainTest, ADragPullsOnlyOnceTheMouthHasArrived) {
    StartChainLevel();
    Step(10);
    const engine::Vector2 grab{2, 0.2f};
    Pointer().Press(Screen(grab));
    Step();
    ASSERT_EQ(controller->CurrentDraggable().Get(), crate);
    Pointer().Move(Screen({4, 0.2f}));

    // Reaching: some 6.8 units at 10 per second.
    int steps = 0;
    while (!controller->IsAttached() && steps < 100) {
        EXPECT_FALSE(crate->AllowApplyForce());
        EXPECT_EQ(mouth->sprite, openSprite);
        EXPECT_EQ(body->Velocity(), (engine::Vector2{}));
        Step();
        ++steps;
    }
    EXPECT_NEAR(steps, 35, 2);
    EXPECT_TRUE(crate->AllowApplyForce());
    EXPECT_EQ(mouth->sprite, closedSprite);
    Step();
    EXPECT_GT(body->Velocity().x, 0);

    // The body runs ahead of the chain: still attached while the chain catches up.
    body->SetPosition({5, 0});
    Step();
    EXPECT_TRUE(controller->IsAttached());
    EXPECT_TRUE(crate->AllowApplyForce());
    EXPECT_EQ(chain->Speed(), 10);

    Pointer().Release(Screen({4, 0.2f}));
    Step();
    EXPECT_EQ(controller->CurrentDraggable().Get(), nullptr);
    EXPECT_FALSE(controller->IsAttached());
    EXPECT_EQ(mouth->sprite, openSprite);
    EXPECT_EQ(chain->Speed(), 2);
}

TEST_F(ChainTest, ASecondDragTakesOverAndTheFirstOnesEndOnlyResetsTheAttachment) {
    StartChainLevel(dragtest::Crate("Barrel", -1, -2));
    RemoteDraggable* barrel = engine.FindObject("Barrel")->FindComponent<RemoteDraggable>();
    Pointer().Press(Screen({2, 0}));
    Step(60);
    ASSERT_TRUE(controller->IsAttached());

    barrel->InRange(true);
    barrel->forceFactorP = 0;  // it stays where it is, so the chain stays on it
    engine::PointerEvent event;
    event.position = Screen({-1, -2});
    event.hitObject = barrel->Object().SelfRef();
    barrel->StartDragging(event);
    EXPECT_EQ(controller->CurrentDraggable().Get(), barrel);
    EXPECT_FALSE(controller->IsAttached());

    Step(60);
    ASSERT_TRUE(controller->IsAttached());
    crate->EndDragging();
    EXPECT_EQ(controller->CurrentDraggable().Get(), barrel);
    EXPECT_FALSE(controller->IsAttached());
    Step();
    EXPECT_TRUE(controller->IsAttached());  // the chain is still at the barrel
}

TEST_F(ChainTest, ADragStartStopsThePlayersWalk) {
    StartChainLevel();
    player->TryMoveToLocation({0, 3, 0});
    Step(5);
    ASSERT_TRUE(player->IsMoving());
    Pointer().Press(Screen({2, 0}));
    Step(5);
    EXPECT_FALSE(player->IsMoving());
}

}  // namespace
