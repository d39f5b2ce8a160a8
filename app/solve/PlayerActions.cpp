/*
 * Finds what a player could do in the active scene and plays one such action as pointer events.
 * ListPlayerActions walks the active objects and turns what it finds into PlayerAction records,
 * which point at live objects of that session and carry a label. PlayAction picks a helper by the
 * record's kind; the helper works out points on colliders, queues events and runs frames so that
 * the session consumes them. The order inside the helpers matters: walking moves the view, so the
 * exact tap point is looked for only after the object is on the screen. All state lives in the
 * session and its engine, and failure is reported as false.
 */
#include "app/solve/PlayerActions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/solve/SolveSession.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/PointerInput.h"
#include "engine/object/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/ui/UiRect.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "game/SceneLoadTrigger.h"
#include "interaction/HandPickableOption.h"
#include "interaction/InteractableWithRequiredItem.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "interaction/PickableOnHand.h"
#include "interaction/TapTrigger.h"
#include "mechanisms/DraggableButton.h"
#include "mechanisms/RemoteDraggable.h"
#include "player/HatAnimation.h"
#include "player/NavigationInputDetector.h"
#include "player/PlayerCharacter.h"
#include "ui/GameplayUI.h"
#include "ui/InventoryUI.h"
#include "ui/ItemButton.h"
#include "utils/LayerCollision2D.h"
#include "utils/LayerTrigger2D.h"

using namespace engine;

