#pragma once
// How the loaders assemble scenes and object trees from files. A tree being
// built belongs to no running scene: its flags, children, components and
// roots are set directly and no creation or enable step runs. Those steps
// run when the tree is placed: AttachBuilt below, Scene::AddRoot, or the
// activation of a loaded scene.
#include <memory>

namespace engine {

class Component;
class Scene;
class SceneObject;

class ObjectBuilder {
public:
    static void SetActiveFlag(SceneObject& object, bool active);
    static void SetEnabledFlag(Component& component, bool enabled);
    // `parent` is part of the tree being built.
    static void AddChild(SceneObject& parent, std::unique_ptr<SceneObject> child);
    // `scene` is a scene being built.
    static void AddRoot(Scene& scene, std::unique_ptr<SceneObject> root);
    // Places a built tree below `parent`, which may be live: the tree gets its
    // creation and enable steps now if `parent` is active in a running scene.
    static void AttachBuilt(SceneObject& parent, std::unique_ptr<SceneObject> child);
};

}  // namespace engine
