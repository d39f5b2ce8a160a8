#pragma once
// A node of a scene: name, layer, tag, active flag, a transform, components
// and children. Objects are owned by their parent or their scene; code holds
// them through Ref<SceneObject>. Destroy takes effect at the end of the frame.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/object/ObjectMemory.h"
#include "engine/object/Transform.h"

namespace engine {

class EngineContext;
class Scene;
template <class T>
class TypeBuilder;

class SceneObject {
public:
    using ChildList = std::vector<std::unique_ptr<SceneObject>, ObjectAllocator<std::unique_ptr<SceneObject>>>;
    using ComponentList = std::vector<std::unique_ptr<Component>, ObjectAllocator<std::unique_ptr<Component>>>;

    SceneObject(EngineContext& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    // Objects live in the object memory (ObjectMemory.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // Layer 0..31; out-of-range values are clamped.
    int Layer() const { return layer; }
    void SetLayer(int value);
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool HasTag(const std::string& value) const { return tag == value; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Ref<SceneObject> SelfRef() const { return Ref<SceneObject>(life, const_cast<SceneObject*>(this)); }
    Ref<Transform> TransformRef() const { return Ref<Transform>(life, const_cast<Transform*>(&transform)); }
    EngineContext& GetEngine() const { return *engine; }
    // The scene of the hierarchy's root; none for an object not yet placed.
    Scene* GetScene() const;

    SceneObject* Parent() const { return parent; }
    const ChildList& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    SceneObject* Child(std::size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    // Moves the object under `newParent` (none: to the root of its scene).
    // With keepWorld the world position, rotation and scale stay the same.
    // Asked for while an activation change runs through the hierarchy (from
    // an enable or disable step), the move waits until that change is done.
    void SetParent(SceneObject* newParent, bool keepWorld = true);
    bool IsDescendantOf(const SceneObject& ancestor) const;
    // Slash-separated names from the root, e.g. "Level/Door/Handle".
    std::string Path() const;
    // The path that tells siblings of one name apart: a name that n earlier
    // siblings share is written "Name[n]", e.g. "Shelf/Apple[1]" for the
    // second apple. Paths in scene files and finds take the same form.
    std::string IndexedPath() const;
    // A descendant by relative slash-separated path, or none; a part may be
    // "Name[n]", the (n+1)-th child of that name.
    SceneObject* FindChild(const std::string& relativePath) const;
    // "Name[n]" as its name and index; a plain name is index 0.
    struct PathPart {
        std::string name;
        std::size_t index = 0;
    };
    static PathPart SplitPathPart(const std::string& part);
    // The part of IndexedPath() that names this object among its siblings.
    std::string IndexedName() const;
    // IndexedName() of each of `count` siblings (one parent's children or a
    // scene's roots) in their order, in one pass: asking each of a long row
    // of siblings for its own name walks the row once per sibling.
    static std::vector<std::string> IndexedNames(const std::unique_ptr<SceneObject>* siblings, std::size_t count);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AddComponent(std::move(component));
        return added;
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const ComponentList& Components() const { return components; }
    // The hooks (ComponentHook bits) that any of the components overrides,
    // enabled or not: lets a dispatcher pass by objects with nothing to call.
    unsigned ComponentHooks() const { return componentHooks; }

    // Components that are T (or derive from or implement T), in creation order.
    template <class T>
    T* FindComponent() const {
        for (const auto& component : components)
            if (!component->IsDestroyPending())
                if (T* found = dynamic_cast<T*>(component.get())) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> found;
        CollectComponents(found, {});
        return found;
    }
    // This object and its descendants, depth first; inactive ones on request.
    template <class T>
    T* FindComponentInDescendants(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents(found, {.includeInactive = includeInactive, .descendants = true, .firstOnly = true});
        return found.empty() ? nullptr : found.front();
    }
    template <class T>
    std::vector<T*> FindComponentsInDescendants(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents(found, {.includeInactive = includeInactive, .descendants = true});
        return found;
    }
    // This object and its ancestors, nearest first.
    template <class T>
    T* FindComponentInParents() const {
        for (const SceneObject* object = this; object; object = object->parent)
            if (T* found = object->FindComponent<T>()) return found;
        return nullptr;
    }

    // Calls the registered parameterless operation `operation` on every
    // component that has one; nothing happens when none has it.
    void CallOperation(const std::string& operation);
    // Keeps the object (moved to the root) alive across scene loads.
    void KeepAcrossLoads();
    void Destroy();
    bool IsDestroyPending() const { return destroyPending; }

private:
    // The object model's own classes: nothing above the object model opens
    // an object (teardown is EngineContext's).
    friend class EngineContext;
    friend class Scene;
    friend class ObjectBuilder;
    friend class ObjectPrefetch;
    friend void TqDescribe_SceneObject(TypeBuilder<SceneObject>& type);

    // What a component search walks: this object alone, or its subtree depth
    // first; objects inactive in the hierarchy only on request.
    struct ComponentSearch {
        bool includeInactive = false;
        bool descendants = false;
        // Stops at the first component found.
        bool firstOnly = false;
    };
    template <class T>
    void CollectComponents(std::vector<T*>& out, ComponentSearch search) const {
        if (search.includeInactive || activeInHierarchy || !search.descendants) {
            for (const auto& component : components)
                if (!component->IsDestroyPending())
                    if (T* found = dynamic_cast<T*>(component.get())) {
                        out.push_back(found);
                        if (search.firstOnly) return;
                    }
        }
        if (!search.descendants) return;
        for (const auto& child : children) {
            if (!search.includeInactive && !child->activeInHierarchy) continue;
            child->CollectComponents(out, search);
            if (search.firstOnly && !out.empty()) return;
        }
    }
    // Asks the processor for a stage of what a pass reads (ObjectInternals.h).
    void Prefetch(int stage) const;
    // Brings activeInHierarchy and the components' enabled state up to date
    // for this subtree, then makes the moves its hooks asked for.
    void RefreshActive();
    void PropagateActive();
    void AttachChild(std::unique_ptr<SceneObject> child);
    // After a component left the list.
    void RecountComponentHooks();
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

    // What passes over a whole scene read (activation, teardown) shares the
    // first cache line.
    EngineContext* engine;
    SceneObject* parent = nullptr;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyPending = false;
    int layer = 0;
    ChildList children;
    ComponentList components;
    unsigned componentHooks = 0;
    Scene* scene = nullptr;  // set on roots only
    std::shared_ptr<LifeToken> life;
    std::string name;
    std::string tag;
    Transform transform;
};

}  // namespace engine
