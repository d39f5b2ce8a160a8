#pragma once
// Base of a component with one shared instance that is made from an object
// template named after T's registered type name (templates/<T>.json) when no
// active T is in the loaded scenes. The instance's object is always kept
// across scene loads; a later T destroys its own object.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace VeskUtils {

template <class T>
class SingletonFromResource : public engine::Component {
public:
    // The live instance: found in the loaded scenes, else made from the
    // template; none when neither works or T does not allow making one.
    static engine::Ref<T> Instance();

protected:
    // Consulted only for an instance made from the template.
    virtual bool AllowCreateOnDemand() const { return true; }
    virtual void OnInitialize() {}
    virtual void OnAwake() {}
    virtual void OnDestroyMessage() {}

    void OnCreated() final;
    void OnDestroyed() final;

private:
    static engine::Ref<T> CreateInstanceInScene();
    static void ClearInstance() {
        instance.Reset();
        initialized = false;
    }
    static void Initialize(T& component) {
        if (initialized) return;
        static_cast<SingletonFromResource&>(component).OnInitialize();
        initialized = true;
    }

    static inline engine::Ref<T> instance;
    static inline bool initialized = false;
};

template <class T>
engine::Ref<T> SingletonFromResource<T>::Instance() {
    if (!instance) ClearInstance();
    if (instance || !engine::Engine::HasCurrent()) return instance;
    if (T* found = engine::Engine::Current().FindInScenes<T>()) {
        instance = found->template SelfRef<T>();
        Initialize(*found);
        return instance;
    }
    engine::Ref<T> made = CreateInstanceInScene();
    T* component = made.Get();
    if (!component) return {};
    if (!static_cast<SingletonFromResource&>(*component).AllowCreateOnDemand()) {
        component->Object().Destroy();
        ClearInstance();
        return {};
    }
    Initialize(*component);
    instance = made;
    return instance;
}

template <class T>
engine::Ref<T> SingletonFromResource<T>::CreateInstanceInScene() {
    const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
    if (!type) return {};
    auto loaded = engine::Engine::Current().Service<engine::TemplateLibrary>().Load(type->name);
    if (!loaded) {
        engine::Log::Error(type->name + ": no template to make the instance from: " + loaded.Message());
        return {};
    }
    engine::SceneObject* object = (*loaded)->Instantiate();
    if (!object) return {};
    T* component = object->FindComponent<T>();
    if (!component) {
        engine::Log::Error(type->name + ": template '" + type->name + "' has no " + type->name + " component");
        object->Destroy();
        return {};
    }
    return component->template SelfRef<T>();
}

template <class T>
void SingletonFromResource<T>::OnCreated() {
    if (!instance) ClearInstance();
    if (instance && instance.Get() != this) {
        Object().Destroy();
        return;
    }
    instance = SelfRef<T>();
    Initialize(static_cast<T&>(*this));
    Object().KeepAcrossLoads();
    OnAwake();
}

template <class T>
void SingletonFromResource<T>::OnDestroyed() {
    if (instance.Get() == this) ClearInstance();
    OnDestroyMessage();
}

}  // namespace VeskUtils
