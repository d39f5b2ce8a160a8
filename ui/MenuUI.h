#pragma once
// The main menu: new game, continue (shown only for a readable save), and,
// once the remote configuration fetched in this run switches "EnableAds" on,
// a rewarded advertisement for a timed walking-speed upgrade, with the
// upgrade's countdown while it lasts. Only an advertisement watched to the
// end grants the upgrade; a skipped or failed one does not.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Ref.h"
#include "engine/object/Component.h"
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

    void NewGame();
    void Continue();
    void WatchAdsButtonClicked();
    // The remote configuration's fetch completion.
    void StartInitializeAds(const RemoteConfig::ConfigResponse& configResponse);
    // Whether a showing's outcome earns the upgrade: only one watched to the end.
    static bool EarnsUpgrade(IAdvertisingService::ShowResult result);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static engine::Task<> InitializeAds(engine::Ref<MenuUI> self);
    static engine::Task<> WatchAds();
};
