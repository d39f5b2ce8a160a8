#pragma once
// The game's remote configuration: a JSON object of settings fetched over
// HTTP(S) from the project's remoteConfigUrl while the frames go on
// (engine/net/HttpTransfer.h), so no frame waits for the network. The result is taken on the main thread in the
// scheduling step and announced on fetchCompleted with its origin:
//   0  defaults: nothing fetched and nothing cached
//   1  cached: the fetch failed (or there is no URL), values of an earlier run
//   2  remote: fetched now; also written to the cache in the persistent folder
// A transfer gets kTimeoutSeconds in all.
//
// Headless runs set deliveryDelay: the result is then handed over exactly
// that much game time after the fetch began, waiting there for the transfer
// if it is still running, so the run's log is the same frame by frame.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"
#include "engine/net/HttpTransfer.h"
#include "engine/object/EngineService.h"
#include "engine/sched/Subject.h"

class RemoteConfig : public engine::EngineService {
public:
    enum Origin { Default = 0, Cached = 1, Remote = 2 };
    struct ConfigResponse {
        int configOrigin = Default;
    };
    // Attribute records sent with a fetch; the game sends empty ones.
    struct Attributes {};

    static constexpr double kTimeoutSeconds = 2;
    static constexpr const char* kCacheFile = "remoteConfig.json";

    explicit RemoteConfig(engine::EngineContext& engine);
    // Waits for a transfer still running (at most the timeout).
    ~RemoteConfig() override;

    engine::Subject<ConfigResponse> fetchCompleted;

    // Starts a fetch; a fetch already running is not started again.
    void FetchConfigs(const Attributes& userAttributes, const Attributes& appAttributes);
    bool IsFetching() const { return fetching; }
    // The value of the last completed fetch's settings, or `defaultValue`.
    bool GetBool(const std::string& key, bool defaultValue) const;

    // Game seconds from the start of a fetch to its completion; 0: as soon
    // as the transfer is done.
    double deliveryDelay = 0;

    void Tick(float deltaTime) override;

    // A settings object from an answer or the cache, read with the limits
    // of every JSON file; refused when it is not an object or "EnableAds"
    // is there but not a boolean. Messages start with `label`.
    static engine::Result<nlohmann::json> ReadSettings(const std::string& text, const std::string& label);
    // What the cache holds for `settings`.
    static std::string CacheText(const nlohmann::json& settings);

private:
    void Complete(engine::Result<std::string> fetched);

    bool fetching = false;
    double startedAt = 0;
    engine::HttpTransfer transfer;
    nlohmann::json values = nlohmann::json::object();
};
