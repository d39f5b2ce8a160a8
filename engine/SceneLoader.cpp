/*
 * Builds a scene's object tree from its JSON file and stops at the first error, with a message
 * that says where it occurred. BuildScene checks the name and the top-level keys, then has
 * BuildObject make each root; BuildObject calls itself for children and hands transforms,
 * overrides and components to the helpers. One LoadContext travels through all of it: it holds the
 * current object, component and field for messages, and a map from path to object. Work that the
 * readers deferred runs last, once every object of the file is in that map. Unfinished trees are
 * owned by unique_ptr, so an error return frees them.
 */
#include "engine/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/JsonFile.h"
#include "engine/ObjectTemplate.h"
#include "engine/Project.h"

namespace engine {

namespace {
// The keys an object description may have. BuildObject refuses any other, so a misspelling such as
// "postion" fails the load and is not silently ignored. Support for a new key needs an entry here
// too.
const char* const kObjectKeys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};

bool IsObjectKey(const std::string& key) {
    for (const char* known : kObjectKeys)
        if (key == known) return true;
    return false;
}
}  // namespace

Result<std::unique_ptr<Scene>> SceneLoader::BuildScene(const std::string& name) {
    // The name becomes part of a file path below, so it is checked before anything else uses it.
    if (!IsSafeName(name)) return MakeError("Scene '" + name + "': not a valid scene name");
    // A scene file that exists in the folder but is not listed in the project is refused too.
    if (!engine.GetProject().HasScene(name))
        return MakeError("Scene '" + name + "': not in the project's scene list");
    const std::string label = "scenes/" + name + ".json";
    auto root = ReadJsonFile(engine.Config().dataFolder / "scenes" / (name + ".json"), label);
    if (!root) return root.TakeError();
    if (!root->is_object()) return MakeError(label + ": expected an object");
    for (auto it = root->begin(); it != root->end(); ++it)
        if (it.key() != "objects" && it.key() != "settings") return MakeError(label + ": unknown key '" + it.key() + "'");

    auto scene = std::make_unique<Scene>(engine, name);
    if (root->contains("settings")) scene->settings = (*root)["settings"];
    // A file without "objects" gives an empty scene, not an error.
    const Json& objects = root->value("objects", Json::array());
    if (!objects.is_array()) return MakeError(label + ": 'objects' must be an array");
    LoadContext context(engine, label);
    for (const Json& spec : objects) {
        auto object = BuildObject(spec, context, "");
        if (!object) return object.TakeError();
        scene->roots.push_back(std::move(*object));
        // Set once the whole root has been read, so code that runs while fields are being read
        // must not count on this link.
        scene->roots.back()->scene = scene.get();
    }
    // The context still names the last object read; without this reset, an error in the deferred
    // work could be blamed on that object.
    context.objectPath.clear();
    context.componentType.clear();
    context.fieldPath.clear();
    // Has to follow the loop: only now are the objects of later roots registered, so deferred work
    // can find an object that stands further down in the file.
    TQ_TRY(context.RunDeferred());
    return scene;
}

