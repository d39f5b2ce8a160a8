/*
 * Turns scene JSON into a tree of scene objects. BuildScene checks the name and top-level keys and
 * opens the object budget; BuildObject then makes each root and, recursively, its children,
 * starting from an empty object or a built template. One LoadContext travels through all of it,
 * carrying the current place for error messages and the map from paths to objects. Deferred steps
 * run last, when the whole tree is registered, so the order of objects in the file does not limit
 * them. An error ends the load, and the owning pointers destroy what was built so far.
 */
#include "engine/content/SceneLoader.h"

#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Quote.h"
#include "engine/content/BuildLimits.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/Project.h"
#include "engine/object/ObjectBuilder.h"

namespace engine {

// With the loader, since the kept objects are the engine's.
SceneObject* LoadContext::ResolveObject(const std::string& path) const {
    // An object of this load hides a kept object with the same path.
    auto it = objects.find(path);
    if (it != objects.end()) return it->second;
    return engine.KeptScene().Find(path);
}

namespace {
// BuildObject refuses a description with a key outside this list, so a key newly handled there has
// to be added here too.
const char* const kObjectKeys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};

bool IsObjectKey(const std::string& key) {
    for (const char* known : kObjectKeys)
        if (key == known) return true;
    return false;
}
}  // namespace

Result<std::unique_ptr<Scene>> SceneLoader::BuildScene(const std::string& name) {
    // Both name checks come before the name is used in a file path.
    if (!IsSafeName(name)) return MakeError("Scene " + Quote(name) + ": not a valid scene name");
    if (!engine.GetProject().HasScene(name))
        return MakeError("Scene " + Quote(name) + ": not in the project's scene list");
    const std::string label = "scenes/" + name + ".json";
    auto root = ReadJsonFile(engine.Config().dataFolder / "scenes" / (name + ".json"), label);
    if (!root) return root.TakeError();
    if (!root->is_object()) return MakeError(label + ": expected an object");
    // Unknown keys are errors, so a misspelt "object" is reported instead of giving an empty
    // scene.
    for (auto it = root->begin(); it != root->end(); ++it)
        if (it.key() != "objects" && it.key() != "settings") return MakeError(label + ": unknown key " + Quote(it.key()));

    // Declared outside the try block, so the handler can still ask it where reading stopped.
    LoadContext context(engine, label);
    BuildLimits::Scope scope(engine.GetProject().maxObjectsPerLoad);
    try {
        return BuildScene(name, *root, context);
    } catch (const nlohmann::json::exception& e) {
        // A value of a kind that some reader took for granted: the place is
        // where the context stood when it was read.
        return MakeError(context.Where() + ": " + DescribeJsonException(e));
    }
}

// Expects `file` to be a JSON object and leaves two things to the caller: an open
// BuildLimits::Scope, without which objects are not counted, and the handling of JSON exceptions.
Result<std::unique_ptr<Scene>> SceneLoader::BuildScene(const std::string& name, const Json& file,
                                                       LoadContext& context) {
    const Json* root = &file;
    const std::string& label = context.File();
    auto scene = std::make_unique<Scene>(engine, name);
    if (root->contains("settings")) scene->settings = (*root)["settings"];
    // value() returns a copy, or the empty array when the key is missing; binding it to a const
    // reference keeps that temporary alive through the loop.
    const Json& objects = root->value("objects", Json::array());
    if (!objects.is_array()) return MakeError(label + ": 'objects' must be an array");
    for (const Json& description : objects) {
        auto object = BuildObject(description, context, "");
        if (!object) return object.TakeError();
        ObjectBuilder::AddRoot(*scene, std::move(*object));
    }
    const auto& roots = scene->Roots();
    // Computed once all roots are attached, since IndexedNames works on the full list of siblings.
    // rootNames[i] belongs to roots[i].
    const auto rootNames = SceneObject::IndexedNames(roots.data(), roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) RegisterIndexedPaths(*roots[i], rootNames[i], context);
    context.objectPath.clear();
    context.componentType.clear();
    context.fieldPath.clear();
    TQ_TRY(context.RunDeferred());
    return scene;
}

