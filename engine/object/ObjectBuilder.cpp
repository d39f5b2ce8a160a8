/*
 * Sets up objects by writing their private fields directly. The flag setters and the AddChild and
 * AddRoot links run no activation step, unlike Component::SetEnabled, while AttachBuilt hands the
 * child to the parent's own AttachChild.
 */
#include "engine/object/ObjectBuilder.h"

#include "engine/object/Component.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"

namespace engine {

void ObjectBuilder::SetActiveFlag(SceneObject& object, bool active) { object.activeSelf = active; }

void ObjectBuilder::SetEnabledFlag(Component& component, bool enabled) { component.enabled = enabled; }

void ObjectBuilder::AddChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    // The back link is set first, while child still owns the object; after the move it is null.
    child->parent = &parent;
    parent.children.push_back(std::move(child));
}

void ObjectBuilder::AddRoot(Scene& scene, std::unique_ptr<SceneObject> root) {
    root->scene = &scene;
    scene.roots.push_back(std::move(root));
}

void ObjectBuilder::AttachBuilt(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    parent.AttachChild(std::move(child));
}

}  // namespace engine
