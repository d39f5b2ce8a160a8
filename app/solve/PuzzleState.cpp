/*
 * Boils a running level down to a sorted list of distinct text lines, so that two moments can be
 * compared as text. ReadPuzzleState gathers events, items and the held object from the game's
 * access points, then descends the scene tree, where PartOfPuzzle decides which components count
 * and AddComponentLines words them. Key and StateDifferences both work on the finished list and
 * need its order. Whatever gets no line cannot tell two states apart, so leaving something out
 * merges states in the search, while adding something that keeps changing multiplies them.
 */
#include "app/solve/PuzzleState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commands/ConditionFlag.h"
#include "engine/core/Engine.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/RigidBody2D.h"
#include "game/EventsManager.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "game/SceneLoadTrigger.h"
#include "interaction/CardReader.h"
#include "interaction/CountedItemContainer.h"
#include "interaction/TapTrigger.h"
#include "interaction/InteractableItemContainer.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "interaction/PickableOnHand.h"
#include "mechanisms/Conveyer.h"
#include "mechanisms/ConveyerEndContainer.h"
#include "mechanisms/ConveyerObjectProducer.h"
#include "mechanisms/CountedTrigger.h"
#include "mechanisms/ElectricConductor.h"
#include "mechanisms/ForceFieldController.h"
#include "mechanisms/ManufactureMachine.h"
#include "mechanisms/ObjectSpawner2D.h"
#include "mechanisms/PhysicsConveyer.h"
#include "mechanisms/RemoteDraggable.h"
#include "mechanisms/SwitchTrigger.h"
#include "player/PlayerCharacter.h"
#include "utils/LayerCollision2D.h"
#include "utils/LayerTrigger2D.h"

namespace {

// The nearest multiple of the grid, in world units; -0 reads as 0.
std::string Rounded(float value, float grid) {
    // With a grid of 0.5, 2.37 gives 4.74, rounds to 5 steps and reads as 2.5. The grid must not
    // be zero.
    const long long steps = std::llround(value / grid);
    char text[32];
    // The six significant digits of %g also hide float noise: three steps of 0.1f read as 0.3.
    std::snprintf(text, sizeof text, "%g", steps == 0 ? 0.0 : static_cast<double>(steps) * grid);
    return text;
}

// The components a puzzle is made of; pictures, sounds, depth sorting and
// the HUD only show it.
bool PartOfPuzzle(const engine::Component& component) {
    // A rigid body is decided here and never reaches the list below. Only dynamic ones count, as
    // the others are not moved by the physics forces.
    if (auto* body = dynamic_cast<const engine::RigidBody2D*>(&component)) {
        // What the player carries goes where he walks.
        const PlayerCharacter* player = PlayerCharacter::Instance.Get();
        const engine::SceneObject& object = component.Object();
        // Leaves out the player's own body and all below it in the hierarchy; otherwise each place
        // he stands in would be a new state.
        return body->BodyType() == engine::BodyType2D::Dynamic &&
               !(player && (&object == &player->Object() || object.IsDescendantOf(player->Object())));
    }
    // The casts also match derived classes. AddComponentLines sees only what passes here, so a new
    // kind of puzzle component has to be admitted here as well as worded there.
    return dynamic_cast<const InteractableWithRequiredPosition*>(&component) ||
           dynamic_cast<const SwitchTrigger*>(&component) || dynamic_cast<const CountedTrigger*>(&component) ||
           dynamic_cast<const ElectricConductor*>(&component) || dynamic_cast<const ConditionFlag*>(&component) ||
           dynamic_cast<const LayerTrigger2D*>(&component) ||
           dynamic_cast<const VeskUtils::LayerCollision2D*>(&component) ||
           dynamic_cast<const ForceFieldController*>(&component) || dynamic_cast<const RemoteDraggable*>(&component) ||
           dynamic_cast<const TapTrigger*>(&component) || dynamic_cast<const SceneLoadTrigger*>(&component) ||
           dynamic_cast<const CardReader*>(&component) || dynamic_cast<const Conveyer*>(&component) ||
           dynamic_cast<const PhysicsConveyer*>(&component) || dynamic_cast<const ManufactureMachine*>(&component) ||
           dynamic_cast<const ConveyerObjectProducer*>(&component) ||
           dynamic_cast<const ConveyerEndContainer*>(&component) || dynamic_cast<const ObjectSpawner2D*>(&component);
}

// The checks are independent, so one component can add several lines. Many write only the
// departure from the usual, such as disabled or refusing, and the absence of the line then stands
// for the normal case.
void AddComponentLines(const std::string& path, const engine::Component& component, float grid,
                       std::vector<std::string>& lines) {
    const std::string prefix = path + " " + component.TypeName();
    if (!component.Enabled()) lines.push_back(prefix + " disabled");
    if (auto* interactable = dynamic_cast<const InteractableWithRequiredPosition*>(&component)) {
        if (!interactable->interactable) lines.push_back(prefix + " not interactable");
        if (interactable->alwaysRefuse) lines.push_back(prefix + " refuses");
    }
    if (auto* held = dynamic_cast<const PickableOnHand*>(&component); held && held->IsOnHand())
        lines.push_back(prefix + " in the hand");
    if (auto* container = dynamic_cast<const InteractableItemContainer*>(&component))
        if (const engine::SceneObject* item = container->ContainedItem().Get())
            lines.push_back(prefix + " holds " + item->Name());
    // The exact number is kept, so each item taken out makes a different state.
    if (auto* counted = dynamic_cast<const CountedItemContainer*>(&component))
        lines.push_back(prefix + " items left " + std::to_string(counted->itemCountLeft));
    if (auto* sw = dynamic_cast<const SwitchTrigger*>(&component))
        lines.push_back(prefix + (sw->IsOn() ? " on" : " off") + (sw->IsWorking() ? "" : " not working"));
    if (auto* counter = dynamic_cast<const CountedTrigger*>(&component)) {
        // Counts past the one that triggers read as that one, or a machine
        // that keeps delivering would make a new state with each delivery.
        // (A puzzle that counts down again from above it is read coarsely.)
        const bool past = counter->Triggered() && counter->CurrentTriggerNum() >= counter->requiredTriggerNum;
        // With 3 required, a triggered counter at 3, 4 or 5 reads "count 3 or more triggered",
        // while an untriggered one at 2 reads "count 2".
        lines.push_back(prefix + " count " +
                        (past ? std::to_string(counter->requiredTriggerNum) + " or more"
                              : std::to_string(counter->CurrentTriggerNum())) +
                        (counter->Triggered() ? " triggered" : ""));
    }
    if (auto* conductor = dynamic_cast<const ElectricConductor*>(&component))
        lines.push_back(prefix + (conductor->IsOn() ? " powered" : " unpowered"));
    if (auto* flag = dynamic_cast<const ConditionFlag*>(&component); flag && flag->satisfied)
        lines.push_back(prefix + " satisfied");
    if (auto* field = dynamic_cast<const ForceFieldController*>(&component); field && field->InControl())
        lines.push_back(prefix + " in control");
    if (auto* body = dynamic_cast<const engine::RigidBody2D*>(&component)) {
        // Only the position is recorded, each axis rounded by itself. Bodies that differ just in
        // rotation or speed read alike, and small shifts vanish unless they cross a rounding
        // boundary.
        const engine::Vector2 at = body->Position();
        lines.push_back(prefix + " at " + Rounded(at.x, grid) + "," + Rounded(at.y, grid));
    }
}

// Goes into inactive objects too, unlike the listing of actions, because something switched off
// now may matter once it is switched on.
void AddObjectLines(const engine::SceneObject& object, float grid, std::vector<std::string>& lines) {
    const std::string path = object.Path();
    bool puzzle = false;
    for (const auto& component : object.Components())
        if (PartOfPuzzle(*component)) {
            puzzle = true;
            AddComponentLines(path, *component, grid, lines);
        }
    // The bare path records that the object exists, so its destruction changes the state even when
    // its components had nothing to say.
    if (puzzle) lines.push_back(path + (object.ActiveInHierarchy() ? "" : " inactive"));
    for (const auto& child : object.Children()) AddObjectLines(*child, grid, lines);
}

}  // namespace

