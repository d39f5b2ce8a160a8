// Remote dragging: a press in range grabs the body, the pull waits for more
// than 10 pixels of pointer travel, the spring and damper pull the grabbed
// point towards the finger, and a short tap walks the player instead.
#include "mechanisms/RemoteDraggable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/Messenger.h"
#include "tests/mechanisms/DragTestSupport.h"

namespace {

using dragtest::DragTest;

class RemoteDraggableTest : public DragTest {
protected:
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

TEST_F(RemoteDraggableTest, ADragPullsTheCrateTowardsTheFingerAndTheReleaseLetsItGo) {
    StartDragLevel();
    Pointer().Press(Screen({2, 0}));
    Step();
    ASSERT_TRUE(crate->IsDragging());
    EXPECT_EQ(crate->draggedBody.Get(), body);
    EXPECT_TRUE(Logged("Start Drag Crate"));

    Pointer().Move(Screen({4, 1}));
    Step(60);
    EXPECT_NEAR(body->Position().x, 4, 0.3f);
    EXPECT_NEAR(body->Position().y, 1, 0.3f);

    Pointer().Release(Screen({4, 1}));
    Step();
    EXPECT_FALSE(crate->IsDragging());
    EXPECT_EQ(body->Velocity(), (engine::Vector2{}));
    EXPECT_TRUE(Logged("End Drag Crate"));
    EXPECT_EQ(dragChanges, (std::vector<std::string>{"Crate:start", "Crate:end"}));
}

// The pointer is held still `pixels` to the right of the press point; each
// physics step adds the whole displacement until the measure is above 10.
struct TravelCase {
    float pixels;
    int stepsWithoutPull;  // after the step that first sees the pointer moved
};

class RemoteDraggableTravelTest : public RemoteDraggableTest, public testing::WithParamInterface<TravelCase> {};

TEST_P(RemoteDraggableTravelTest, ThePullWaitsForMoreThanTenPixelsOfTravel) {
    const TravelCase& c = GetParam();
    StartDragLevel();
    const engine::Vector2 press = Screen({2, 0});
    Pointer().Press(press);
    Step();
    Pointer().Move(press + engine::Vector2{c.pixels, 0});
    Step();  // the input step moves the pointer after this frame's physics step

    for (int i = 0; i < c.stepsWithoutPull; ++i) {
        Step();
        EXPECT_EQ(body->Velocity(), (engine::Vector2{})) << "step " << i + 1;
        EXPECT_EQ(crate->lastPointerPosition, press);
    }
    if (c.pixels == 0) return;
    Step();
    EXPECT_GT(body->Velocity().x, 0);
    EXPECT_EQ(crate->lastPointerPosition, (press + engine::Vector2{c.pixels, 0}));
}

// 3 px: 3, 6, 9, then 12 pulls; exactly 10 does not pull; held still never does.
INSTANTIATE_TEST_SUITE_P(Pixels, RemoteDraggableTravelTest,
                         testing::Values(TravelCase{3, 3}, TravelCase{5, 2}, TravelCase{10, 1}, TravelCase{11, 0},
                                         TravelCase{0, 30}));

// Grabbed at the centre, the finger at the press point: the body is put
// `offset` from the finger with `velocity`, and the measure already passed.
struct PullCase {
    engine::Vector2 offset;
    engine::Vector2 velocity;
    engine::Vector2 force;  // expected, for a mass of 1
};

class RemoteDraggablePullTest : public RemoteDraggableTest, public testing::WithParamInterface<PullCase> {};

TEST_P(RemoteDraggablePullTest, SpringAndDamperPullTheGrabbedPoint) {
    const PullCase& c = GetParam();
    StartDragLevel();
    Pointer().Press(Screen({2, 0}));
    Step();
    ASSERT_TRUE(crate->IsDragging());
    crate->draggedDistance = 11;
    body->SetPosition(crate->DragWorldPosition() + c.offset);
    body->SetVelocity(c.velocity);
    const engine::Vector2 before = c.velocity.Length() > crate->maxSpeed
                                       ? c.velocity * (crate->maxSpeed / c.velocity.Length())
                                       : c.velocity;
    Step();
    const engine::Vector2 force = (body->Velocity() - before) / dragtest::kStep;
    EXPECT_NEAR(force.x, c.force.x, 1e-3f);
    EXPECT_NEAR(force.y, c.force.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteDraggablePullTest,
                         testing::Values(PullCase{{-1, 0}, {0, 0}, {20, 0}},   // 1 unit: 20 towards the finger
                                         PullCase{{0, 1}, {0, 0}, {0, -20}},   // from above: down
                                         PullCase{{-3, 0}, {0, 0}, {40, 0}},   // 60, clamped to 40
                                         PullCase{{-1, 0}, {2, 0}, {18, 0}},   // damping: 20 - 2
                                         PullCase{{0, 0}, {8, 0}, {-5, 0}}));  // speed 8 clamped to 5 first

TEST_F(RemoteDraggableTest, WithoutAllowApplyForceTheFingerIsFollowedButNothingPulls) {
    StartDragLevel();
    Pointer().Press(Screen({2, 0}));
    Step();
    crate->AllowApplyForce(false);
    Pointer().Move(Screen({3, 0}));
    Step(3);
    EXPECT_NEAR(crate->DragWorldPosition().x, 3, 1e-3f);
    EXPECT_EQ(body->Velocity(), (engine::Vector2{}));
    EXPECT_EQ(body->Position(), (engine::Vector2{2, 0}));
}

TEST_F(RemoteDraggableTest, LeavingTheRangeEndsTheDragAtTheNextStep) {
    StartDragLevel();
    Pointer().Press(Screen({2, 0}));
    Step();
    Pointer().Move(Screen({4, 0}));
    Step(5);
    ASSERT_GT(body->Velocity().x, 0);

    crate->InRange(false);
    Step();
    EXPECT_FALSE(crate->IsDragging());
    EXPECT_EQ(body->Velocity(), (engine::Vector2{}));
    EXPECT_EQ(dragChanges, (std::vector<std::string>{"Crate:start", "Crate:end"}));
}

TEST_F(RemoteDraggableTest, PressesThatStartNoDrag) {
    StartDragLevel(R"({"name": "Sign", "position": [-2, 2, 0], "components": [
        {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "RemoteDraggable"}]})");
    RemoteDraggable* sign = engine.FindObject("Sign")->FindComponent<RemoteDraggable>();
    sign->InRange(true);
    crate->InRange(false);

