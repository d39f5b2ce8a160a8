/*
 * Turns the advertising service's polled state and result callback into tasks that can be awaited.
 * Calls go to the current engine's BuiltInAdsService, and a showing's outcome travels from the
 * callback through a shared holder to the waiting task.
 */
#include "game/AdsUtilities.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"
#include "game/BuiltInAdsService.h"

IAdvertisingService& AdsUtilities::Service() { return engine::EngineContext::Current().Service<BuiltInAdsService>(); }

engine::Task<> AdsUtilities::InitializeAndGetAdsReadyAsync() {
    Service().Initialize(AndroidAdsGameID);
    engine::Log::Info("Initialize Android Ads");
    // The service is looked up again at each poll, so no reference to it is held across the wait.
    co_await engine::WaitUntil([] {
        IAdvertisingService& service = Service();
        return service.IsInitialized() && service.IsReady({});
    });
}

namespace {
// Where the service's callback leaves the outcome of a showing.
struct ShowResultHolder {
    AdsUtilities::ShowResult result = AdsUtilities::ShowResult::Failed;
    // Tells an outcome that has arrived from the initial Failed.
    bool done = false;
};
}  // namespace

engine::Task<AdsUtilities::ShowResult> AdsUtilities::ShowRewardAdsAsync(std::string placementID) {
    // Shared with the callback, which may come after the task was dropped.
    auto holder = std::make_shared<ShowResultHolder>();
    Service().Show(placementID, [holder](ShowResult result) {
        holder->result = result;
        holder->done = true;
    });
    const ShowResultHolder* shown = holder.get();
    co_await engine::WaitUntil([shown] { return shown->done; });
    co_return shown->result;
}

const char* ShowResultName(IAdvertisingService::ShowResult result) {
    switch (result) {
        case IAdvertisingService::ShowResult::Finished: return "finished";
        case IAdvertisingService::ShowResult::Skipped: return "skipped";
        // Shares the return after the switch, which also covers a value outside the enumeration.
        case IAdvertisingService::ShowResult::Failed: break;
    }
    return "failed";
}
