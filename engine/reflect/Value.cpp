#include "engine/reflect/Value.h"

#include "engine/object/SceneObject.h"

namespace engine {

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None: return "nothing";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Object: return "object reference";
        case ValueKind::Transform: return "transform reference";
        case ValueKind::Component: return "component reference";
        case ValueKind::Other: return "value";
    }
    return "value";
}

ValueKind KindOf(const Value& value) {
    switch (value.index()) {
        case 0: return ValueKind::None;
        case 1: return ValueKind::Bool;
        case 2: return ValueKind::Int;
        case 3: return ValueKind::Float;
        case 4: return ValueKind::String;
        case 5: return ValueKind::Object;
        case 6: return ValueKind::Transform;
        case 7: return ValueKind::Component;
        default: return ValueKind::Other;
    }
}

bool KindAccepts(ValueKind to, ValueKind from) {
    if (to == from) return true;
    if (to == ValueKind::Float && from == ValueKind::Int) return true;
    if (to == ValueKind::Other) return true;
    // An empty reference (null in a file) fits every reference parameter.
    bool reference = to == ValueKind::Object || to == ValueKind::Transform || to == ValueKind::Component;
    return reference && from == ValueKind::None;
}

Ref<SceneObject> ValueTraits<Ref<SceneObject>>::From(const Value& v) {
    if (auto o = std::get_if<Ref<SceneObject>>(&v)) return *o;
    if (auto t = std::get_if<Ref<Transform>>(&v))
        if (Transform* transform = t->Get()) return transform->Object().SelfRef();
    if (auto c = std::get_if<Ref<Component>>(&v))
        if (Component* component = c->Get()) return component->Object().SelfRef();
    return {};
}

Ref<Transform> ValueTraits<Ref<Transform>>::From(const Value& v) {
    if (auto t = std::get_if<Ref<Transform>>(&v)) return *t;
    if (auto o = std::get_if<Ref<SceneObject>>(&v))
        if (SceneObject* object = o->Get()) return object->TransformRef();
    if (auto c = std::get_if<Ref<Component>>(&v))
        if (Component* component = c->Get()) return component->Object().TransformRef();
    return {};
}

Value ValueTraits<SceneObject*>::To(SceneObject* v) { return v ? v->SelfRef() : Ref<SceneObject>(); }
SceneObject* ValueTraits<SceneObject*>::From(const Value& v) { return ValueTraits<Ref<SceneObject>>::From(v).Get(); }
Value ValueTraits<Transform*>::To(Transform* v) { return v ? v->Object().TransformRef() : Ref<Transform>(); }
Transform* ValueTraits<Transform*>::From(const Value& v) { return ValueTraits<Ref<Transform>>::From(v).Get(); }

}  // namespace engine
