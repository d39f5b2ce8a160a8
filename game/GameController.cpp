#include "game/GameController.h"

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/object/Scene.h"
#include "game/EventsManager.h"
#include "game/GameSaveManager.h"
#include "game/Inventory.h"
#include "utils/VeskSceneTransitionHelper.h"
#include "utils/VeskTime.h"

using VeskUtils::VeskSceneTransitionHelper;
using VeskUtils::VeskTime;

void GameController::OnCreated() {
    if (Instance && Instance.Get() != this) {
        // The menu scene was loaded again: the first controller keeps the game.
        isDuplicate = true;
        Object().Destroy();
        return;
    }
    Instance = SelfRef<GameController>();
    ::GameSaveManager* saveManager = Object().FindComponent<::GameSaveManager>();
    ::Inventory* inventory = Object().FindComponent<::Inventory>();
    if (!saveManager) engine::Log::Error("GameController '" + Object().Path() + "': no GameSaveManager on its object");
    if (!inventory) engine::Log::Error("GameController '" + Object().Path() + "': no Inventory on its object");
    GameSaveManager = saveManager ? saveManager->SelfRef<::GameSaveManager>() : engine::Ref<::GameSaveManager>();
    Inventory = inventory ? inventory->SelfRef<::Inventory>() : engine::Ref<::Inventory>();
    EventsManager = std::make_shared<::EventsManager>();
    Object().KeepAcrossLoads();
}

void GameController::OnEnabled() {
    if (isDuplicate) return;
    sceneHook = GetEngine().activeSceneChanged.Add(
        [self = SelfRef<GameController>()](const std::string& previousScene, engine::Scene& scene) {
            if (GameController* controller = self.Get()) controller->OnActiveSceneChanged(previousScene, scene);
        });
}

void GameController::OnDisabled() {
    if (sceneHook == 0) return;
    GetEngine().activeSceneChanged.Remove(sceneHook);
    sceneHook = 0;
}

void GameController::OnDestroyed() {
    if (Instance.Get() != this) return;
    Instance.Reset();
    GameSaveManager.Reset();
    Inventory.Reset();
    EventsManager.reset();
}

void GameController::OnActiveSceneChanged(const std::string& /*previousScene*/, engine::Scene& scene) {
    if (EventsManager) EventsManager->InitializeEventsInScene(scene.Name());
}

bool GameController::ChangeScene(const std::string& sceneName) {
    VeskSceneTransitionHelper* helper = VeskSceneTransitionHelper::Instance().Get();
    if (!helper) {
        // The helper's template is missing or broken (its error is logged):
        // the game changes scene without a fade rather than stay where it is.
        engine::EngineContext::Current().LoadSceneAsync(sceneName);
        return true;
    }
    // A change during a running one is refused (the helper warns).
    const bool accepted = !helper->IsInTransition();
    helper->StartLoadingScene(sceneName);
    return accepted;
}

void GameController::LoadScene(const std::string& sceneName, int playerPositoinIndex) {
    // An exit to a scene the game does not have would fail to load and leave
    // a save that continue cannot use: the player stays, the save too.
    if (!GetEngine().GetProject().HasScene(sceneName)) {
        engine::Log::Error("GameController: '" + sceneName +
                           "' is not a scene of the game; nothing is loaded or saved");
        return;
    }
    // A refused change (another one runs) changes nothing: the player enters
    // the scene already on its way at that scene's start point, and the save
    // keeps naming it.
    const int previousPosition = overridePlayerPosition;
    overridePlayerPosition = playerPositoinIndex;
    if (!ChangeScene(sceneName)) {
        overridePlayerPosition = previousPosition;
        return;
    }
    SaveGame(sceneName);
}

