/*
 * Loads assets by type and name, each at most once while it stays cached, and fills their fields
 * from JSON. Load answers from the cache or calls the type's registered loader, which for file
 * assets leads to LoadAssetFile and on to ReadAssetFields. A field that names another asset comes
 * back into Load, so loading is recursive, and the asset must be in the cache before its fields
 * are read.
 */
#include "engine/content/Asset.h"

#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Quote.h"
#include "engine/object/Project.h"

namespace engine {

Result<std::shared_ptr<void>> AssetLibrary::Load(std::type_index type, const std::string& name) {
    // The type is part of the key, so two kinds of asset may share a name.
    auto key = std::make_pair(type, name);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || info->kind != TypeKind::Asset) return MakeError("asset " + Quote(name) + ": the asset type is not registered");
    // The name becomes part of a file path, so it is checked before a loader sees it.
    if (!IsSafeName(name)) return MakeError("asset " + Quote(name) + ": not a valid asset name");
    if (!info->loadAsset) return MakeError("asset " + Quote(name) + ": " + info->name + " has no loader");
    Result<std::shared_ptr<void>> loaded = MakeError("");
    try {
        loaded = info->loadAsset(name, engine);
    } catch (const nlohmann::json::exception& e) {
        // A loader of its own that took a value's kind for granted.
        return MakeError(info->assetFolder + "/" + name + ".json: " + DescribeJsonException(e));
    }
    if (!loaded) return loaded.TakeError();
    // An asset from LoadAssetFile is already cached and the same pointer is stored again; a loader
    // that does not call Remember depends on this line.
    cache[key] = *loaded;
    return *loaded;
}

namespace detail {

Result<std::shared_ptr<void>> LoadAsset(EngineContext& engine, std::type_index type, const std::string& name) {
    return engine.Service<AssetLibrary>().Load(type, name);
}

Result<std::shared_ptr<void>> LoadAssetNow(std::type_index type, const std::string& name) {
    if (!EngineContext::HasCurrent()) return MakeError("asset " + Quote(name) + ": no engine is running");
    return LoadAsset(EngineContext::Current(), type, name);
}

Result<std::shared_ptr<void>> LoadAssetFile(EngineContext& engine, const char* folder, const std::string& name,
                                            std::type_index type, std::shared_ptr<void> asset, void* instance) {
    const std::string file = std::string(folder) + "/" + name + ".json";
    // Read before Remember, so a missing or malformed file leaves nothing in the cache to take
    // back.
    auto root = ReadJsonFile(engine.Config().dataFolder / file, file);
    if (!root) return root.TakeError();
    AssetLibrary& library = engine.Service<AssetLibrary>();
    // If A names B and B names A, loading A caches it here, reading its field loads B, and B's
    // field finds this still unfinished A instead of loading it again without end.
    library.Remember(type, name, asset);
    LoadContext context(engine, file);
    // The type must be registered, as the lookup is dereferenced unchecked; Load has made sure of
    // that before it calls a loader.
    auto read = ReadAssetFields(*TypeRegistry::Find(type), instance, *root, context);
    if (!read) {
        library.Forget(type, name);
        return read.TakeError();
    }
    return asset;
}

Result<void> ReadAssetFields(const TypeInfo& type, void* instance, const Json& root, LoadContext& context) {
    if (!root.is_object()) return MakeError(context.File() + ": expected an object");
    try {
        // Only keys present in the file are read, so other fields keep their defaults. The first
        // bad key stops the loop and leaves the instance partly filled, which is why the caller
        // drops it.
        for (auto it = root.begin(); it != root.end(); ++it) {
            const FieldInfo* field = type.FindField(it.key());
            // Set before the field is checked, so that the error for an unknown key can name it.
            context.fieldPath = it.key();
            if (!field) return MakeError(context.Where() + ": unknown field of " + type.name);
            auto read = field->read(instance, it.value(), context);
            if (!read) return MakeError(context.Where() + ": " + read.Message());
        }
        // Deferred work belongs to no single key, so the last one read must not appear in its
        // errors.
        context.fieldPath.clear();
        return context.RunDeferred();
    } catch (const nlohmann::json::exception& e) {
        // A value of a kind some reader took for granted; the context says where.
        return MakeError(context.Where() + ": " + DescribeJsonException(e));
    }
}

}  // namespace detail

}  // namespace engine
