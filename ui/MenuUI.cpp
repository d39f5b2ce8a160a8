/*
 * Drives the menu's buttons, back key and advertisement offer. OnFirstFrame sets the initial
 * visibility and fetches the remote configuration, whose completion goes through
 * StartInitializeAds to InitializeAds; from then on OnFrame switches between the offer and the
 * upgrade's countdown. adsEnabled lets that per-frame work run, and showingAd suspends it,
 * together with the back key, during a showing. Callbacks and coroutines hold a Ref and resolve it
 * when they run, since the menu may be gone by then.
 */
#include "ui/MenuUI.h"

#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"
#include "engine/input/BackKey.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "game/AdsUtilities.h"
#include "game/GameController.h"
#include "game/GameSaveManager.h"
#include "ui/GameplayUI.h"
#include "ui/TwoOptionPanel.h"
#include "utils/GameMusicController.h"
#include "utils/VeskSceneTransitionHelper.h"
#include "utils/VeskTime.h"

void MenuUI::OnFirstFrame() {
    if (engine::SceneObject* info = ugradeInfoObj.Get()) info->SetActive(false);
    if (engine::SceneObject* continueButton = continueRef.Get()) {
        const GameSaveManager* saves = GameController::GameSaveManager.Get();
        continueButton->SetActive(saves && saves->CheckValidSave());
    }
    if (backgroundAudio)
        if (auto music = VeskUtils::GameMusicController::Instance()) music->PlayIfNot(backgroundAudio, true);
    if (engine::SceneObject* ads = adsObject.Get()) ads->SetActive(false);

    RemoteConfig& config = GetEngine().Service<RemoteConfig>();
    auto self = SelfRef<MenuUI>();
    // Subscribed before FetchConfigs is called, so a completion cannot come ahead of its listener.
    config.fetchCompleted.Subscribe(
        [self](const RemoteConfig::ConfigResponse& response) {
            if (MenuUI* menu = self.Get()) menu->StartInitializeAds(response);
        },
        Object().SelfRef());
    config.FetchConfigs(userAttributes{}, appAttributes{});
}

void MenuUI::StartInitializeAds(const RemoteConfig::ConfigResponse& configResponse) {
    switch (configResponse.configOrigin) {
        case RemoteConfig::Default:
            engine::Log::Info("No settings loaded this session; using default values.");
            break;
        case RemoteConfig::Cached:
            engine::Log::Info("No settings loaded this session; using cached values from a previous session.");
            break;
        case RemoteConfig::Remote:
            engine::Log::Info("New settings loaded this session; update values accordingly.");
            // Only a remote answer assigns adsEnabled; with default or cached values the field
            // keeps the value it already had.
            adsEnabled = GetEngine().Service<RemoteConfig>().GetBool("EnableAds", false);
            break;
        default:
            break;
    }
    engine::Log::Info(std::string("EnableAds: ") + (adsEnabled ? "True" : "False"));
    if (!adsEnabled) {
        if (engine::SceneObject* ads = adsObject.Get()) ads->SetActive(false);
        return;
    }
    InitializeAds(SelfRef<MenuUI>());
}

// Static, with the Ref taken by value: the coroutine's own copy lasts across the co_await, while a
// `this` pointer could dangle. The menu is looked up after the wait, and nothing is shown if it is
// gone.
engine::Task<> MenuUI::InitializeAds(engine::Ref<MenuUI> self) {
    co_await AdsUtilities::InitializeAndGetAdsReadyAsync();
    if (MenuUI* menu = self.Get())
        if (engine::SceneObject* ads = menu->adsObject.Get()) ads->SetActive(true);
}

// A running upgrade wins over a ready advertisement, so the offer stays hidden until the upgrade
// ends. With no upgrade and no advertisement ready, both objects keep the state they last had.
void MenuUI::OnFrame() {
    if (!adsEnabled || showingAd) return;
    const GameController* controller = GameController::Instance.Get();
    engine::SceneObject* ads = adsObject.Get();
    engine::SceneObject* info = ugradeInfoObj.Get();
    if (controller && controller->HasAdsUpgrade()) {
        if (info) info->SetActive(true);
        if (ads) ads->SetActive(false);
        if (engine::Text* countdown = upgradeCountdownTimerText.Get())
            countdown->SetText(
                VeskUtils::VeskTime::FormatTimeSpanSec(static_cast<int>(controller->SecToUpgradeExpire())));
    } else if (AdsUtilities::Service().IsReady({})) {
        if (ads) ads->SetActive(true);
        if (info) info->SetActive(false);
    }
}

void MenuUI::OnEnabled() {
    backKeyListener = GetEngine().Service<engine::BackKey>().pressed.Add([self = SelfRef<MenuUI>()] {
        if (MenuUI* menu = self.Get()) menu->OnBackKey();
    });
}

