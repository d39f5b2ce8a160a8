/*
 * Builds scene objects from stored template descriptions, and loads and caches those templates by
 * name. Load reads the file and proves it with a trial Build before handing out a shared
 * reference; Instantiate runs Build again for each new object and gives the result to a parent or
 * the active scene. Field values and operation arguments both reach templates through Load, so
 * they share its cache. Build can re-enter itself through SceneLoader when a template holds
 * another, which is why it enters the build limits first.
 */
#include "engine/content/ObjectTemplate.h"

#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Quote.h"
#include "engine/content/BuildLimits.h"
#include "engine/object/Project.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/ObjectBuilder.h"

namespace engine {

Result<std::unique_ptr<SceneObject>> ObjectTemplate::Build(EngineContext& engine) const {
    // A template may name itself through a field (an item whose object is
    // this template); only building itself inside itself is refused, and
    // so is a chain of templates deeper than the limit.
    BuildLimits::TemplateLevel level(name);
    if (!level.Entered()) return MakeError(level.Entered().Message());
    // Within a scene load this scope is an inner one, so the objects count against the scene's
    // budget; a template built on its own starts a fresh count.
    BuildLimits::Scope scope(engine.GetProject().maxObjectsPerLoad);
    LoadContext context(engine, "templates/" + name + ".json");
    try {
        auto object = SceneLoader(engine).BuildObject(description, context, "");
        if (!object) return object.TakeError();
        // Paths are registered before the deferred steps run, so that those can look up objects
        // anywhere in the finished tree.
        SceneLoader::RegisterIndexedPaths(**object, (*object)->Name(), context);
        // The place still names the last object read, so it is cleared to keep a deferred error
        // from being blamed on it.
        context.objectPath.clear();
        context.componentType.clear();
        context.fieldPath.clear();
        TQ_TRY(context.RunDeferred());
        return object;
    } catch (const nlohmann::json::exception& e) {
        // A value of a kind some reader took for granted; the context says where.
        return MakeError(context.Where() + ": " + DescribeJsonException(e));
    }
}

SceneObject* ObjectTemplate::Instantiate(Vector3 position, Quaternion rotation, SceneObject* parent) const {
    EngineContext& engine = EngineContext::Current();
    auto built = Build(engine);
    if (!built) {
        Log::Error(built.Message());
        return nullptr;
    }
    std::unique_ptr<SceneObject> object = std::move(*built);
    // Taken before the pointer is moved away: ownership changes hands but the object stays where
    // it is, so the reference and the returned pointer remain valid.
    SceneObject& made = *object;
    // Placed at its world pose before it is attached, so creation steps see it.
    Transform* parentTransform = parent ? &parent->GetTransform() : nullptr;
    // World pose to local pose: under an unrotated, unscaled parent at (10, 0, 0), the position
    // (12, 0, 0) becomes (2, 0, 0).
    made.GetTransform().SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(position) : position);
    made.GetTransform().SetLocalRotation(parentTransform ? parentTransform->Rotation().Inverse() * rotation : rotation);
    if (parent)
        ObjectBuilder::AttachBuilt(*parent, std::move(object));
    else
        engine.ActiveScene().AddRoot(std::move(object));
    return &made;
}

// Sets no pose, so the object keeps the local position and rotation from its description, taken
// relative to the parent if there is one.
SceneObject* ObjectTemplate::Instantiate(SceneObject* parent) const {
    EngineContext& engine = EngineContext::Current();
    auto built = Build(engine);
    if (!built) {
        Log::Error(built.Message());
        return nullptr;
    }
    std::unique_ptr<SceneObject> object = std::move(*built);
    SceneObject& made = *object;
    if (parent)
        ObjectBuilder::AttachBuilt(*parent, std::move(object));
    else
        engine.ActiveScene().AddRoot(std::move(object));
    return &made;
}

Result<void> TemplateLibrary::MakeKeptTemplates() {
    for (const std::string& name : engine.GetProject().keptTemplates) {
        auto found = Load(name);
        if (!found) return MakeError("project.json: 'keptTemplates': " + found.Message());
        // Instantiate logs the detailed reason itself, so the error below only names the template.
        // The first failure ends the loop.
        SceneObject* made = (*found)->Instantiate();
        if (!made) return MakeError("project.json: 'keptTemplates': '" + name + "' could not be made");
        made->KeepAcrossLoads();
    }
    return {};
}

Result<TemplateRef> TemplateLibrary::Load(const std::string& name) {
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    const std::string label = "templates/" + name + ".json";
    // Checked before the name becomes part of a file path. A cache hit needs no check, since only
    // names that passed it are stored.
    if (!IsSafeName(name)) return MakeError("template " + Quote(name) + ": not a valid template name");
    auto description = ReadJsonFile(engine.Config().dataFolder / "templates" / (name + ".json"), label);
    if (!description) return description.TakeError();
    auto made = std::make_shared<ObjectTemplate>(name, std::move(*description));
    // Cached before the trial build, so references back to it while it is
    // checked find it; dropped again if the check fails.
    cache[name] = made;
    // The trial object is thrown away on return; its objects still count against a budget that is
    // open around this call.
    auto trial = made->Build(engine);
    if (!trial) {
        cache.erase(name);
        return trial.TakeError();
    }
    return TemplateRef(made);
}

Result<void> FieldCodec<TemplateRef>::Read(const Json& value, TemplateRef& out, LoadContext& context) {
    // Cleared first, so null, an empty name and a failed load all leave the field without a
    // template.
    out.reset();
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) return {};
    if (!value.is_string()) return detail::TypeError("a template name", value);
    auto loaded = context.GetEngine().Service<TemplateLibrary>().Load(value.get<std::string>());
    if (!loaded) return loaded.TakeError();
    out = *loaded;
    return {};
}

TemplateRef ValueTraits<TemplateRef>::From(const Value& v) {
    LoadedByName<TemplateRef> loaded = ValueTraits<LoadedByName<TemplateRef>>::From(v);
    if (!loaded.problem.empty()) Log::Error(loaded.problem);
    return loaded.value;
}

LoadedByName<TemplateRef> ValueTraits<LoadedByName<TemplateRef>>::From(const Value& v) {
    LoadedByName<TemplateRef> out;
    // The argument may hold a TemplateRef itself or a name. The pointer form of any_cast gives
    // null on another type instead of throwing, so the code falls through to the string case.
    if (const std::any* held = std::get_if<std::any>(&v))
        if (const TemplateRef* ref = std::any_cast<TemplateRef>(held)) {
            out.value = *ref;
            if (out.value) out.name = out.value->Name();
            return out;
        }
    const std::string* name = std::get_if<std::string>(&v);
    if (!name || name->empty()) return out;
    out.name = *name;
    if (!EngineContext::HasCurrent()) {
        out.problem = "no engine is running";
        return out;
    }
    auto loaded = EngineContext::Current().Service<TemplateLibrary>().Load(*name);
    if (loaded)
        out.value = *loaded;
    else
        out.problem = loaded.Message();
    return out;
}

}  // namespace engine