namespace {

// Null both without a Screen service and without a view camera, so callers need a single check.
Camera* ViewCamera(Engine& engine) {
    Screen* screen = engine.FindService<Screen>();
    return screen ? screen->ViewCamera() : nullptr;
}

// For points on scene objects, which stay right in world units when the view moves; ScreenEvent
// serves the inventory icon, whose place is known on the screen.
nlohmann::json WorldEvent(const char* type, Vector2 world) {
    return {{"type", type}, {"world", {world.x, world.y}}};
}
nlohmann::json ScreenEvent(const char* type, Vector2 screen) {
    return {{"type", type}, {"screen", {screen.x, screen.y}}};
}

// The first enabled collider on the object itself. Children are not searched, which is why
// UseDialog looks through a button's children on its own.
Collider2D* TapCollider(SceneObject& object) {
    for (const auto& component : object.Components())
        if (auto* collider = dynamic_cast<Collider2D*>(component.get()); collider && collider->Enabled()) return collider;
    return nullptr;
}

// The world rectangle around a collider's shape.
bool ColliderBounds(const Collider2D& collider, Vector2& min, Vector2& max) {
    std::vector<std::vector<Vector2>> polygons;
    collider.WorldPolygons(polygons);
    bool any = false;
    for (const auto& polygon : polygons)
        for (const Vector2& p : polygon) {
            // The first point sets both corners, so callers may pass them uninitialised; later
            // points only widen the box.
            min = any ? Vector2{std::min(min.x, p.x), std::min(min.y, p.y)} : p;
            max = any ? Vector2{std::max(max.x, p.x), std::max(max.y, p.y)} : p;
            any = true;
        }
    // False for a collider without any points; the corners are then left as they came and must not
    // be read.
    return any;
}

// The middle of the bounding box, which for a bent or hollow shape can lie outside the shape. That
// is good enough to walk or drag towards; a tap needs the checks in TapPoint.
std::optional<Vector2> Centre(SceneObject& object) {
    Collider2D* collider = TapCollider(object);
    Vector2 min, max;
    if (!collider || !ColliderBounds(*collider, min, max)) return std::nullopt;
    return Vector2{(min.x + max.x) / 2, (min.y + max.y) / 2};
}

// Keeps one unit clear of each border: on a screen 800 wide, x from 1 to 799 counts as visible.
// Without a camera size above 2 nothing does.
bool OnScreen(const Camera& camera, Vector2 world) {
    const Vector2 screen = camera.WorldToScreen({world.x, world.y, 0}).XY();
    const Vector2 size = camera.ScreenSize();
    return screen.x >= 1 && screen.y >= 1 && screen.x <= size.x - 1 && screen.y <= size.y - 1;
}

// A world point on the object's collider, on the screen, where a tap reaches
// the object itself (not one in front of it); none when there is no such point.
std::optional<Vector2> TapPoint(Engine& engine, SceneObject& object) {
    Camera* camera = ViewCamera(engine);
    Collider2D* collider = TapCollider(object);
    Vector2 min, max;
    if (!camera || !collider || !ColliderBounds(*collider, min, max)) return std::nullopt;
    PointerInput& pointer = engine.Service<PointerInput>();
    constexpr int kSteps = 4;
    // The centre is tried first, then a 5 by 5 grid over the inner part of the box. The fractions
    // are 0.1, 0.3, 0.5, 0.7 and 0.9, so a box from 0 to 10 is probed at 1, 3, 5, 7 and 9, clear
    // of its very edges.
    std::vector<Vector2> candidates{{(min.x + max.x) / 2, (min.y + max.y) / 2}};
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            candidates.push_back({min.x + (max.x - min.x) * (0.1f + 0.8f * i / kSteps),
                                  min.y + (max.y - min.y) * (0.1f + 0.8f * j / kSteps)});
    for (const Vector2& point : candidates) {
        // The box can be larger than the shape, so a candidate in an empty corner is dropped
        // before the pointer is asked about it.
        if (!collider->OverlapPoint(point) || !OnScreen(*camera, point)) continue;
        const Vector2 screen = camera->WorldToScreen({point.x, point.y, 0}).XY();
        // Another object in front would take the tap, so the receiver has to be this very object;
        // a partly covered one is still found through a later candidate.
        if (pointer.TapReceiverAt(screen).Get() == &object) return point;
    }
    return std::nullopt;
}

// Walks the player towards `world` by taps on the walkable ground at the
// edge of the screen until the point is on the screen; false when it stays off.
bool BringIntoView(SolveSession& session, Vector2 world) {
    Engine& engine = session.GetEngine();
    constexpr int kWalks = 6;
    // Each round looks, then walks at most once. The bound ends the attempt when the player is
    // blocked or the point never comes nearer.
    for (int walk = 0; walk < kWalks; ++walk) {
        Camera* camera = ViewCamera(engine);
        if (!camera) return false;
        if (OnScreen(*camera, world)) return true;
        const Vector2 size = camera->ScreenSize();
        Vector2 screen = camera->WorldToScreen({world.x, world.y, 0}).XY();
        const Vector2 middle{size.x / 2, size.y / 2};
        PointerInput& pointer = engine.Service<PointerInput>();
        // From the edge towards the middle, the first point that is walkable ground.
        std::optional<Vector2> ground;
        // A factor of 1 would be the screen's edge, so the search starts near it, for the longest
        // walk, and steps inwards until a tap would land on the ground.
        for (float f = 0.85f; f > 0.1f && !ground; f -= 0.15f) {
            Vector2 toward{screen.x - middle.x, screen.y - middle.y};
            // How many half screens away the point is, on the worse axis. On an 800 by 600 screen
            // a point at (1200, 300) gives 800 / 400 = 2, and with f = 0.85 the tap goes to x =
            // 400 + 800 / 2 * 0.85 = 740.
            const float scale = std::max(std::abs(toward.x) / (size.x / 2), std::abs(toward.y) / (size.y / 2));
            // Zero means the point projects onto the very middle, which gives no direction to walk
            // in and would divide by zero below.
            if (scale <= 0) return false;
            const Vector2 at{middle.x + toward.x / scale * f, middle.y + toward.y / scale * f};
            SceneObject* receiver = pointer.TapReceiverAt(at).Get();
            if (receiver && receiver->FindComponent<NavigationInputDetector>())
                ground = camera->ScreenToWorld({at.x, at.y, 0}).XY();
        }
        if (!ground) return false;
        session.Queue(WorldEvent("tap", *ground));
        // The walk has to end before the next round measures, since the point's place on the
        // screen changes while the view moves.
        session.Settle(600);
        // The walk itself may have led through an exit; the action's object then belongs to a
        // level already left.
        if (session.LeftTo()) return false;
    }
    // The loop checks before each walk, so the result of the last one is judged here.
    Camera* camera = ViewCamera(engine);
    return camera && OnScreen(*camera, world);
}

// Taps the object where a finger reaches it, walking towards it first when needed.
bool TapObject(SolveSession& session, SceneObject& object) {
    // The centre only steers the walk. TapPoint comes afterwards because what is visible and what
    // receives a tap depend on where the camera ended up.
    std::optional<Vector2> centre = Centre(object);
    if (!centre || !BringIntoView(session, *centre)) return false;
    std::optional<Vector2> point = TapPoint(session.GetEngine(), object);
    if (!point) return false;
    session.Queue(WorldEvent("tap", *point));
    // One frame takes in the tap; what it sets off is not waited for here.
    session.Run(1);
    return true;
}

// Counts everything that is not a way on: with scenes A, B, C and level B, exits to A, to B itself
// and to a scene missing from the list are all left out, and only C stays.
bool LeavesBackwards(Engine& engine, const SceneObject& object, const std::string& level) {
    const auto* exit = object.FindComponent<SceneLoadTrigger>();
    return exit && !SceneComesAfter(engine.GetProject().scenes, level, exit->sceneName);
}

// Drags the icon of the item's button in the bar onto the object.
bool UseItem(SolveSession& session, const PlayerAction& action) {
    Engine& engine = session.GetEngine();
    SceneObject* target = action.target.Get();
    std::optional<Vector2> centre = target ? Centre(*target) : std::nullopt;
    if (!centre || !BringIntoView(session, *centre)) return false;
    GameplayUI* hud = GameplayUI::Instance.Get();
    InventoryUI* bar = hud ? hud->inventoryUIRef.Get() : nullptr;
    if (!bar) return false;
    // A closed bar shows no icons to drag, so the hat is tapped first and the bar gets 30 frames
    // to open.
    if (!bar->Object().ActiveInHierarchy()) {
        HatAnimation* hat = engine.FindInScenes<HatAnimation>();
        if (!hat || !TapObject(session, hat->Object())) return false;
        session.Run(30);
    }
    auto button = bar->itemButtons.find(action.item);
    ItemButton* itemButton = button == bar->itemButtons.end() ? nullptr : button->second.Get();
    DraggableButton* icon = itemButton ? itemButton->DraggableRef().Get() : nullptr;
    UiRect* rect = icon ? icon->Object().FindComponent<UiRect>() : nullptr;
    std::optional<Vector2> point = TapPoint(engine, *target);
    // Checked before the press, so giving up here leaves no finger held down.
    if (!rect || !point) return false;
    const Rect area = rect->ScreenRect();
    const Vector2 from{area.x + area.width / 2, area.y + area.height / 2};
    // Upwards first: a drag that starts sideways scrolls the bar instead.
    session.Queue(ScreenEvent("press", from));
    // Frames run between the events so that press, lift, move and release are met one after
    // another, as in a real drag.
    session.Run(1);
    session.Queue(ScreenEvent("move", {from.x, from.y + 60}));
    session.Run(4);
    session.Queue(WorldEvent("move", *point));
    session.Run(4);
    session.Queue(WorldEvent("release", *point));
    session.Run(1);
    return true;
}

// Taps the held object, then the dialog's button.
bool UseDialog(SolveSession& session, const PlayerAction& action) {
    SceneObject* held = action.target.Get();
    auto* pickable = held ? held->FindComponent<PickableOnHand>() : nullptr;
    if (!pickable || !TapObject(session, *held)) return false;
    // Gives the option dialog time to appear before its button is looked for and tapped.
    session.Run(20);
    HandPickableOption* dialog = pickable->optionRef.Get();
    if (!dialog) return false;
    SceneObject* button = (action.kind == PlayerAction::Kind::PutDown ? dialog->dropDialogRef : dialog->destroyDialogRef).Get();
    if (!button) return false;
    // The button's collider may sit on a child.
    SceneObject* tapped = TapCollider(*button) ? button : nullptr;
    // Runs only when the button has no enabled collider of its own, and looks at direct children,
    // not deeper.
    for (std::size_t i = 0; !tapped && i < button->ChildCount(); ++i)
        if (TapCollider(*button->Child(i))) tapped = button->Child(i);
    return tapped && TapObject(session, *tapped);
}

// Presses on the body, moves the finger to the trigger's centre at about the
// pull's top speed, holds it there while the body follows, and lets go.
bool DragBody(SolveSession& session, const PlayerAction& action) {
    Engine& engine = session.GetEngine();
    SceneObject* body = action.target.Get();
    SceneObject* trigger = action.destination.Get();
    if (!body || !trigger) return false;
    // Unlike a tap, a drag does not walk first: a body off the screen has no tap point, so the
    // action fails before anything is pressed.
    std::optional<Vector2> to = Centre(*trigger);
    std::optional<Vector2> from = TapPoint(engine, *body);
    if (!to || !from) return false;
    const float speed = 3;  // world units a second, below the pull's top speed
    const float distance = std::hypot(to->x - from->x, to->y - from->y);
    // Each step lasts two frames at 60 a second. A distance of 6 takes 6 / 3 * 60 / 2 = 60 steps,
    // or 120 frames; very short drags still get two steps.
    const long long steps = std::max<long long>(2, std::llround(distance / speed * 60 / 2));
    session.Queue(WorldEvent("press", *from));
    session.Run(1);
    // Starts at 1 because the press already was at the start point, and ends with t = 1, exactly
    // on the trigger's centre.
    for (long long i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        session.Queue(WorldEvent("move", {from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t}));
        session.Run(2);
    }
    // The body trails behind the finger, so the hold of 90 frames lets it arrive before the
    // release drops it.
    session.Run(90);
    session.Queue(WorldEvent("release", *to));
    session.Run(1);
    return true;
}

bool Tappable(const SceneObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return false;
    // The hat is no action of its own; UseItem taps it when the bar has to be opened.
    if (object.FindComponent<HatAnimation>()) return false;
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        if (auto* interactable = dynamic_cast<const InteractableWithRequiredPosition*>(component.get()))
            if (interactable->Interactable()) return true;
        if (dynamic_cast<const TapTrigger*>(component.get())) return true;
    }
    return false;
}

