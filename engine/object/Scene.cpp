/*
 * Owns the root objects of one scene and hands them in and out. AddRoot sets an object's links and
 * then works out its active state; DetachRoot gives ownership back to the caller. Roots stay
 * inactive until SetLive turns the scene on.
 */
#include "engine/object/Scene.h"

#include <algorithm>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"

namespace engine {

Scene::Scene(EngineContext& engine, std::string name, bool kept) : engine(&engine), name(std::move(name)), kept(kept) {}

// Defined here because deleting the roots needs the complete SceneObject type.
Scene::~Scene() = default;

SceneObject& Scene::CreateObject(const std::string& objectName) {
    auto object = std::make_unique<SceneObject>(*engine, objectName);
    SceneObject& created = *object;
    AddRoot(std::move(object));
    return created;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    object->parent = nullptr;
    object->scene = this;
    SceneObject& added = *object;
    roots.push_back(std::move(object));
    // Comes last, so that component hooks run by it find the object already among the roots.
    added.RefreshActive();
}

// Leaves the active state alone; the next AddRoot or AttachChild settles it.
std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& object) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots.end()) return nullptr;
    std::unique_ptr<SceneObject> detached = std::move(*it);
    roots.erase(it);
    detached->scene = nullptr;
    return detached;
}

SceneObject* Scene::Find(const std::string& path) const {
    std::size_t slash = path.find('/');
    const SceneObject::PathPart rootPart = SceneObject::SplitPathPart(path.substr(0, slash));
    std::size_t seen = 0;
    for (const auto& root : roots) {
        // "Enemy[2]" means the third live root named Enemy, so roots pending destruction must not
        // be counted.
        if (root->Name() != rootPart.name || root->IsDestroyPending()) continue;
        // A plain name tries each root of that name in turn; an indexed one only its own.
        if (rootPart.index > 0 && seen++ != rootPart.index) continue;
        if (slash == std::string::npos) return root.get();
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
        if (rootPart.index > 0) return nullptr;
    }
    return nullptr;
}

void Scene::SetLive(bool value) {
    live = value;
    // A root may leave the scene while it starts (kept across loads): walk a copy.
    std::vector<Ref<SceneObject>> snapshot;
    for (const auto& root : roots) snapshot.push_back(root->SelfRef());
    for (const Ref<SceneObject>& root : snapshot)
        if (SceneObject* object = root.Get(); object && object->scene == this) object->RefreshActive();
}

}  // namespace engine