    Pointer().Press(Screen({2, 0}));  // out of range
    Pointer().Release(Screen({2, 0}));
    Pointer().Press(Screen({-2, 2}));  // no rigid body
    Step();
    EXPECT_FALSE(crate->IsDragging());
    EXPECT_FALSE(sign->IsDragging());
    EXPECT_FALSE(Logged("Start Drag Crate"));
    EXPECT_FALSE(Logged("Start Drag Sign"));
}

TEST_F(RemoteDraggableTest, AReleaseWithoutADragStillEndsOne) {
    StartDragLevel();
    // A body dragged before: its velocity is zeroed again.
    crate->draggedBody = body->SelfRef<engine::RigidBody2D>();
    crate->InRange(false);
    body->SetVelocity({1, 0});
    Pointer().Press(Screen({2, 0}));
    Pointer().Release(Screen({2.5f, 0}));
    Step();
    EXPECT_EQ(body->Velocity(), (engine::Vector2{}));
    EXPECT_TRUE(Logged("End Drag Crate"));
    EXPECT_EQ(dragChanges, (std::vector<std::string>{"Crate:end"}));
}

// The tap comes after the release, with the measure of the drag the release
// ended; it walks the player only below 10 pixels.
struct TapCase {
    bool inRange;
    float lastMeasure;
    bool walks;
};

class RemoteDraggableTapTest : public RemoteDraggableTest, public testing::WithParamInterface<TapCase> {};

TEST_P(RemoteDraggableTapTest, AShortTapWalksThePlayerThere) {
    const TapCase& c = GetParam();
    StartDragLevel();
    std::optional<engine::Vector2> clicked;
    Messenger::NavigationClicked.Subscribe([&](const engine::Vector2& at) { clicked = at; },
                                           engine.FindObject("Camera")->SelfRef());
    crate->InRange(c.inRange);
    crate->draggedDistance = c.lastMeasure;  // a press in range starts a drag and resets it

    Pointer().Tap(Screen({2.2f, 0.3f}));
    Step(5);
    EXPECT_EQ(clicked.has_value(), c.walks);
    // The crate takes the tap: without the pass-through nothing walks.
    EXPECT_EQ(PlayerPosition().x > -4, c.walks);
    if (!c.walks) return;
    EXPECT_NEAR(clicked->x, 2.2f, 1e-3f);
    EXPECT_NEAR(clicked->y, 0.3f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Measures, RemoteDraggableTapTest,
                         testing::Values(TapCase{true, 50, true}, TapCase{false, 0, true}, TapCase{false, 9.9f, true},
                                         TapCase{false, 10, false}, TapCase{false, 20, false}));

TEST_F(RemoteDraggableTest, AfterADragThatTravelledATapOutOfRangeIsNotPassedOn) {
    StartDragLevel();
    Pointer().Press(Screen({2, 0}));
    Step();
    Pointer().Move(Screen({2.5f, 0}));
    Step(3);
    Pointer().Release(Screen({2.5f, 0}));
    Step();
    ASSERT_GT(crate->draggedDistance, RemoteDraggable::MinDragDistance);

    crate->InRange(false);
    Pointer().Tap(Screen({body->Position().x, body->Position().y}));
    Step(5);
    EXPECT_EQ(PlayerPosition().x, -4);
}

}  // namespace
