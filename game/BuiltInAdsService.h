#pragma once
// The rewarded-video service of a desktop build, which has no advertising
// network: it becomes ready readyDelay seconds of game time after it is
// initialised (and again after each showing), and shows a full-screen
// advertisement of the game's own, the template "Advertisement", whose
// AdvertisementScreen plays a few seconds with a countdown and a skip
// button. `outcome` lets headless runs choose how a showing ends without a
// viewer: watched to the end, skipped at the first moment it can be, or
// failed at once.
#include <functional>
#include <string>

#include "engine/object/EngineService.h"
#include "game/IAdvertisingService.h"

class BuiltInAdsService : public engine::EngineService, public IAdvertisingService {
public:
    enum class Outcome { Watch, Skip, Fail };
    static constexpr const char* ScreenTemplate = "Advertisement";

    using EngineService::EngineService;

    double readyDelay = 2;
    Outcome outcome = Outcome::Watch;

    void Initialize(const std::string& gameId) override;
    bool IsInitialized() const override { return initialized; }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, std::function<void(ShowResult)> onResult) override;
    bool IsShowing() const { return showing; }

private:
    static void Fail(std::function<void(ShowResult)> onResult);

    bool initialized = false;
    bool showing = false;
    double readyAt = 0;
};
