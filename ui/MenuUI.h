#pragma once
// The main menu: new game, continue (shown only for a readable save), and,
// once the remote configuration fetched in this run switches "EnableAds" on,
// a rewarded advertisement for a timed walking-speed upgrade, with the
// upgrade's countdown while it lasts. Only an advertisement watched to the
// end grants the upgrade; a skipped or failed one does not.
//
// Nothing is lost without a question: a new game over a readable save asks
// first (starting anew replaces the saved progress), and the back key
// (Escape) asks whether to quit the game. Both questions go through the
// scene's TwoOptionPanel with "no" as the default; a back key while a
// question is open answers no.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/CallbackList.h"
#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/Task.h"
#include "game/IAdvertisingService.h"
#include "game/RemoteConfig.h"

namespace engine {
class Text;
}

class MenuUI : public engine::Component {
    TQ_REFLECT(MenuUI)
public:
    struct userAttributes : RemoteConfig::Attributes {};
    struct appAttributes : RemoteConfig::Attributes {};

    std::string firstSceneName = "Level_1_1";
    engine::Ref<engine::SceneObject> continueRef;
    std::shared_ptr<engine::AudioClip> backgroundAudio;
    engine::Ref<engine::SceneObject> adsObject;
    engine::Ref<engine::SceneObject> ugradeInfoObj;
    engine::Ref<engine::Text> upgradeCountdownTimerText;
    bool adsEnabled = false;
    // Fired when a new game really starts (after its question, if any): the
    // scene turns its buttons off here, so a second tap does nothing.
    engine::DesignerEvent<> onNewGameStarted;

    static constexpr const char* NewGameQuestionKey = "LOC_CONFIRM_NEW_GAME";
    static constexpr const char* QuitQuestionKey = "LOC_CONFIRM_EXIT";

    // Starts a new game; over a readable save it asks first, and "no" keeps the save.
    void NewGame();
    void Continue();
    void WatchAdsButtonClicked();
    // The remote configuration's fetch completion.
    void StartInitializeAds(const RemoteConfig::ConfigResponse& configResponse);
    // Whether a showing's outcome earns the upgrade: only one watched to the end.
    static bool EarnsUpgrade(IAdvertisingService::ShowResult result);
    // What the back key does in the menu: closes an open question, or asks
    // whether to quit; "yes" asks the engine to stop (Engine::RequestQuit).
    // Nothing while an advertisement plays over the menu.
    void OnBackKey();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void StartNewGame();
    // Asks the phrase of `questionKey` with "no" (closes) and "yes" (`onYes`).
    void Ask(const char* questionKey, std::function<void()> onYes);

    engine::CallbackList<>::Id backKeyListener = 0;
    // An advertisement asked for here plays over the menu: the watch button
    // is hidden and the back key left to it until the showing ends.
    bool showingAd = false;
    static engine::Task<> InitializeAds(engine::Ref<MenuUI> self);
    static engine::Task<> WatchAds(engine::Ref<MenuUI> self);
};
