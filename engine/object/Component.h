#pragma once
// Base of every behaviour. A component belongs to one scene object and is
// called by the engine at fixed moments (docs/architecture.md has the order):
// created, enabled, first frame, each fixed step, each frame, after each
// frame's updates, disabled, destroyed; contact hooks come from the physics.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class Collider2D;
class Collision2D;
class EngineContext;
class SceneObject;
class Transform;
struct TypeInfo;
template <class T>
class TypeBuilder;

// The hooks a component class overrides, so that the frame loop, the
// contact dispatch and teardown call only components that have something to do. A class
// registered with TQ_REGISTER_COMPONENT records its own; a class never
// registered counts as overriding every hook.
enum ComponentHook : unsigned {
    kHookFixedStep = 1u << 0,
    kHookFrame = 1u << 1,
    kHookAfterFrame = 1u << 2,
    kHookTrigger = 1u << 3,    // any of the three trigger hooks
    kHookCollision = 1u << 4,  // any of the three collision hooks
    kHookDestroyed = 1u << 5,
    kAllHooks = (1u << 6) - 1,
};
void SetClassHooks(std::type_index type, unsigned hooks);
unsigned ClassHooks(std::type_index type);

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Components live in the object memory (ObjectMemory.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    SceneObject& Object() const {
        TQ_ASSERT(owner, "a component used before it is added to an object");
        return *owner;
    }
    Transform& GetTransform() const;
    EngineContext& GetEngine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // True between the enable step and the disable step: enabled, and its
    // object is active in the hierarchy of a running scene.
    bool IsRunning() const { return live; }
    bool HasStarted() const { return started; }
    bool IsDestroyPending() const { return destroyPending; }

    template <class T = Component>
    Ref<T> SelfRef() {
        if constexpr (std::is_same_v<T, Component>)
            return Ref<T>(life, this);
        else
            return Ref<T>(life, dynamic_cast<T*>(this));
    }
    // SelfRef for a component whose type the caller knows (`self` is this
    // component as a T): no run-time cast, for code that makes many handles.
    template <class T>
    Ref<T> TypedRef(T& self) const {
        return Ref<T>(life, &self);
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
    // The object model's own classes; the frame loop and the physics, which
    // sit above it, go through ComponentAccess (ObjectInternals.h).
    friend class SceneObject;
    friend class EngineContext;
    friend class ObjectBuilder;
    friend class ComponentAccess;

    void Activate();
    void Deactivate();
    void SetStarted() {
        started = true;
        SetStepping(live && !destroyPending);
    }
    void SetDestroyPending() {
        destroyPending = true;
        SetStepping(false);
    }
    // Sets `stepping` and tells the engine's per-hook lists.
    void SetStepping(bool value);

    // What the frame loop and teardown read of every component shares its
    // first cache line: a pass over a large scene then reads one line of each.
    SceneObject* owner = nullptr;
    unsigned hooks = kAllHooks;
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool queuedForFirstFrame = false;
    bool destroyPending = false;
    // live && started && !destroyPending, kept as one flag: its changes
    // decide what the engine's per-hook lists call (EngineContext::hookCalls).
    bool stepping = false;
    std::shared_ptr<LifeToken> life;
    // Slots in the engine's per-hook lists (kNoSlot when not listed).
    static constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);
    std::uint32_t hookSlots[3] = {kNoSlot, kNoSlot, kNoSlot};
    std::uint32_t firstFrameSlot = kNoSlot;
    std::uint64_t creationIndex = 0;
};