// Builds one object with everything below it and returns it unattached; the caller attaches it. An
// empty parentPath means a root. Each step moves the context's place forward before it reads, so
// both returned errors and JSON exceptions can name the spot.
Result<std::unique_ptr<SceneObject>> SceneLoader::BuildObject(const Json& description, LoadContext& context,
                                                              const std::string& parentPath) {
    context.componentType.clear();
    context.fieldPath.clear();
    BuildLimits::ObjectLevel level;
    if (level.TooDeep()) {
        context.objectPath = parentPath;
        return MakeError(context.Where() + ": objects nested more than " + std::to_string(kMaxObjectDepth) +
                         " deep, templates inside templates counted through (a template reference is a level too)");
    }
    // Until the name is known to be usable, errors are placed at the parent.
    if (!description.is_object()) {
        context.objectPath = parentPath;
        return MakeError(context.Where() + ": expected an object description, got " + DescribeJson(description));
    }
    // Checked here because value() below throws when the key exists with another type.
    if (description.contains("name") && !description["name"].is_string()) {
        context.objectPath = parentPath;
        return MakeError(context.Where() + ": 'name' must be a string, got " + DescribeJson(description["name"]));
    }
    std::string name = description.value("name", std::string());
    std::unique_ptr<SceneObject> object;
    if (description.contains("template")) {
        // The name may still be empty here, as a template reference can leave it out. The final
        // path is worked out after the template's own name has been filled in.
        context.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        if (!description["template"].is_string()) return MakeError(context.Where() + ": 'template' must be a name");
        // The first Load of a template also trial-builds it. A template of 5 plain objects
        // therefore takes 10 from the budget at its first use in a load and 5 at each later one.
        auto found = engine.Service<TemplateLibrary>().Load(description["template"].get<std::string>());
        if (!found) return MakeError(context.Where() + ": " + found.Message());
        auto built = (*found)->Build(engine);
        // Passed on without this scene's place, since Build already starts its errors with the
        // template's file.
        if (!built) return built.TakeError();
        object = std::move(*built);
        if (name.empty()) name = object->Name();
        object->SetName(name);
    } else {
        if (name.empty()) {
            context.objectPath = parentPath;
            return MakeError(context.Where() + ": an object needs a 'name'");
        }
        object = std::make_unique<SceneObject>(engine, name);
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // From here on errors name the object itself instead of its parent.
    context.objectPath = path;
    // A template's own objects were counted as it was built.
    if (!description.contains("template") && !BuildLimits::CountObject())
        return MakeError(context.Where() + ": more objects than the " + std::to_string(BuildLimits::MaxObjects()) +
                         " one load may make (the project's 'maxObjectsPerLoad')");
    for (auto it = description.begin(); it != description.end(); ++it)
        if (!IsObjectKey(it.key())) return MakeError(context.Where() + ": unknown key " + Quote(it.key()));

    if (description.contains("active")) {
        if (!description["active"].is_boolean()) return MakeError(context.Where() + ": 'active' must be true or false");
        ObjectBuilder::SetActiveFlag(*object, description["active"].get<bool>());
    }
    if (description.contains("layer")) {
        const Json& layer = description["layer"];
        if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) {
            object->SetLayer(layer.get<int>());
        } else if (layer.is_string() && engine.GetProject().LayerOf(layer.get<std::string>()) >= 0) {
            object->SetLayer(engine.GetProject().LayerOf(layer.get<std::string>()));
        } else {
            return MakeError(context.Where() + ": 'layer' must be 0..31 or a layer name of the project, got " +
                             DescribeJson(layer));
        }
    }
    if (description.contains("tag")) {
        if (!description["tag"].is_string()) return MakeError(context.Where() + ": 'tag' must be a string");
        object->SetTag(description["tag"].get<std::string>());
    }
    // Keys that are missing change nothing, so a template's own position, rotation and scale stay
    // unless this description replaces them.
    TQ_TRY(ApplyTransform(*object, description, context));
    // Done before 'children' is read, so a child that came with the template keeps its path when
    // an added child has the same name. Added children register themselves in their own
    // BuildObject call.
    RegisterPaths(*object, path, context);
    // Overrides go before 'components', so they reach the components the object already has and
    // not the ones this description adds.
    if (description.contains("overrides")) TQ_TRY(ApplyOverrides(*object, description["overrides"], context));
    if (description.contains("components")) TQ_TRY(AddComponents(*object, description["components"], context));
    if (description.contains("children")) {
        const Json& children = description["children"];
        if (!children.is_array()) return MakeError(context.Where() + ": 'children' must be an array");
        for (const Json& childDescription : children) {
            auto child = BuildObject(childDescription, context, path);
            if (!child) return child.TakeError();
            ObjectBuilder::AddChild(*object, std::move(*child));
        }
    }
    // Building the children moved the place on to them; set it back to this object.
    context.objectPath = path;
    return object;
}

