#pragma once
// Base of an asset with one shared instance: the asset named after T's
// registered type name in T's asset folder. The asset library owns it; the
// instance is held weakly, so it goes with the engine that loaded it.
//   class GameSettings : public VeskUtils::SingletonAsset<GameSettings> { ... };
//   TQ_REGISTER_ASSET(GameSettings, "settings") { ... }   // data/settings/GameSettings.json
#include <memory>

#include "engine/content/Asset.h"
#include "engine/object/EngineContext.h"
#include "engine/reflect/TypeRegistry.h"

namespace VeskUtils {

template <class T>
class SingletonAsset : public engine::Asset {
public:
    // None when no engine runs or there is no such asset.
    static std::shared_ptr<T> Instance();

protected:
    // Once each time the instance is taken up.
    virtual void OnInitialized() {}

private:
    static inline std::weak_ptr<T> _instance;
};

template <class T>
std::shared_ptr<T> SingletonAsset<T>::Instance() {
    if (std::shared_ptr<T> held = _instance.lock()) return held;
    if (!engine::EngineContext::HasCurrent()) return nullptr;
    const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
    if (!type) return nullptr;
    // The library loads each name once, so an asset loaded earlier is the one found.
    auto loaded = engine::EngineContext::Current().Service<engine::AssetLibrary>().Load<T>(type->name);
    if (!loaded) return nullptr;
    std::shared_ptr<T> asset = *loaded;
    _instance = asset;
    static_cast<SingletonAsset&>(*asset).OnInitialized();
    return asset;
}

}  // namespace VeskUtils
