#include "game/AdsUtilities.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "game/BuiltInAdsService.h"

IAdvertisingService& AdsUtilities::Service() { return engine::Engine::Current().Service<BuiltInAdsService>(); }

engine::Task<> AdsUtilities::InitializeAndGetAdsReadyAsync() {
    Service().Initialize(AndroidAdsGameID);
    engine::Log::Info("Initialize Android Ads");
    co_await engine::WaitUntil([] {
        IAdvertisingService& service = Service();
        return service.IsInitialized() && service.IsReady({});
    });
}

engine::Task<AdsUtilities::ShowResult> AdsUtilities::ShowRewardAdsAsync(std::string placementID) {
    struct Holder {
        ShowResult result = ShowResult::Failed;
        bool done = false;
    };
    auto holder = std::make_shared<Holder>();
    Service().Show(placementID, [holder](ShowResult result) {
        holder->result = result;
        holder->done = true;
    });
    co_await engine::WaitUntil([holder] { return holder->done; });
    co_return holder->result;
}

const char* ShowResultName(IAdvertisingService::ShowResult result) {
    switch (result) {
        case IAdvertisingService::ShowResult::Finished: return "finished";
        case IAdvertisingService::ShowResult::Skipped: return "skipped";
        case IAdvertisingService::ShowResult::Failed: break;
    }
    return "failed";
}