Result<void> SceneLoader::ApplyTransform(SceneObject& object, const Json& description, LoadContext& context) {
    Transform& transform = object.GetTransform();
    context.fieldPath.clear();
    if (description.contains("position")) {
        Vector3 position;
        auto read = FieldCodec<Vector3>::Read(description["position"], position, context);
        if (!read) return MakeError(context.Where() + ": 'position': " + read.Message());
        transform.SetLocalPosition(position);
    }
    if (description.contains("rotation")) {
        const Json& rotation = description["rotation"];
        if (rotation.is_number()) {
            // The range is checked before the number is narrowed to float.
            if (!IsFileNumber(rotation)) return MakeError(context.Where() + ": 'rotation': " + detail::RangeError(rotation).message);
            // A single number turns the object about z alone: 90 becomes {0, 0, 90}.
            transform.SetLocalEulerAngles({0, 0, static_cast<float>(rotation.get<double>())});
        } else {
            Vector3 euler;
            auto read = FieldCodec<Vector3>::Read(rotation, euler, context);
            if (!read) return MakeError(context.Where() + ": 'rotation': " + read.Message());
            transform.SetLocalEulerAngles(euler);
        }
    }
    if (description.contains("scale")) {
        const Json& scale = description["scale"];
        if (scale.is_number()) {
            if (!IsFileNumber(scale)) return MakeError(context.Where() + ": 'scale': " + detail::RangeError(scale).message);
            auto s = static_cast<float>(scale.get<double>());
            // A single number scales all three axes: 2 becomes {2, 2, 2}.
            transform.SetLocalScale({s, s, s});
        } else {
            Vector3 value{1, 1, 1};
            if (scale.is_array() && scale.size() == 2) value.z = 1;
            // Starts at 1 so that an axis left out keeps its size: [2, 3] becomes {2, 3, 1}.
            float v[3] = {1, 1, 1};
            auto read = detail::ReadFloats(scale, v, 2, "[x, y] or [x, y, z]");
            if (!read) return MakeError(context.Where() + ": 'scale': " + read.Message());
            transform.SetLocalScale({v[0], v[1], v[2]});
        }
    }
    return {};
}

// Adds the names from IndexedNames on top of the plain paths. emplace does not overwrite, so a
// path that is already registered keeps its object. The const_cast is sound because the objects
// were created non-const; the map needs pointers that can be changed.
void SceneLoader::RegisterIndexedPaths(const SceneObject& object, const std::string& path, LoadContext& context) {
    context.objects.emplace(path, const_cast<SceneObject*>(&object));
    const auto& children = object.Children();
    const auto names = SceneObject::IndexedNames(children.data(), children.size());
    for (std::size_t i = 0; i < children.size(); ++i) RegisterIndexedPaths(*children[i], path + "/" + names[i], context);
}

