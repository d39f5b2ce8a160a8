#pragma once
// The one controller that lives for the whole run: it owns the progress (story
// events, inventory, save file manager), remembers the start point through
// which the player enters the next level, carries the game between the menu
// and the levels, and keeps the time of the last rewarded advertisement.
//
// The static access points are weak handles (and a shared EventsManager), so
// they read as none once the controller's object is gone, also between test
// engines; nothing here can dangle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"

namespace engine {
class Scene;
}

class EventsManager;
class GameSaveManager;
class Inventory;

class GameController : public engine::Component {
public:
    TQ_REFLECT(GameController)

    // The live controller: the first one created; later ones destroy their object.
    static inline engine::Ref<GameController> Instance;
    // The save file manager and inventory on the controller's own object.
    static inline engine::Ref<::GameSaveManager> GameSaveManager;
    static inline engine::Ref<::Inventory> Inventory;
    // The story events of this run; made by the controller, dropped with it.
    static inline std::shared_ptr<::EventsManager> EventsManager;

    // Start point index for the next level; -1 places the player at playerPosition.
    std::int32_t overridePlayerPosition = 0;
    engine::Vector2 playerPosition{0, 0};
    float adsMoveSpeedUpgradeFactor = 1.25f;
    std::int32_t adsWatchIntervaleSec = 100;
    std::int32_t currentLevel = 0;
    // Ticks (100 ns since 0001-01-01 UTC) of the last watched advertisement;
    // memory only, so a restart ends the upgrade.
    std::int64_t lastAdsWatchTime = 0;
    // Where continue goes when the save names no scene, or names one the
    // project does not have.
    std::string firstLevelScene = "Level_1_1";

    // Sets the start point, changes to `sceneName`, then saves at once with
    // that scene and start point. A name the project does not have is logged
    // and changes nothing.
    void LoadScene(const std::string& sceneName, int playerPositoinIndex);
    // Saves the progress; an empty name saves the active scene's name.
    void SaveGame(const std::string& overrideSceneName = {});
    // Continue: reads the save, changes scene, restores events, start point and items.
    void LoadGame();
    // New game: empties the save file, the events, the start point and the inventory.
    void ClearSave();

    void SetAdsWatchedAndGiveUpgrade();
    // Whether fewer than adsWatchIntervaleSec whole seconds passed since the
    // last advertisement (a clock set back keeps it true).
    bool HasAdsUpgrade() const;
    // The story events of this run in order of occurrence (for the state dump).
    std::vector<std::string> OccuredEvents() const;
    // Seconds left of the upgrade; 1..adsWatchIntervaleSec while it is active.
    std::int64_t SecToUpgradeExpire() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // Changes to `sceneName` behind the transition helper's mask (the helper
    // is made from its template when there is none); false when the helper
    // refuses because a change is already running.
    bool ChangeScene(const std::string& sceneName);
    void OnActiveSceneChanged(const std::string& previousScene, engine::Scene& scene);

    bool isDuplicate = false;
    engine::CallbackList<const std::string&, engine::Scene&>::Id sceneHook = 0;
};
