#pragma once
// The game's broadcast streams. Parts that must react to something that
// happens elsewhere (a tap on the walkable ground, an item picked up, a
// change of the inventory) subscribe here instead of holding a reference to
// whoever causes it. Publishing is synchronous, in subscription order; nothing
// is queued or replayed. The streams live for the whole process and are
// shared by all scenes; subscribers tie each subscription to their own scene
// object, so it ends with that object:
//
//     Messenger::NavigationClicked.Subscribe([this](const engine::Vector2& at) { Close(); }, Object().SelfRef());
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/sched/Subject.h"

class ItemData;

class Messenger {
public:
    // An item definition and the scene object it came from (none when the
    // item comes from a saved game or is added by name).
    using ItemInfo = std::pair<std::shared_ptr<ItemData>, engine::Ref<engine::SceneObject>>;

    // Where a level puts the player when it starts: the position (a z of 0
    // keeps the player's own), and whether its navigation agent jumps there
    // too rather than walking.
    struct StartPose {
        engine::Vector3 position;
        bool warpAgent = false;
    };

    Messenger() = delete;

    // The world point of a tap on the walkable ground.
    static inline engine::Subject<engine::Vector2> NavigationClicked;
    // Once per item a pickable yields, with the pickable's own object.
    static inline engine::Subject<ItemInfo> ItemPicked;
    static inline engine::Subject<ItemInfo> InventoryAdded;
    static inline engine::Subject<std::shared_ptr<ItemData>> InventoryRemoved;
    // The level number, every time it is set (also to the value it had).
    static inline engine::Subject<int> LevelChapterChanged;
    // On a level's first frame, before its start point's event; the player
    // listens. A level with no listener places nobody and runs no start event.
    static inline engine::Subject<StartPose> PlayerStartPose;
    // True asks the HUD to show its inventory bar (the hat does, when an item
    // goes into it); the HUD listens.
    static inline engine::Subject<bool> InventoryBarWanted;
    static inline engine::Subject<std::string> DataLoadingStart;
    static inline engine::Subject<std::string> DataLoadingEnd;
};
