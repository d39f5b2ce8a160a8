#pragma once
// A rewarded-video advertising service: initialised with the game's
// identifier, it tells whether an advertisement is ready and shows one,
// calling back on the main thread with how the showing ended.
#include <functional>
#include <string>

class IAdvertisingService {
public:
    enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

    virtual ~IAdvertisingService() = default;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsInitialized() const = 0;
    // An empty placement is the service's default placement.
    virtual bool IsReady(const std::string& placementId) const = 0;
    // `onResult` is called exactly once, never inside this call.
    virtual void Show(const std::string& placementId, std::function<void(ShowResult)> onResult) = 0;
};

const char* ShowResultName(IAdvertisingService::ShowResult result);
