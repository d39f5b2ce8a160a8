#pragma once
// Base of a component with one shared instance, reached through Instance().
// Reading Instance() with none alive makes one on a new scene object
// "SingletonInstance". A later T keeps nothing: it destroys its own object.
// T is the deriving class itself:
//   class GameMusicController : public VeskUtils::SingletonBaseBehaviour<GameMusicController> { ... };
#include "engine/object/EngineContext.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"

namespace VeskUtils {

template <class T>
class SingletonBaseBehaviour : public engine::Component {
public:
    // The live instance, made on demand; none when T does not allow that or
    // no engine runs.
    static engine::Ref<T> Instance();

protected:
    virtual bool AllowCreateOnDemand() const { return true; }
    // True: the instance's object goes with its scene instead of being kept.
    virtual bool DestroyOnload() const { return false; }
    // Once per instance, before OnAwake.
    virtual void OnInitialize() {}
    // At the end of the instance's creation step (the engine's OnCreated),
    // once it is the instance and kept across loads.
    virtual void OnAwake() {}
    // Every destroyed T, duplicates too.
    virtual void OnDestroyMessage() {}

    void OnCreated() final;
    void OnDestroyed() final;

    // How Instance() finds or makes an instance; a deriving base (such as
    // SingletonFromResource) hides these to choose otherwise.
    static T* FindExistingInstance() { return nullptr; }
    static engine::Ref<T> CreateInstanceInScene();

private:
    static void ClearInstance() {
        instance.Reset();
        initialized = false;
    }
    static void Initialize(SingletonBaseBehaviour& component) {
        if (initialized) return;
        component.OnInitialize();
        initialized = true;
    }

    static inline engine::Ref<T> instance;
    // Whether OnInitialize has run for `instance`.
    static inline bool initialized = false;
};

template <class T>
engine::Ref<T> SingletonBaseBehaviour<T>::Instance() {
    // An instance of an engine that is gone reads as none; its flag goes with it.
    if (!instance) ClearInstance();
    if (instance || !engine::EngineContext::HasCurrent()) return instance;
    if (T* found = T::FindExistingInstance()) {
        instance = found->template SelfRef<T>();
        Initialize(*found);
        return instance;
    }
    engine::Ref<T> made = T::CreateInstanceInScene();
    T* component = made.Get();
    if (!component) return {};
    if (!static_cast<SingletonBaseBehaviour&>(*component).AllowCreateOnDemand()) {
        component->Object().Destroy();
        ClearInstance();
        return {};
    }
    Initialize(*component);
    instance = made;
    return instance;
}

template <class T>
engine::Ref<T> SingletonBaseBehaviour<T>::CreateInstanceInScene() {
    engine::SceneObject& object = engine::EngineContext::Current().CreateObject("SingletonInstance");
    // Adding it runs its creation step at once.
    return object.AddComponent<T>().template SelfRef<T>();
}

template <class T>
void SingletonBaseBehaviour<T>::OnCreated() {
    if (!instance) ClearInstance();
    if (instance && instance.Get() != this) {
        Object().Destroy();
        return;
    }
    instance = SelfRef<T>();
    Initialize(*this);
    if (!DestroyOnload()) Object().KeepAcrossLoads();
    OnAwake();
}

template <class T>
void SingletonBaseBehaviour<T>::OnDestroyed() {
    if (instance.Get() == this) ClearInstance();
    OnDestroyMessage();
}

}  // namespace VeskUtils