// The newline after each line keeps the borders apart: "ab", "c" and "a", "bc" would otherwise
// give the same key. The search uses this text to recognise a state it has met before.
std::string PuzzleState::Key() const {
    std::string key;
    for (const std::string& line : lines) {
        key += line;
        key += '\n';
    }
    return key;
}

// Only the scene comes from the engine passed in; the rest is read through the game's static
// access points, so that engine has to be the one they currently refer to.
PuzzleState ReadPuzzleState(engine::Engine& engine, float grid) {
    PuzzleState state;
    if (GameController::EventsManager)
        for (const std::string& event : GameController::EventsManager->OccuredEvents())
            state.lines.push_back("event " + event);
    // Items are recorded by name alone; an empty inventory or a missing one adds nothing.
    if (const Inventory* inventory = GameController::Inventory.Get())
        for (const auto& [name, item] : inventory->Items()) state.lines.push_back("item " + name);
    if (const PlayerCharacter* player = PlayerCharacter::Instance.Get())
        if (IHeldObject* held = player->OnHandObject().Get())
            state.lines.push_back("holding " + held->HeldComponent().Object().Path());
    for (const auto& root : engine.ActiveScene().Roots()) AddObjectLines(*root, grid, state.lines);
    // Sorting makes the key independent of the order in which things were gathered. The removal of
    // duplicates below and the set differences in StateDifferences also work only on sorted lines.
    std::sort(state.lines.begin(), state.lines.end());
    // Objects alike in every line count once, so that a machine that keeps
    // making them does not make a new state with each one.
    state.lines.erase(std::unique(state.lines.begin(), state.lines.end()), state.lines.end());
    return state;
}

// Lines only in `state` get a plus, lines only in `other` a minus, pluses first. A switch turned
// on thus shows as a plus line ending in "on" and a minus line ending in "off"; equal states give
// an empty list.
std::vector<std::string> StateDifferences(const PuzzleState& state, const PuzzleState& other) {
    std::vector<std::string> added, removed, out;
    std::set_difference(state.lines.begin(), state.lines.end(), other.lines.begin(), other.lines.end(),
                        std::back_inserter(added));
    std::set_difference(other.lines.begin(), other.lines.end(), state.lines.begin(), state.lines.end(),
                        std::back_inserter(removed));
    for (const std::string& line : added) out.push_back("+ " + line);
    for (const std::string& line : removed) out.push_back("- " + line);
    return out;
}
