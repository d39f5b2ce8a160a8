/*
 * Turns the engine's live state into one JSON value. DumpState walks the roots of the loaded
 * scenes, DumpTree flattens a root and its descendants into that scene's list, and DumpObject
 * describes a single object without its children. Component values come through the functions of
 * their type info, so this code names no fields itself. nlohmann::json sorts object keys, so only
 * the order of the lists depends on the walk.
 */
#include "engine/core/StateDump.h"

#include "engine/core/Engine.h"
#include "engine/content/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/NoticeBanner.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Depth first, parent before children: a root A with children B and C, where B has a child D,
// gives A, B, D, C. The list is flat, so the tree shows only in each entry's path.
void DumpTree(const SceneObject& object, nlohmann::json& out) {
    out.push_back(DumpObject(object));
    for (const auto& child : object.Children()) DumpTree(*child, out);
}
}  // namespace

nlohmann::json DumpObject(const SceneObject& object) {
    const Transform& transform = object.GetTransform();
    nlohmann::json components = nlohmann::json::array();
    for (const auto& component : object.Components()) {
        nlohmann::json entry = {{"type", component->TypeName()}, {"enabled", component->Enabled()}};
        // A component without type info keeps just its type name and enabled flag; "fields" and
        // "properties" are then absent, not empty.
        if (const TypeInfo* type = component->Type()) {
            nlohmann::json fields = nlohmann::json::object();
            for (const FieldInfo* field : type->AllFields()) fields[field->name] = field->write(component.get());
            nlohmann::json properties = nlohmann::json::object();
            for (const PropertyInfo* property : type->AllProperties())
                properties[property->name] = property->read(component.get());
            entry["fields"] = fields;
            entry["properties"] = properties;
        }
        // The parameters of the material a renderer draws now (its own copy,
        // once code changed one), such as the highlight's "_AlphaTreshold".
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            nlohmann::json floats = nlohmann::json::object();
            // Without a material "materialFloats" stays an empty object, so the key is there for
            // each sprite renderer.
            if (const std::shared_ptr<Material> material = sprite->SharedMaterial())
                for (const auto& [parameter, value] : material->Floats()) floats[parameter] = value;
            entry["materialFloats"] = floats;
        }
        components.push_back(entry);
    }
    return {{"path", object.IndexedPath()},
            {"activeSelf", object.ActiveSelf()},
            {"activeInHierarchy", object.ActiveInHierarchy()},
            {"layer", object.Layer()},
            {"tag", object.Tag()},
            {"position", FieldCodec<Vector3>::Write(transform.Position())},
            {"scale", FieldCodec<Vector3>::Write(transform.LossyScale())},
            {"components", components}};
}

nlohmann::json DumpState(Engine& engine) {
    nlohmann::json scenes = nlohmann::json::array();
    for (Scene* scene : engine.LoadedScenes()) {
        nlohmann::json objects = nlohmann::json::array();
        for (const auto& root : scene->Roots()) DumpTree(*root, objects);
        scenes.push_back({{"name", scene->Name()}, {"kept", scene->IsKept()}, {"objects", objects}});
    }
    const UiSystem* ui = engine.FindService<UiSystem>();
    // Null both without a UI system and with nothing selected; "uiSelected" is then JSON null,
    // while "notice" below is left out when there is no banner.
    const Button* selected = ui ? ui->Selected() : nullptr;
    // The preferences arrive as JSON text and are parsed so that they nest as an object instead of
    // one quoted string; parse throws on malformed text.
    nlohmann::json state = {
        {"frame", engine.Clock().FrameCount()},
        {"time", engine.Clock().Time()},
        {"activeScene", engine.ActiveScene().Name()},
        // The button that Enter clicks (the input focus), if any.
        {"uiSelected", selected ? nlohmann::json(selected->Object().IndexedPath()) : nlohmann::json()},
        {"scenes", scenes},
        {"preferences", nlohmann::json::parse(engine.Service<Preferences>().DumpJson())}};
    // Only runs that can show a notice have the banner (play --watch).
    if (const NoticeBanner* banner = engine.FindService<NoticeBanner>()) state["notice"] = banner->Text();
    return state;
}

}  // namespace engine
