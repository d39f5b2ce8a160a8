#pragma once
// The game's thin layer over the advertising service: initialise it and
// wait until an advertisement is ready, and show one as an awaitable
// result. Both tasks poll once per frame and have no time limit.
#include <string>

#include "engine/sched/Task.h"
#include "game/IAdvertisingService.h"

class AdsUtilities {
public:
    using ShowResult = IAdvertisingService::ShowResult;

    // The game's identifiers at the advertising service; settings of the build.
    static inline std::string AndroidAdsGameID = "5031748";
    static inline std::string IOSAdsGameID = "5031749";

    AdsUtilities() = delete;

    // Completes at the first frame at which the service is initialised and
    // has an advertisement ready.
    static engine::Task<> InitializeAndGetAdsReadyAsync();
    // Shows an advertisement (an empty placement: the default one) and
    // completes with how it ended.
    static engine::Task<ShowResult> ShowRewardAdsAsync(std::string placementID);
    // The current engine's service.
    static IAdvertisingService& Service();
};
