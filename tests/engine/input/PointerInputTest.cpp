// Pointer events: who receives a press, tap or drag, front to back, and
// what each event carries.
#include <gtest/gtest.h>

#include "tests/engine/input/PointerTestSupport.h"

using namespace engine;
using namespace pointertest;

namespace {

using PointerInputTest = PointerFixture;

// Tap only queues input. The handler runs inside the next Frame(), so a test must run a frame
// before it reads lines. The default box is one unit wide and centred on the tapped point.
TEST_F(PointerInputTest, HelloWorld) {
    SceneObject& door = Box("Door", {2, 1}, 0);
    auto& tappable = Add<Tappable>(door, "door");
    // ScreenOf gives (500 + 2 * 50, 250 + 1 * 50) = (600, 300), the pixel that position and
    // pressPosition must carry below.
    pointer.Tap(ScreenOf({2, 1}));
    EXPECT_TRUE(lines.empty()) << "dispatched in the frame's input step";
    Frame();
    ASSERT_EQ(lines, Lines{"door Tapped on Door"});
    const PointerEvent& tap = tappable.events.front();
    EXPECT_EQ(tap.position, Vector2(600, 300));
    EXPECT_EQ(tap.pressPosition, Vector2(600, 300));
    EXPECT_EQ(tap.delta, Vector2(0, 0));
    // The world point comes with the event, through the view camera.
    ASSERT_TRUE(tap.hasWorldPosition);
    // The world point is worked out from the pixel through the camera, so it is compared with a
    // tolerance, while the pixel values above must match exactly.
    EXPECT_NEAR(tap.worldPosition.x, 2, 1e-4f);
    EXPECT_NEAR(tap.worldPosition.y, 1, 1e-4f);
}

// The fixture's camera stands at z = -10 looking towards larger z, so a smaller z is nearer to it.
// UI comes before colliders, and a collider without a tap handler does not stop the search.
TEST_F(PointerInputTest, ATapGoesToTheFrontMostReceiverThatTakesTaps) {
    // The walkable ground lies behind everything and covers the whole level.
    SceneObject& ground = Box("Ground", {0, 0}, 50, {20, 10});
    Add<Tappable>(ground, "ground");
    // Far spans x from -6 to -4 and Near from -5 to -4. A tap at -4.5 lies on both and goes to
    // Near, as z 5 is in front of z 20. A tap at -5.5 misses Near.
    SceneObject& far = Box("Far", {-5, 0}, 20, {2, 2});
    Add<Tappable>(far, "far");
    SceneObject& near = Box("Near", {-4.5f, 0}, 5, {1, 1});
    Add<Tappable>(near, "near");
    Box("Decoration", {5, 0}, 1, {2, 2});  // takes nothing, so it lets taps through
    SceneObject& hud = engine.CreateObject("Hud");
    auto& panel = hud.AddComponent<Panel>();
    panel.rect = {0, 0, 200, 500};  // the left fifth of the screen: world x from -10 to -6
    Add<Tappable>(hud, "hud");

    struct Case {
        Vector2 world;
        const char* expected;
    };
    // World x -7 is pixel 150, inside the panel that ends at 200. The point (5, 0) falls through
    // Decoration to the ground, and (2, 3) has nothing but the ground under it.
    for (Case c : {Case{{-7, 0}, "hud Tapped on Hud"}, Case{{-4.5f, 0}, "near Tapped on Near"},
                   Case{{-5.5f, 0}, "far Tapped on Far"}, Case{{5, 0}, "ground Tapped on Ground"},
                   Case{{2, 3}, "ground Tapped on Ground"}}) {
        // The lines belong to the fixture and pile up over the taps, so each case starts from an
        // empty list.
        lines.clear();
        pointer.Tap(ScreenOf(c.world));
        Frame();
        EXPECT_EQ(lines, Lines{c.expected}) << c.world.x << ", " << c.world.y;
    }
}

// Elements are tried from the highest order down, and the world is reached once no element at the
// pixel leads to a handler.
TEST_F(PointerInputTest, UiElementsOnTopComeFirstAndElementsWithoutHandlersLetEventsThrough) {
    SceneObject& world = Box("Thing", {0, 0}, 0, {20, 10});
    Add<Tappable>(world, "world");
    auto panel = [&](const std::string& name, int order, bool takesTaps) -> SceneObject& {
        SceneObject& object = engine.CreateObject(name);
        auto& element = object.AddComponent<Panel>();
        // All panels share this rectangle, pixels 400 to 600 across and 200 to 300 up, so a tap at
        // (500, 250) lies on every one of them and their order alone decides.
        element.rect = {400, 200, 200, 100};
        element.order = order;
        if (takesTaps) Add<Tappable>(object, name);
        return object;
    };
    panel("Low", 1, true);
    SceneObject& glass = panel("Glass", 9, false);
    SceneObject& high = panel("High", 5, true);
    SceneObject& sameOrderLater = panel("Later", 5, true);

    pointer.Tap({500, 250});
    Frame();
    EXPECT_EQ(lines, Lines{"Later Tapped on Later"}) << "order 9 has no handler; of the two at 5 the later one";
    lines.clear();
    sameOrderLater.SetActive(false);
    // High keeps its enabled Tappable and loses just its Panel: without an enabled element there
    // is nothing to hit it through. The other two are switched off as whole objects, which leaves
    // Low.
    high.FindComponent<Panel>()->SetEnabled(false);
    glass.SetActive(false);
    pointer.Tap({500, 250});
    Frame();
    EXPECT_EQ(lines, Lines{"Low Tapped on Low"});
    lines.clear();
    // Pixel (100, 100) is world (-8, -3), still on the 20 x 10 box but left of and below the
    // panels.
    pointer.Tap({100, 100});
    Frame();
    EXPECT_EQ(lines, Lines{"world Tapped on Thing"}) << "outside every element's rectangle";
}

// The search for a handler starts at the object of the hit collider and goes up through its
// parents. Door has no collider of its own, so the tap can reach it through Handle alone.
TEST_F(PointerInputTest, HandlersOnAParentReceiveForTheirChildrensColliders) {
    SceneObject& door = engine.CreateObject("Door");
    Add<Tappable>(door, "door");
    SceneObject& handle = engine.CreateObject("Handle", &door);
    handle.GetTransform().SetPosition({3, 0, 0});
    handle.AddComponent<BoxCollider2D>();
    pointer.Tap(ScreenOf({3, 0}));
    Frame();
    EXPECT_EQ(lines, Lines{"door Tapped on Handle"}) << "the hit object is the collider's";
}

// Each of the two boxes that must be skipped would win by depth if its rule failed: Behind lies at
// z -20, behind the camera at -10, and Hidden at z 3 lies in front of Visible at z 8.
TEST_F(PointerInputTest, CollidersOutsideTheCameraRangeOrTheLayersAreNotHit) {
    Add<Tappable>(Box("Behind", {0, 0}, -20), "behind");
    SceneObject& hidden = Box("Hidden", {0, 0}, 3);
    hidden.SetLayer(5);
    Add<Tappable>(hidden, "hidden");
    Add<Tappable>(Box("Visible", {0, 0}, 8), "visible");
    // The mask has one bit per layer. This clears bit 5 and leaves the others set, so Hidden is
    // the one box the mask removes.
    pointer.colliderLayers = ~(1u << 5);
    pointer.Tap(ScreenOf({0, 0}));
    Frame();
    EXPECT_EQ(lines, Lines{"visible Tapped on Visible"});
}

// Two recorders on one object share a label, which shows the order across components: the release
// is reported before the tap, although the same input causes both.
TEST_F(PointerInputTest, PressReleaseAndTapOrder) {
    SceneObject& lever = Box("Lever", {0, 0}, 0);
    Add<Pressable>(lever, "lever");
    Add<Tappable>(lever, "lever");
    pointer.Press(ScreenOf({0, 0}));
    Frame();
    EXPECT_EQ(lines, Lines{"lever Pressed on Lever"});
    EXPECT_TRUE(pointer.IsPressed());
    // The pointer ends 0.1 units from the centre of a box that reaches 0.5 units each way, so the
    // release is still on the lever and the tap counts.
    pointer.Move(ScreenOf({0.1f, 0}));  // 5 pixels: no drag
    pointer.Release(ScreenOf({0.1f, 0}));
    Frame();
    EXPECT_EQ(lines, (Lines{"lever Pressed on Lever", "lever Released on Lever", "lever Tapped on Lever"}));
    EXPECT_FALSE(pointer.IsPressed());
}

// The release belongs to the receiver of the press wherever the pointer is by then. The tap is
// stricter: A was left before the release, and B was not under the press.
TEST_F(PointerInputTest, AReleaseGoesToThePressReceiverButATapNeedsTheSameReceiverAtBothEnds) {
    SceneObject& a = Box("A", {-3, 0}, 0);
    Add<Pressable>(a, "a");
    Add<Tappable>(a, "a");
    SceneObject& b = Box("B", {3, 0}, 0);
    Add<Tappable>(b, "b");
    pointer.Press(ScreenOf({-3, 0}));
    pointer.Release(ScreenOf({3, 0}));
    Frame();
    EXPECT_EQ(lines, (Lines{"a Pressed on A", "a Released on A"})) << "no tap for either";
}

// The distance is measured from the press point, not summed over moves, and exactly ten pixels are
// enough: (6, 8) is sqrt(36 + 64) = 10 away.
TEST_F(PointerInputTest, ADragBeginsAfterTenPixelsAndCancelsTheTapOfItsReceiverOnly) {
    SceneObject& card = Box("Card", {0, 0}, 0, {4, 4});
    auto& everything = Add<Everything>(card, "card");
    const Vector2 press = ScreenOf({0, 0});
    pointer.Press(press);
    Frame();
    pointer.Move(press + Vector2{6, 0});
    Frame();
    EXPECT_EQ(lines, Lines{"card Pressed on Card"}) << "6 pixels: not a drag yet";
    pointer.Move(press + Vector2{6, 8});  // 10 pixels away
    Frame();
    pointer.Move(press + Vector2{30, 8});
    Frame();
    pointer.Release(press + Vector2{30, 8});
    Frame();
    // The move that crosses the threshold gives both DragStarted and a first DragMoved. At the end
    // Released comes before DragEnded, and no Tapped follows because this receiver took the drag.
    EXPECT_EQ(lines, (Lines{"card Pressed on Card", "card DragStarted on Card", "card DragMoved on Card",
                            "card DragMoved on Card", "card Released on Card", "card DragEnded on Card"}))
        << "the drag took the tap";
    // Events are stored in the order of the lines: 0 is the press, 1 the drag start, 2 and 3 the
    // two moves.
    const PointerEvent& start = everything.events[1];
    EXPECT_EQ(start.position, press + Vector2(6, 8));
    // The delta counts from the previous pointer position, not from the press: (6, 8) less (6, 0)
    // is (0, 8). The later move gives (30, 8) less (6, 8), which is (24, 0).
    EXPECT_EQ(start.delta, Vector2(0, 8));
    EXPECT_EQ(start.pressPosition, press);
    EXPECT_EQ(everything.events[3].delta, Vector2(24, 0));

    // A receiver that takes taps but not drags keeps its tap when another
    // receiver (here its parent) takes the drag.
    lines.clear();
    SceneObject& sheet = engine.CreateObject("Sheet");
    Add<Draggable>(sheet, "sheet");
    // Button spans x from 5 to 7, clear of Card, which ends at 2. The 20 pixels of movement are
    // 0.4 units, so the drag starts but the pointer is still on Button at the release.
    SceneObject& button = Box("Button", {6, 0}, -1, {2, 2});
    button.SetParent(&sheet, true);
    Add<Tappable>(button, "button");
    pointer.Press(ScreenOf({6, 0}));
    pointer.Move(ScreenOf({6, 0}) + Vector2{20, 0});
    pointer.Release(ScreenOf({6, 0}) + Vector2{20, 0});
    Frame();
    // The drag goes up to the parent, yet its events name Button as the hit object. The tap is
    // reported before the drag's end.
    EXPECT_EQ(lines, (Lines{"sheet DragStarted on Button", "sheet DragMoved on Button", "button Tapped on Button",
                            "sheet DragEnded on Button"}));
}

TEST_F(PointerInputTest, AReceiverCanPassItsDragOnToAnother) {
    // A list element that hands sideways drags to its scroll view.
    class Element : public Recorder, public IDragStartHandler, public IDragMoveHandler, public IDragEndHandler {
    public:
        Ref<Draggable> scroller;
        // Decided once at the start and kept for the rest of the gesture, so that one receiver
        // gets the start, the moves and the end even if the pointer later changes direction.
        bool passing = false;
        void OnDragStarted(const PointerEvent& event) override {
            // Relies on the start event's delta. Moving (15, 0) gives 15 > 0 and passes the drag
            // on; (0, 15) does not. Equal parts count as not sideways.
            passing = std::abs(event.delta.x) > std::abs(event.delta.y);
            // The event is handed on unchanged, so the list writes Item as its hit object. With no
            // scroller set the element records the drag itself.
            if (passing && scroller) scroller->OnDragStarted(event);
            else Write("DragStarted", event);
        }
        void OnDragMoved(const PointerEvent& event) override {
            if (passing && scroller) scroller->OnDragMoved(event);
            else Write("DragMoved", event);
        }
        void OnDragEnded(const PointerEvent& event) override {
            if (passing && scroller) scroller->OnDragEnded(event);
            else Write("DragEnded", event);
        }
    };
    SceneObject& list = engine.CreateObject("List");
    auto& scroller = Add<Draggable>(list, "list");
    SceneObject& item = Box("Item", {0, 0}, 0, {2, 2});
    auto& element = Add<Element>(item, "item");
    element.scroller = scroller.SelfRef<Draggable>();
    const Vector2 start = ScreenOf({0, 0});
    for (Vector2 direction : {Vector2{1, 0}, Vector2{0, 1}}) {
        pointer.Press(start);
        // Fifteen pixels pass the threshold in one move, so each gesture yields one start, one
        // move and one end within a single frame.
        pointer.Move(start + direction * 15);
        pointer.Release(start + direction * 15);
        Frame();
    }
    EXPECT_EQ(lines, (Lines{"list DragStarted on Item", "list DragMoved on Item", "list DragEnded on Item",
                            "item DragStarted on Item", "item DragMoved on Item", "item DragEnded on Item"}));
}

// The gesture outlives its receiver: later events have nobody to go to, but the release must still
// clear the pressed state. The 50 pixel move would otherwise have started a drag.
TEST_F(PointerInputTest, AReceiverDestroyedDuringAGestureIsSkipped) {
    SceneObject& balloon = Box("Balloon", {0, 0}, 0);
    Add<Everything>(balloon, "balloon");
    pointer.Press(ScreenOf({0, 0}));
    Frame();
    balloon.Destroy();
    Frame();
    pointer.Move(ScreenOf({1, 0}));
    pointer.Release(ScreenOf({1, 0}));
    Frame();
    EXPECT_EQ(lines, Lines{"balloon Pressed on Balloon"});
    EXPECT_FALSE(pointer.IsPressed());
}

// The world point is the camera's at the time of each event, not the press's.
TEST_F(PointerInputTest, AReleaseCarriesTheWorldPointThroughTheCameraWhereItIsThen) {
    // The box is 20 units wide so that the pointer is still on it after the camera moves; a unit
    // box would lose the tap.
    SceneObject& door = Box("Door", {2, 1}, 0, {20, 20});
    auto& tappable = Add<Tappable>(door, "door");
    pointer.Press(ScreenOf({2, 1}));
    Frame();
    // With the camera one unit to the right, pixel 600 shows world x 1 + 100 / 50 = 3 instead of
    // 2.
    engine.FindObject("Camera")->GetTransform().SetPosition({1, 0, -10});
    pointer.Release(ScreenOf({2, 1}));
    Frame();
    ASSERT_FALSE(tappable.events.empty());
    const PointerEvent& tap = tappable.events.back();
    ASSERT_TRUE(tap.hasWorldPosition);
    EXPECT_NEAR(tap.worldPosition.x, 3, 1e-4f);
}

// The fixture adds a camera to its own engine alone, so this second engine has none. The collider
// is 100 units wide, which rules out a plain miss as the reason for the silence.
TEST_F(PointerInputTest, WithoutACameraOnlyUiIsHit) {
    Engine bare;
    SceneObject& thing = bare.CreateObject("Thing");
    thing.AddComponent<BoxCollider2D>().SetSize({100, 100});
    Add<Tappable>(thing, "thing");
    bare.Service<PointerInput>().Tap({10, 10});
    bare.RunFrame(1.0f / 60);
    EXPECT_TRUE(lines.empty());
}

// The release does not search again: it checks the press's hits. What comes
// under the pointer after the press takes no tap, and the press receiver
// keeps its tap only while the pointer still lies on what it was hit through.
enum class Between { MakeInFront, MoveInFront, MakeUiOver, MovePressReceiverAway, DisablePressCollider };

// One change made between press and release, with the complete list of lines expected after it. An
// empty list means that nobody gets the tap.
struct TapReuseCase {
    const char* name;
    Between change;
    Lines expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const TapReuseCase& c, std::ostream* os) { *os << c.name; }

class TapReuseTest : public PointerFixture, public ::testing::WithParamInterface<TapReuseCase> {};

TEST_P(TapReuseTest, ATapGoesToThePressReceiverOnlyWhileThePointerIsStillOnIt) {
    // Ground lies under the pointer throughout. If the release searched again, it would take the
    // tap in the two cases where the door loses it, and the empty lists would fail.
    SceneObject& ground = Box("Ground", {0, 0}, 50, {20, 10});
    Add<Tappable>(ground, "ground");
    SceneObject& door = Box("Door", {2, 1}, 0);
    Add<Tappable>(door, "door");
    SceneObject& shelf = Box("Shelf", {-4, 1}, 0);
    Add<Tappable>(shelf, "shelf");
    pointer.Press(ScreenOf({2, 1}));
    Frame();
    switch (GetParam().change) {
        case Between::MakeInFront: Add<Tappable>(Box("Cover", {2, 1}, -1), "cover"); break;
        // Shelf begins six units to the left, so it was not among the press's hits although it
        // existed then.
        case Between::MoveInFront: shelf.GetTransform().SetPosition({2, 1, -1}); break;
        case Between::MakeUiOver: {
            SceneObject& hud = engine.CreateObject("Hud");
            hud.AddComponent<Panel>().rect = {0, 0, 1000, 500};
            Add<Tappable>(hud, "hud");
            break;
        }
        case Between::MovePressReceiverAway: door.GetTransform().SetPosition({-6, 1, 0}); break;
        // The Tappable itself stays enabled. Losing the collider that the press went through is
        // enough to lose the tap.
        case Between::DisablePressCollider: door.FindComponent<BoxCollider2D>()->SetEnabled(false); break;
    }
    // Gives the change a whole frame to take effect before the release is queued.
    Frame();
    pointer.Release(ScreenOf({2, 1}));
    Frame();
    EXPECT_EQ(lines, GetParam().expected) << "the ground behind was hit at the press but is not the tap receiver";
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Changes, TapReuseTest,
    ::testing::Values(TapReuseCase{"AReceiverMadeInFront", Between::MakeInFront, {"door Tapped on Door"}},
                      TapReuseCase{"AReceiverMovedInFront", Between::MoveInFront, {"door Tapped on Door"}},
                      TapReuseCase{"AUiElementMadeOver", Between::MakeUiOver, {"door Tapped on Door"}},
                      TapReuseCase{"ThePressReceiverMovedAway", Between::MovePressReceiverAway, {}},
                      TapReuseCase{"ThePressCollidersDisabled", Between::DisablePressCollider, {}}),
    [](const ::testing::TestParamInfo<TapReuseCase>& info) { return std::string(info.param.name); });

}  // namespace
