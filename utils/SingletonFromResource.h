#pragma once
// Base of a component with one shared instance that is made from an object
// template named after T's registered type name (templates/<T>.json) when no
// active T is in the loaded scenes. The instance's object is always kept
// across scene loads; a later T destroys its own object. The instance
// bookkeeping is SingletonBaseBehaviour's; only finding and making differ.
#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "utils/SingletonBaseBehaviour.h"

namespace VeskUtils {

template <class T>
class SingletonFromResource : public SingletonBaseBehaviour<T> {
protected:
    bool DestroyOnload() const final { return false; }

    // A T already in the loaded scenes serves before a new one is made.
    static T* FindExistingInstance() { return engine::EngineContext::Current().FindInScenes<T>(); }
    static engine::Ref<T> CreateInstanceInScene();

private:
    friend class SingletonBaseBehaviour<T>;
};

template <class T>
engine::Ref<T> SingletonFromResource<T>::CreateInstanceInScene() {
    const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
    if (!type) return {};
    auto loaded = engine::EngineContext::Current().Service<engine::TemplateLibrary>().Load(type->name);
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

}  // namespace VeskUtils
