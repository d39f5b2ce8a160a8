#include "game/RemoteConfig.h"

#include "engine/base/Files.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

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

void RemoteConfig::Complete(engine::Result<std::string> fetched) {
    const std::filesystem::path cache = engine.Config().persistentFolder / kCacheFile;
    ConfigResponse response;
    if (fetched) {
        nlohmann::json parsed = nlohmann::json::parse(*fetched, nullptr, false);
        if (parsed.is_object()) {
            values = std::move(parsed);
            response.configOrigin = Remote;
            if (auto written = engine::WriteFileAtomically(cache, values.dump(2) + "\n"); !written)
                engine::Log::Warning("Remote configuration: " + written.Message());
        } else {
            engine::Log::Warning("Remote configuration: " + engine.GetProject().remoteConfigUrl +
                                 ": the answer is not a JSON object");
        }
    } else if (!engine.GetProject().remoteConfigUrl.empty()) {
        engine::Log::Warning("Remote configuration: " + fetched.Message());
    }
    if (response.configOrigin != Remote && std::filesystem::exists(cache)) {
        auto cached = engine::ReadJsonFile(cache, kCacheFile);
        if (cached && cached->is_object()) {
            values = std::move(*cached);
            response.configOrigin = Cached;
        }
    }
    fetchCompleted.Publish(response);
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
    auto found = values.find(key);
    return found != values.end() && found->is_boolean() ? found->get<bool>() : defaultValue;
}
