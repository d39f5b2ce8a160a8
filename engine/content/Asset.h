#pragma once
// Assets: shared, read-only data loaded by name from a folder of the data
// folder (item definitions, sprites, audio clips, materials...). An asset's
// identity is its name. A field of type std::shared_ptr<T> (T an Asset)
// names the asset in the file.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/content/LoadedByName.h"
#include "engine/object/EngineService.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

class AssetLibrary : public EngineService {
public:
    using EngineService::EngineService;

    // Loaded once per name and shared; the error names the file.
    template <class T>
    Result<std::shared_ptr<T>> Load(const std::string& name) {
        auto loaded = Load(typeid(T), name);
        if (!loaded) return loaded.TakeError();
        return std::static_pointer_cast<T>(*loaded);
    }
    Result<std::shared_ptr<void>> Load(std::type_index type, const std::string& name);
    // Loaders register an asset before reading its fields, so a field that
    // leads back to the same asset finds it; Forget drops it on failure.
    void Remember(std::type_index type, const std::string& name, std::shared_ptr<void> asset) {
        cache[{type, name}] = std::move(asset);
    }
    void Forget(std::type_index type, const std::string& name) { cache.erase({type, name}); }
    // Drops every asset for which `drop(type, name)` holds, so the next load
    // reads its file again (content edited while the game runs); whoever
    // holds one keeps it as it was.
    void ForgetWhere(const std::function<bool(std::type_index, const std::string&)>& drop) {
        std::erase_if(cache, [&drop](const auto& entry) { return drop(entry.first.first, entry.first.second); });
    }
    // Adds an asset made by code (tests, generated content).
    template <class T>
    void Add(const std::string& name, std::shared_ptr<T> asset) {
        asset->name = name;
        cache[{typeid(T), name}] = asset;
    }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

namespace detail {
// Reads the fields of an asset JSON file into `instance`.
Result<void> ReadAssetFields(const TypeInfo& type, void* instance, const Json& root, LoadContext& context);
// The engine's AssetLibrary::Load, for code that sees the engine only by name.
Result<std::shared_ptr<void>> LoadAsset(EngineContext& engine, std::type_index type, const std::string& name);
// The same through the current engine; an error when there is none.
Result<std::shared_ptr<void>> LoadAssetNow(std::type_index type, const std::string& name);
// Reads data/<folder>/<name>.json into the fresh `asset` (whose object is
// `instance`, of the registered `type`); the library knows it while its
// fields are read and forgets it when they fail.
Result<std::shared_ptr<void>> LoadAssetFile(EngineContext& engine, const char* folder, const std::string& name,
                                            std::type_index type, std::shared_ptr<void> asset, void* instance);
}  // namespace detail

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static Result<void> Read(const Json& value, std::shared_ptr<T>& out, LoadContext& context) {
        out.reset();
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) return {};
        if (!value.is_string()) return detail::TypeError("an asset name", value);
        auto loaded = detail::LoadAsset(context.GetEngine(), typeid(T), value.get<std::string>());
        if (!loaded) return loaded.TakeError();
        out = std::static_pointer_cast<T>(*loaded);
        return {};
    }
    static Json Write(const std::shared_ptr<T>& value) { return value ? Json(value->name) : Json(); }
};

// An asset as an operation argument (stored calls), without a log line: the
// constant is its name, loaded through the current engine's library when the
// call is made; the operation reports what is missing.
template <class T>
    requires std::is_base_of_v<Asset, T>
struct ValueTraits<LoadedByName<std::shared_ptr<T>>> {
    static constexpr ValueKind kind = ValueKind::Other;
    static Value To(const LoadedByName<std::shared_ptr<T>>& v) { return Value(v.name); }
    static LoadedByName<std::shared_ptr<T>> From(const Value& v) {
        LoadedByName<std::shared_ptr<T>> out;
        if (const std::any* held = std::get_if<std::any>(&v))
            if (const auto* asset = std::any_cast<std::shared_ptr<T>>(held)) {
                out.value = *asset;
                if (out.value) out.name = out.value->name;
                return out;
            }
        const std::string* name = std::get_if<std::string>(&v);
        if (!name || name->empty()) return out;
        out.name = *name;
        auto loaded = detail::LoadAssetNow(typeid(T), *name);
        if (loaded)
            out.value = std::static_pointer_cast<T>(*loaded);
        else
            out.problem = loaded.Message();
        return out;
    }
};

// The same, logging an unknown name (or an asset of another kind) as an
// error and giving none.
template <class T>
    requires std::is_base_of_v<Asset, T>
struct ValueTraits<std::shared_ptr<T>> {
    static constexpr ValueKind kind = ValueKind::Other;
    static Value To(const std::shared_ptr<T>& v) { return v ? Value(v->name) : Value(); }
    static std::shared_ptr<T> From(const Value& v) {
        LoadedByName<std::shared_ptr<T>> loaded = ValueTraits<LoadedByName<std::shared_ptr<T>>>::From(v);
        if (!loaded.problem.empty()) Log::Error(loaded.problem);
        return loaded.value;
    }
};

}  // namespace engine

// Registers an asset class read from data/<folder>/<name>.json.
#define TQ_REGISTER_ASSET(Type, Folder)                                                                      \
    void TqDescribe_##Type(::engine::TypeBuilder<Type>& type);                                                 \
    static void TqDescribeAsset_##Type(::engine::TypeBuilder<Type>& type) {                                    \
        ::engine::detail::MarkAssetFolder(type, Folder);                                                       \
        TqDescribe_##Type(type);                                                                               \
    }                                                                                                          \
    [[maybe_unused]] static const bool tqRegistered_##Type =                                                   \
        ::engine::detail::RegisterType<Type, void>(#Type, ::engine::TypeKind::Asset, &TqDescribeAsset_##Type); \
    void TqDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)

namespace engine::detail {
template <class T>
void MarkAssetFolder(TypeBuilder<T>& builder, const char* folder) {
    TypeInfo& info = builder.Info();
    info.assetFolder = folder;
    info.loadAsset = [folder](const std::string& name, EngineContext& engine) -> Result<std::shared_ptr<void>> {
        auto asset = std::make_shared<T>();
        asset->name = name;
        T* instance = asset.get();
        return LoadAssetFile(engine, folder, name, typeid(T), std::move(asset), instance);
    };
}
}  // namespace engine::detail
