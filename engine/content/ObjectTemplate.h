#pragma once
// Object templates: stored scene object trees in templates/<name>.json from
// which new scene objects are made. A field of type TemplateRef names one.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/content/LoadedByName.h"
#include "engine/object/EngineService.h"
#include "engine/base/Quaternion.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/base/Vector3.h"

namespace engine {

class SceneObject;

class ObjectTemplate {
public:
    ObjectTemplate(std::string name, Json description) : name(std::move(name)), description(std::move(description)) {}
    const std::string& Name() const { return name; }
    const Json& Description() const { return description; }

    // Builds a new, unplaced tree; references inside it resolve within it.
    Result<std::unique_ptr<SceneObject>> Build(EngineContext& engine) const;
    // Makes a new object in the active scene (or under `parent`) at a world
    // position and rotation; it runs its creation steps at once. Logs and
    // returns none on a broken template.
    SceneObject* Instantiate(Vector3 position, Quaternion rotation = {}, SceneObject* parent = nullptr) const;
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    std::string name;
    Json description;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

class TemplateLibrary : public EngineService {
public:
    using EngineService::EngineService;
    // Reads, checks (by a trial build) and caches a template.
    Result<TemplateRef> Load(const std::string& name);
    // The next Load reads the file again; objects and references made from
    // the template keep what they were made from.
    void Forget(const std::string& name) { cache.erase(name); }
    // Makes the project's kept templates (project.json "keptTemplates") in
    // the active scene and keeps them across scene loads, before any level.
    Result<void> MakeKeptTemplates();

private:
    std::map<std::string, TemplateRef> cache;
};

template <>
struct FieldCodec<TemplateRef> {
    static Result<void> Read(const Json& value, TemplateRef& out, LoadContext& context);
    static Json Write(const TemplateRef& value) { return value ? Json(value->Name()) : Json(); }
};

// A template as an operation argument (stored calls): the constant is its
// name, loaded through the current engine's library when the call is made;
// an unknown name logs an error and gives none.
template <>
struct ValueTraits<TemplateRef> {
    static constexpr ValueKind kind = ValueKind::Other;
    static Value To(const TemplateRef& v) { return v ? Value(v->Name()) : Value(); }
    static TemplateRef From(const Value& v);
};

// The same without the log line: the operation reports what is missing.
template <>
struct ValueTraits<LoadedByName<TemplateRef>> {
    static constexpr ValueKind kind = ValueKind::Other;
    static Value To(const LoadedByName<TemplateRef>& v) { return Value(v.name); }
    static LoadedByName<TemplateRef> From(const Value& v);
};

}  // namespace engine