void GameController::SaveGame(const std::string& overrideSceneName) {
    if (!GameSaveManager) {
        engine::Log::Error("GameController: no GameSaveManager, the game is not saved");
        return;
    }
    ::GameSaveManager::GameSaveData data;
    if (EventsManager) data.eventsSave = EventsManager->GetSaveData();
    if (Inventory) data.items = Inventory->GetSaveData();
    data.sceneName = overrideSceneName.empty() ? GetEngine().ActiveScene().Name() : overrideSceneName;
    data.startPointIndex = overridePlayerPosition;
    GameSaveManager->SaveData(data);
}

void GameController::LoadGame() {
    ::GameSaveManager::GameSaveData data;
    if (GameSaveManager) data = GameSaveManager->LoadData();

    // The scene name comes from a file: only a scene of the game is loaded.
    // A cleared save names none (continue right after a new game); both
    // cases start the first level rather than leave the screen black.
    const bool known = data.sceneName && GetEngine().GetProject().HasScene(*data.sceneName);
    if (data.sceneName && !known)
        engine::Log::Error("The saved scene '" + *data.sceneName + "' is not a scene of the game; starting '" +
                           firstLevelScene + "'");
    // A refused change (another one runs) leaves the progress of this run as it is.
    if (!ChangeScene(known ? *data.sceneName : firstLevelScene)) return;
    if (EventsManager) EventsManager->LoadDataFromSave(data.eventsSave);
    // The saved start point belongs to the saved scene.
    overridePlayerPosition = known ? data.startPointIndex : 0;
    if (Inventory) Inventory->InitializeFromSave(data.items);
}

void GameController::ClearSave() {
    if (GameSaveManager) GameSaveManager->Clear();
    if (EventsManager) EventsManager->LoadDataFromSave(std::nullopt);
    overridePlayerPosition = 0;
    if (Inventory) Inventory->InitializeFromSave(std::nullopt);
}

void GameController::SetAdsWatchedAndGiveUpgrade() { lastAdsWatchTime = VeskTime::Ticks(VeskTime::UTCNow()); }

std::vector<std::string> GameController::OccuredEvents() const {
    return EventsManager ? EventsManager->OccuredEvents() : std::vector<std::string>();
}

bool GameController::HasAdsUpgrade() const {
    const std::int64_t now = VeskTime::Ticks(VeskTime::UTCNow());
    return VeskTime::TicksToSec(now) - VeskTime::TicksToSec(lastAdsWatchTime) <
           static_cast<std::int64_t>(adsWatchIntervaleSec);
}

std::int64_t GameController::SecToUpgradeExpire() const {
    const std::int64_t now = VeskTime::Ticks(VeskTime::UTCNow());
    return VeskTime::TicksToSec(lastAdsWatchTime) + static_cast<std::int64_t>(adsWatchIntervaleSec) -
           VeskTime::TicksToSec(now);
}

TQ_REGISTER_COMPONENT(GameController, engine::Component) {
    type.Field("overridePlayerPosition", &GameController::overridePlayerPosition);
    type.Field("playerPosition", &GameController::playerPosition);
    type.Field("adsMoveSpeedUpgradeFactor", &GameController::adsMoveSpeedUpgradeFactor);
    type.Field("adsWatchIntervaleSec", &GameController::adsWatchIntervaleSec);
    type.Field("currentLevel", &GameController::currentLevel);
    type.Field("lastAdsWatchTime", &GameController::lastAdsWatchTime);
    type.Field("firstLevelScene", &GameController::firstLevelScene);
    type.Operation("LoadScene", &GameController::LoadScene);
    type.Operation("SaveGame", &GameController::SaveGame);
    type.Operation("LoadGame", &GameController::LoadGame);
    type.Operation("ClearSave", &GameController::ClearSave);
    type.Operation("SetAdsWatchedAndGiveUpgrade", &GameController::SetAdsWatchedAndGiveUpgrade);
    type.Property("HasAdsUpgrade", &GameController::HasAdsUpgrade);
    type.Property("OccuredEvents", &GameController::OccuredEvents);
    type.Property("SecToUpgradeExpire", &GameController::SecToUpgradeExpire);
}