// Registers an object and all its descendants by plain names. If two children of "Row" are both
// called "Coin", "Row/Coin" stays with the first and the second emplace does nothing.
void SceneLoader::RegisterPaths(SceneObject& object, const std::string& path, LoadContext& context) {
    // The first object with a path keeps it.
    context.objects.emplace(path, &object);
    for (const auto& child : object.Children()) RegisterPaths(*child, path + "/" + child->Name(), context);
}

Result<void> SceneLoader::AddComponents(SceneObject& object, const Json& components, LoadContext& context) {
    if (!components.is_array()) return MakeError(context.Where() + ": 'components' must be an array");
    for (const Json& description : components) {
        // Cleared for each entry, so one without a 'type' is not reported under the component
        // before it.
        context.componentType.clear();
        context.fieldPath.clear();
        if (!description.is_object() || !description.contains("type") || !description["type"].is_string())
            return MakeError(context.Where() + ": a component needs a 'type' name");
        const std::string typeName = description["type"].get<std::string>();
        context.componentType = typeName;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || type->kind != TypeKind::Component) return MakeError(context.Where() + ": unknown component type");
        // An empty createComponent marks a type that is known but cannot be made by itself.
        if (!type->createComponent) return MakeError(context.Where() + ": the type is abstract and cannot be placed");
        std::unique_ptr<Component> component = type->createComponent();
        // The reference outlives the move on the next line, because only ownership passes to the
        // object.
        Component& added = *component;
        object.AddComponent(std::move(component));
        TQ_TRY(ReadFields(added, *type, description, context));
    }
    context.componentType.clear();
    return {};
}

// Sets the fields named in the description, for new components and overrides alike. Fields are
// written one at a time, so a failure leaves the earlier ones changed; that does no harm, as the
// error discards the whole object. fieldPath stays set on failure so that the error handlers can
// report it.
Result<void> SceneLoader::ReadFields(Component& component, const TypeInfo& type, const Json& description, LoadContext& context) {
    for (auto it = description.begin(); it != description.end(); ++it) {
        const std::string& key = it.key();
        // AddComponents passes the whole component entry, in which 'type' has already been used.
        if (key == "type") continue;
        context.fieldPath = key;
        // Handled ahead of the type's own fields, so this key works for components of every type
        // and is not looked up with FindField.
        if (key == "enabled") {
            if (!it.value().is_boolean()) return MakeError(context.Where() + ": expected true or false");
            ObjectBuilder::SetEnabledFlag(component, it.value().get<bool>());
            continue;
        }
        const FieldInfo* field = type.FindField(key);
        if (!field) return MakeError(context.Where() + ": unknown field");
        auto read = field->read(&component, it.value(), context);
        if (!read) return MakeError(context.Where() + ": " + read.Message());
    }
    context.fieldPath.clear();
    return {};
}

Result<void> SceneLoader::ApplyOverrides(SceneObject& object, const Json& overrides, LoadContext& context) {
    // {"ComponentType": {"field": value}} changes fields of a template's components.
    if (!overrides.is_object()) return MakeError(context.Where() + ": 'overrides' must be an object");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        context.componentType = it.key();
        const TypeInfo* type = TypeRegistry::Find(it.key());
        // The first component whose type is, or derives from, the named one is taken, so a key
        // naming a base type can reach a derived component. Further matches are left alone.
        Component* target = nullptr;
        if (type)
            for (const auto& component : object.Components())
                if (component->Type() && component->Type()->IsA(*type)) {
                    target = component.get();
                    break;
                }
        // An unknown type name ends here as well, since the search is skipped and target stays
        // null.
        if (!target) return MakeError(context.Where() + ": the object has no such component to override");
        if (!it.value().is_object()) return MakeError(context.Where() + ": expected an object of fields");
        // Fields are looked up in the type the key names, not in the component's actual type.
        TQ_TRY(ReadFields(*target, *type, it.value(), context));
    }
    context.componentType.clear();
    return {};
}

}  // namespace engine