// Builds one object with everything below it and leaves linking it to its parent or scene to the
// caller. The steps are ordered: the name gives the path, the path is registered before any
// component is read, and overrides are applied before the description's own components are added.
Result<std::unique_ptr<SceneObject>> SceneLoader::BuildObject(const Json& spec, LoadContext& context,
                                                              const std::string& parentPath) {
    context.componentType.clear();
    context.fieldPath.clear();
    if (!spec.is_object()) {
        // Without a usable description there is no name to report, so the message points to the
        // parent.
        context.objectPath = parentPath;
        return MakeError(context.Where() + ": expected an object description, got " + spec.dump());
    }
    std::string name = spec.value("name", std::string());
    if (spec.contains("name") && !spec["name"].is_string()) {
        context.objectPath = parentPath;
        return MakeError(context.Where() + ": 'name' must be a string");
    }
    std::unique_ptr<SceneObject> object;
    if (spec.contains("template")) {
        // Set before the template is loaded, so that a failure there names this object and not the
        // one read before it.
        context.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        if (!spec["template"].is_string()) return MakeError(context.Where() + ": 'template' must be a name");
        auto found = engine.Service<TemplateLibrary>().Load(spec["template"].get<std::string>());
        if (!found) return MakeError(context.Where() + ": " + found.Message());
        auto built = (*found)->Build(engine);
        if (!built) return built.TakeError();
        object = std::move(*built);
        // A name in the description wins over the template's own. Without one, a template object
        // called "Lamp" below "Room" gets the path "Room/Lamp".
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
    context.objectPath = path;
    // Checked only after the name is settled, so that the message can give the object's full path.
    for (auto it = spec.begin(); it != spec.end(); ++it)
        if (!IsObjectKey(it.key())) return MakeError(context.Where() + ": unknown key '" + it.key() + "'");

    if (spec.contains("active")) {
        if (!spec["active"].is_boolean()) return MakeError(context.Where() + ": 'active' must be true or false");
        object->activeSelf = spec["active"].get<bool>();
    }
    if (spec.contains("layer")) {
        const Json& layer = spec["layer"];
        // Accepts whole numbers from 0 to 31; 32, -1 and a fractional 3.5 all fall through to the
        // error. A string is looked up in the project, where a negative answer means an unknown
        // layer.
        if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) {
            object->SetLayer(layer.get<int>());
        } else if (layer.is_string() && engine.GetProject().LayerOf(layer.get<std::string>()) >= 0) {
            object->SetLayer(engine.GetProject().LayerOf(layer.get<std::string>()));
        } else {
            return MakeError(context.Where() + ": 'layer' must be 0..31 or a layer name of the project, got " + layer.dump());
        }
    }
    if (spec.contains("tag")) {
        if (!spec["tag"].is_string()) return MakeError(context.Where() + ": 'tag' must be a string");
        object->SetTag(spec["tag"].get<std::string>());
    }
    TQ_TRY(ApplyTransform(*object, spec, context));
    // For an object built from a template this also registers the template's descendants, which
    // never pass through BuildObject here. Children from the description are not attached yet and
    // register themselves in their own call.
    RegisterPaths(*object, path, context);
    // Runs before AddComponents, so an override reaches what the template brought along, never a
    // component listed in the same description.
    if (spec.contains("overrides")) TQ_TRY(ApplyOverrides(*object, spec["overrides"], context));
    if (spec.contains("components")) TQ_TRY(AddComponents(*object, spec["components"], context));
    if (spec.contains("children")) {
        const Json& children = spec["children"];
        if (!children.is_array()) return MakeError(context.Where() + ": 'children' must be an array");
        for (const Json& childSpec : children) {
            auto child = BuildObject(childSpec, context, path);
            if (!child) return child.TakeError();
            (*child)->parent = object.get();
            object->children.push_back(std::move(*child));
        }
    }
    // The recursion left the path of the last descendant in the context; this puts back the
    // object's own.
    context.objectPath = path;
    return object;
}