void MenuUI::OnDisabled() {
    if (auto* back = GetEngine().FindService<engine::BackKey>()) back->pressed.Remove(backKeyListener);
}

void MenuUI::Ask(const char* questionKey, std::function<void()> onYes) {
    TwoOptionPanel* panel = TwoOptionPanel::Instance.Get();
    if (!panel) {
        engine::Log::Warning(std::string("MenuUI: no dialog to ask ") + questionKey);
        return;
    }
    engine::Localization& texts = GetEngine().Service<engine::Localization>();
    // Looks the dialog up when it runs instead of capturing `panel`, so the stored action holds no
    // pointer that could outlive it.
    auto close = [] {
        if (TwoOptionPanel* open = TwoOptionPanel::Instance.Get()) open->ClosePanel();
    };
    // Left is "no" and right is "yes"; the final true makes the left side the default, so the
    // focus starts on the answer that changes nothing.
    panel->StartOptionPanel(texts.GetText(GameplayUI::NoKey), close, texts.GetText(GameplayUI::YesKey),
                            std::move(onYes), texts.GetText(questionKey), true);
}

void MenuUI::NewGame() {
    const GameSaveManager* saves = GameController::GameSaveManager.Get();
    if (!saves || !saves->CheckValidSave()) {
        StartNewGame();
        return;
    }
    // The dialog does not close itself on an answer, so "yes" closes it before starting the game.
    // "No" runs only the close action from Ask and leaves the save untouched.
    Ask(NewGameQuestionKey, [self = SelfRef<MenuUI>()] {
        if (TwoOptionPanel* panel = TwoOptionPanel::Instance.Get()) panel->ClosePanel();
        if (MenuUI* menu = self.Get()) menu->StartNewGame();
    });
}

void MenuUI::StartNewGame() {
    // Invoked first, so the listeners have run before the save is cleared and the scene load
    // begins.
    onNewGameStarted.Invoke();
    if (GameController* controller = GameController::Instance.Get()) controller->ClearSave();
    if (auto* helper = VeskUtils::VeskSceneTransitionHelper::Instance().Get()) helper->StartLoadingScene(firstSceneName);
}

// The checks follow what lies on top: a showing swallows the key, an open dialog is closed, and
// only a bare menu leads to the quit question. Without the middle step, Ask would replace the open
// question instead of answering it.
void MenuUI::OnBackKey() {
    if (showingAd) return;
    if (TwoOptionPanel* panel = TwoOptionPanel::Instance.Get(); panel && panel->IsOpen()) {
        panel->ClosePanel();
        return;
    }
    Ask(QuitQuestionKey, [self = SelfRef<MenuUI>()] {
        if (MenuUI* menu = self.Get()) menu->GetEngine().RequestQuit();
    });
}

void MenuUI::Continue() {
    if (GameController* controller = GameController::Instance.Get()) controller->LoadGame();
}

void MenuUI::WatchAdsButtonClicked() {
    if (!showingAd) WatchAds(SelfRef<MenuUI>());
}

bool MenuUI::EarnsUpgrade(IAdvertisingService::ShowResult result) {
    return result == IAdvertisingService::ShowResult::Finished;
}

engine::Task<> MenuUI::WatchAds(engine::Ref<MenuUI> self) {
    engine::Log::Info("TryToWatchAds");
    if (MenuUI* menu = self.Get()) {
        menu->showingAd = true;
        if (engine::SceneObject* ads = menu->adsObject.Get()) ads->SetActive(false);
    }
    const IAdvertisingService::ShowResult result = co_await AdsUtilities::ShowRewardAdsAsync({});
    // Cleared before the result is examined, so a skipped or failed showing also returns the back
    // key and the per-frame update to the menu.
    if (MenuUI* menu = self.Get()) menu->showingAd = false;
    if (!EarnsUpgrade(result)) co_return;
    // Granted through the controller, outside the menu check, so the reward is not lost when the
    // menu went away during the showing.
    if (GameController* controller = GameController::Instance.Get()) controller->SetAdsWatchedAndGiveUpgrade();
}

TQ_REGISTER_COMPONENT(MenuUI, engine::Component) {
    type.Field("firstSceneName", &MenuUI::firstSceneName);
    type.Field("continueRef", &MenuUI::continueRef);
    type.Field("backgroundAudio", &MenuUI::backgroundAudio);
    type.Field("adsObject", &MenuUI::adsObject);
    type.Field("ugradeInfoObj", &MenuUI::ugradeInfoObj);
    type.Field("upgradeCountdownTimerText", &MenuUI::upgradeCountdownTimerText);
    type.Field("adsEnabled", &MenuUI::adsEnabled);
    type.Field("onNewGameStarted", &MenuUI::onNewGameStarted);
    type.Operation("NewGame", &MenuUI::NewGame);
    type.Operation("Continue", &MenuUI::Continue);
    type.Operation("WatchAdsButtonClicked", &MenuUI::WatchAdsButtonClicked);
}