namespace detail {
template <class Member>
struct HookOwner;
template <class C, class R, class... A>
struct HookOwner<R (C::*)(A...)> {
    using type = C;
};
// Whether `member` (a &T::Hook) names an override rather than Component's own.
template <class Member>
constexpr bool Overrides(Member) {
    return !std::is_same_v<typename HookOwner<Member>::type, Component>;
}

// The hook bits of the class whose hooks `P` names (P is T itself, seen by a
// friend of T, or a class derived from T, which can name T's protected
// overrides wherever T is registered).
#define TQ_HOOK_MASK_OF(P)                                                                                       \
    ((::engine::detail::Overrides(&P::OnFixedStep) ? ::engine::kHookFixedStep : 0u) |                           \
     (::engine::detail::Overrides(&P::OnFrame) ? ::engine::kHookFrame : 0u) |                                   \
     (::engine::detail::Overrides(&P::OnAfterFrame) ? ::engine::kHookAfterFrame : 0u) |                         \
     (::engine::detail::Overrides(&P::OnTriggerEntered) || ::engine::detail::Overrides(&P::OnTriggerStaying) ||  \
              ::engine::detail::Overrides(&P::OnTriggerExited)                                                   \
          ? ::engine::kHookTrigger                                                                               \
          : 0u) |                                                                                                \
     (::engine::detail::Overrides(&P::OnCollisionBegan) || ::engine::detail::Overrides(&P::OnCollisionStaying) || \
              ::engine::detail::Overrides(&P::OnCollisionEnded)                                                  \
          ? ::engine::kHookCollision                                                                             \
          : 0u) |                                                                                                \
     (::engine::detail::Overrides(&P::OnDestroyed) ? ::engine::kHookDestroyed : 0u))

#define TQ_HOOKS_NAMEABLE(P)                                                                                  \
    requires {                                                                                                \
        &P::OnFixedStep, &P::OnFrame, &P::OnAfterFrame, &P::OnTriggerEntered, &P::OnTriggerStaying,           \
            &P::OnTriggerExited, &P::OnCollisionBegan, &P::OnCollisionStaying, &P::OnCollisionEnded,          \
            &P::OnDestroyed;                                                                                  \
    }

// Looks at T's hooks from a class derived from it: protected overrides can be
// named there, wherever T is registered. Private overrides cannot.
template <class T>
struct HookProbe : T {
    template <class P = HookProbe>
    static constexpr bool Nameable() {
        return TQ_HOOKS_NAMEABLE(P);
    }
    template <class P = HookProbe>
    static unsigned Mask() {
        return TQ_HOOK_MASK_OF(P);
    }
};

template <class T>
inline constexpr bool kAlwaysFalse = false;
}  // namespace detail

}  // namespace engine

// Registers a component class and records which hooks it overrides, so the
// frame loop and teardown pass by classes with nothing to do. The class's own
// TQ_REFLECT friend sees every override when the registration sits in the
// class's namespace; elsewhere a class derived from it sees the protected
// ones. A class whose hooks neither can see (private overrides registered
// outside the class's namespace) does not compile, rather than silently
// counting as overriding every hook.
#define TQ_REGISTER_COMPONENT(Type, Base)                                                                     \
    struct TqHooks_##Type {                                                                                   \
        template <class T = Type>                                                                             \
        static unsigned Mask() {                                                                              \
            if constexpr (TQ_HOOKS_NAMEABLE(T)) {                                                             \
                return TQ_HOOK_MASK_OF(T);                                                                    \
            } else if constexpr (::engine::detail::HookProbe<T>::Nameable()) {                                \
                return ::engine::detail::HookProbe<T>::Mask();                                                \
            } else {                                                                                          \
                static_assert(::engine::detail::kAlwaysFalse<T>,                                              \
                              "TQ_REGISTER_COMPONENT cannot see this class's hooks: make them protected, or " \
                              "register the class in its own namespace beside TQ_REFLECT");                   \
                return ::engine::kAllHooks;                                                                   \
            }                                                                                                 \
        }                                                                                                     \
    };                                                                                                        \
    [[maybe_unused]] static const bool tqHooks_##Type =                                                       \
        (::engine::SetClassHooks(typeid(Type), TqHooks_##Type::Mask()), true);                                \
    TQ_REGISTER_AS(Type, Type, Base, #Type, Component)