// Keys that are left out keep the present values, so an object from a template keeps the
// template's position, rotation or scale unless its description gives a new one.
Result<void> SceneLoader::ApplyTransform(SceneObject& object, const Json& spec, LoadContext& context) {
    Transform& transform = object.GetTransform();
    context.fieldPath.clear();
    if (spec.contains("position")) {
        Vector3 position;
        auto read = FieldCodec<Vector3>::Read(spec["position"], position, context);
        if (!read) return MakeError(context.Where() + ": 'position': " + read.Message());
        transform.SetLocalPosition(position);
    }
    if (spec.contains("rotation")) {
        const Json& rotation = spec["rotation"];
        if (rotation.is_number()) {
            // A single number turns the object about z: 90 becomes (0, 0, 90).
            transform.SetLocalEulerAngles({0, 0, rotation.get<float>()});
        } else {
            Vector3 euler;
            auto read = FieldCodec<Vector3>::Read(rotation, euler, context);
            if (!read) return MakeError(context.Where() + ": 'rotation': " + read.Message());
            transform.SetLocalEulerAngles(euler);
        }
    }
    if (spec.contains("scale")) {
        const Json& scale = spec["scale"];
        if (scale.is_number()) {
            float s = scale.get<float>();
            // A single number scales all three axes alike: 2 becomes (2, 2, 2).
            transform.SetLocalScale({s, s, s});
        } else {
            Vector3 value{1, 1, 1};
            if (scale.is_array() && scale.size() == 2) value.z = 1;
            // Starts at 1 on each axis, so the z of a two-number scale such as [2, 3] stays 1.
            float v[3] = {1, 1, 1};
            auto read = detail::ReadFloats(scale, v, 2, "[x, y] or [x, y, z]");
            if (!read) return MakeError(context.Where() + ": 'scale': " + read.Message());
            transform.SetLocalScale({v[0], v[1], v[2]});
        }
    }
    return {};
}

void SceneLoader::RegisterPaths(SceneObject& object, const std::string& path, LoadContext& context) {
    // The first object with a path keeps it.
    context.objects.emplace(path, &object);
    // Extends the path by each child's name, so a "Bulb" below "Room/Lamp" becomes
    // "Room/Lamp/Bulb".
    for (const auto& child : object.children) RegisterPaths(*child, path + "/" + child->Name(), context);
}

Result<void> SceneLoader::AddComponents(SceneObject& object, const Json& components, LoadContext& context) {
    if (!components.is_array()) return MakeError(context.Where() + ": 'components' must be an array");
    for (const Json& spec : components) {
        context.componentType.clear();
        context.fieldPath.clear();
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
            return MakeError(context.Where() + ": a component needs a 'type' name");
        const std::string typeName = spec["type"].get<std::string>();
        context.componentType = typeName;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        // The registry also holds types that are not components, such as the structs used inside
        // fields, so finding the name is not enough.
        if (!type || type->kind != TypeKind::Component) return MakeError(context.Where() + ": unknown component type");
        if (!type->createComponent) return MakeError(context.Where() + ": the type is abstract and cannot be placed");
        std::unique_ptr<Component> component = type->createComponent();
        // Taken before ownership moves into the object. The component stays where it is on the
        // heap, so the reference remains valid for ReadFields.
        Component& added = *component;
        object.AddComponent(std::move(component));
        TQ_TRY(ReadFields(added, *type, spec, context));
    }
    context.componentType.clear();
    return {};
}

// Writes each key of the description into the component through the reader registered for that
// field. Fields that are not mentioned keep the values they had, which is what lets ApplyOverrides
// use it on a component that is already filled. On an error, the fields read earlier stay changed.
Result<void> SceneLoader::ReadFields(Component& component, const TypeInfo& type, const Json& spec, LoadContext& context) {
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        const std::string& key = it.key();
        // AddComponents has already used this key to choose the class.
        if (key == "type") continue;
        context.fieldPath = key;
        // Handled apart from the registry lookup: it is set directly on the Component base,
        // whatever the concrete type.
        if (key == "enabled") {
            if (!it.value().is_boolean()) return MakeError(context.Where() + ": expected true or false");
            component.enabled = it.value().get<bool>();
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
        // Stays null both for an unknown type name and for a type the object does not have, so one
        // check below covers both.
        Component* target = nullptr;
        if (type)
            for (const auto& component : object.components)
                if (component->Type() && component->Type()->IsA(*type)) {
                    target = component.get();
                    break;
                }
        if (!target) return MakeError(context.Where() + ": the object has no such component to override");
        if (!it.value().is_object()) return MakeError(context.Where() + ": expected an object of fields");
        // Fields are looked up in the type named by the key, not in the component's actual type.
        // An override written under a base type can therefore set only the fields which that type
        // knows.
        TQ_TRY(ReadFields(*target, *type, it.value(), context));
    }
    context.componentType.clear();
    return {};
}

}  // namespace engine