bool TakesItems(const SceneObject& object) {
    // The bar offers to the first item taker of the object under the finger.
    const auto* taker = object.FindComponent<InteractableWithRequiredItem>();
    // Only that first taker counts: if it is disabled, a second one on the same object does not
    // make the object a target.
    return taker && taker->Enabled() && taker->Interactable() && object.ActiveInHierarchy();
}

// Parents come before their children, in hierarchy order, and an inactive object hides its whole
// subtree. The order of the action list rests on this.
void CollectObjects(SceneObject& object, std::vector<SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    out.push_back(&object);
    for (const auto& child : object.Children()) CollectObjects(*child, out);
}

}  // namespace

// Strictly after, so a level does not come after itself.
bool SceneComesAfter(const std::vector<std::string>& scenes, const std::string& level, const std::string& scene) {
    auto here = std::find(scenes.begin(), scenes.end(), level);
    auto there = std::find(scenes.begin(), scenes.end(), scene);
    return here != scenes.end() && there != scenes.end() && there > here;
}

// LevelSolver.cpp may take an action by its index from a second list made after a replay. The
// order must therefore follow from the session's state alone, never from addresses or chance.
std::vector<PlayerAction> ListPlayerActions(SolveSession& session) {
    Engine& engine = session.GetEngine();
    std::vector<SceneObject*> objects;
    for (const auto& root : engine.ActiveScene().Roots()) CollectObjects(*root, objects);
    PlayerCharacter* player = PlayerCharacter::Instance.Get();
    IHeldObject* held = player ? player->OnHandObject().Get() : nullptr;
    SceneObject* heldObject = held ? &held->HeldComponent().Object() : nullptr;
    // Tapping with something in the hand offers it to the object, so the tap's label says what was
    // held.
    const std::string holding = heldObject ? " holding " + heldObject->Name() : "";

    std::vector<PlayerAction> actions;
    for (SceneObject* object : objects) {
        // The held object is left to the put down and throw away actions below.
        if (object == heldObject || !Tappable(*object) || LeavesBackwards(engine, *object, session.Level())) continue;
        actions.push_back({PlayerAction::Kind::Tap, object->SelfRef(), {}, {}, "tap " + object->Path() + holding});
    }
    // Pairs every carried item with every taker: two items and three takers give six actions.
    // Whether the item fits shows only when it is played.
    if (const Inventory* inventory = GameController::Inventory.Get())
        for (const auto& [name, item] : inventory->Items())
            for (SceneObject* object : objects)
                if (TakesItems(*object))
                    actions.push_back({PlayerAction::Kind::UseItem, object->SelfRef(), {}, name,
                                       "use " + name + " on " + object->Path()});
    if (held) {
        if (held->AllowDrop())
            actions.push_back({PlayerAction::Kind::PutDown, heldObject->SelfRef(), {}, {}, "put down " + heldObject->Name()});
        if (held->AllowDestory())
            actions.push_back(
                {PlayerAction::Kind::ThrowAway, heldObject->SelfRef(), {}, {}, "throw away " + heldObject->Name()});
    }
    for (SceneObject* object : objects) {
        const auto* draggable = object->FindComponent<RemoteDraggable>();
        if (!draggable || !draggable->Enabled() || !draggable->InRange() || !object->FindComponent<RigidBody2D>()) continue;
        // Trigger layers are bit masks: an object on layer 3 has the bit 8, and a trigger takes it
        // when its mask contains that bit.
        const unsigned layerBit = 1u << object->Layer();
        for (SceneObject* trigger : objects) {
            if (trigger == object) continue;
            const auto* area = trigger->FindComponent<LayerTrigger2D>();
            const auto* solid = trigger->FindComponent<VeskUtils::LayerCollision2D>();
            const bool takes = (area && area->Enabled() && (area->triggerLayer & layerBit)) ||
                               (solid && solid->Enabled() && (solid->triggerLayer & layerBit));
            // DragBody aims at the centre of the trigger's collider, so a trigger without an
            // enabled one could not be played.
            if (takes && TapCollider(*trigger))
                actions.push_back({PlayerAction::Kind::Drag, object->SelfRef(), trigger->SelfRef(), {},
                                   "drag " + object->Path() + " to " + trigger->Path()});
        }
    }
    // Added unconditionally, so the list is never empty.
    actions.push_back({PlayerAction::Kind::Wait, {}, {}, {}, "wait"});
    return actions;
}

// True means the input was delivered, not that the game accepted it or that anything changed.
bool PlayAction(SolveSession& session, const PlayerAction& action) {
    switch (action.kind) {
        case PlayerAction::Kind::Tap: return action.target.Get() && TapObject(session, *action.target.Get());
        case PlayerAction::Kind::UseItem: return UseItem(session, action);
        case PlayerAction::Kind::PutDown:
        case PlayerAction::Kind::ThrowAway: return UseDialog(session, action);
        case PlayerAction::Kind::Drag: return DragBody(session, action);
        case PlayerAction::Kind::Wait: session.Run(kWaitFrames); return true;
    }
    return false;
}
