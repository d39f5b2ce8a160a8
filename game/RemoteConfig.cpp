#include "game/RemoteConfig.h"

#include "engine/base/Files.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"

RemoteConfig::RemoteConfig(engine::EngineContext& engine) : EngineService(engine) {}

RemoteConfig::~RemoteConfig() { transfer.Wait(); }

void RemoteConfig::FetchConfigs(const Attributes& /*userAttributes*/, const Attributes& /*appAttributes*/) {
    if (fetching) return;
    fetching = true;
    startedAt = engine.Clock().Time();
    const std::string url = engine.GetProject().remoteConfigUrl;
    transfer = url.empty() ? engine::HttpTransfer::Failed("no remote configuration URL")
                           : engine::HttpTransfer::Start(url, kTimeoutSeconds);
}

void RemoteConfig::Tick(float /*deltaTime*/) {
    if (!fetching) return;
    if (deliveryDelay > 0) {
        if (engine.Clock().Time() - startedAt < deliveryDelay) return;
        transfer.Wait();
    }
    if (!transfer.Done()) return;
    fetching = false;
    Complete(transfer.Take());
}

engine::Result<nlohmann::json> RemoteConfig::ReadSettings(const std::string& text, const std::string& label) {
    auto parsed = engine::ParseJson(text, label);
    if (!parsed) return parsed.TakeError();
    if (!parsed->is_object()) return engine::MakeError(label + ": not a JSON object of settings");
    // The one value the game reads; a wrong kind means a broken console
    // entry, and caching it would keep it for every offline start.
    auto enableAds = parsed->find("EnableAds");
    if (enableAds != parsed->end() && !enableAds->is_boolean())
        return engine::MakeError(label + ": 'EnableAds' must be true or false, got " + engine::DescribeJson(*enableAds));
    return parsed;
}

std::string RemoteConfig::CacheText(const nlohmann::json& settings) {
    // Compact: indented, an answer nested a few hundred deep would grow a
    // hundredfold; compact, the cache is at most a few times the answer
    // (numbers written out in full), which HttpGet caps.
    return settings.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void RemoteConfig::Complete(engine::Result<std::string> fetched) {
    const std::filesystem::path cache = engine.Config().persistentFolder / kCacheFile;
    const std::string& url = engine.GetProject().remoteConfigUrl;
    ConfigResponse response;
    if (fetched) {
        // The answer is outside input: read with the limits of every file;
        // only what passes replaces the values and the last good cache.
        auto settings = ReadSettings(*fetched, url);
        if (settings) {
            values = std::move(*settings);
            response.configOrigin = Remote;
            auto written = engine::WriteFileAtomically(cache, CacheText(values));
            if (!written) engine::Log::Warning("Remote configuration: " + written.Message());
        } else {
            engine::Log::Warning("Remote configuration: " + settings.Message());
        }
    } else if (!url.empty()) {
        engine::Log::Warning("Remote configuration: " + fetched.Message());
    }
    std::error_code error;
    if (response.configOrigin != Remote && std::filesystem::exists(cache, error)) {
        auto text = engine::ReadTextFile(cache, engine::kMaxPersistentFileBytes);
        auto cached = text ? ReadSettings(*text, kCacheFile) : engine::Result<nlohmann::json>(text.TakeError());
        if (cached) {
            values = std::move(*cached);
            response.configOrigin = Cached;
        } else {
            engine::Log::Warning("Remote configuration: " + cached.Message() + "; not used");
        }
    }
    fetchCompleted.Publish(response);
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
    auto found = values.find(key);
    // There is no conversion: a number or string under the key gives the default.
    return found != values.end() && found->is_boolean() ? found->get<bool>() : defaultValue;
}
