#pragma once
// Base of every behaviour. A component belongs to one scene object and is
// called by the engine at fixed moments (docs/architecture.md has the order):
// created, enabled, first frame, each fixed step, each frame, after each
// frame's updates, disabled, destroyed; contact hooks come from the physics.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"

namespace engine {

class Collider2D;
class Collision2D;
class Engine;
class SceneObject;
class Transform;
struct TypeInfo;
template <class T>
class TypeBuilder;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const {
        TQ_ASSERT(owner, "a component used before it is added to an object");
        return *owner;
    }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // True between the enable step and the disable step: enabled, and its
    // object is active in the hierarchy of a running scene.
    bool IsRunning() const { return live; }
    bool HasStarted() const { return started; }
    bool IsDestroyPending() const { return destroyPending; }

    template <class T = Component>
    Ref<T> SelfRef() {
        return Ref<T>(life, dynamic_cast<T*>(this));
    }
    // The registered type of the most derived class, or none if unregistered.
    const TypeInfo* Type() const;
    std::string TypeName() const;
    std::uint64_t CreationIndex() const { return creationIndex; }

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDestroyed() {}

    virtual void OnTriggerEntered(Collider2D&) {}
    virtual void OnTriggerStaying(Collider2D&) {}
    virtual void OnTriggerExited(Collider2D&) {}
    virtual void OnCollisionBegan(const Collision2D&) {}
    virtual void OnCollisionStaying(const Collision2D&) {}
    virtual void OnCollisionEnded(const Collision2D&) {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class Physics2D;
    friend class ObjectBuilder;

    void Activate();
    void Deactivate();

    SceneObject* owner = nullptr;
    std::shared_ptr<LifeToken> life;
    std::uint64_t creationIndex = 0;
    std::size_t listIndex = 0;
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool queuedForFirstFrame = false;
    bool destroyPending = false;
};

}  // namespace engine
