// The field codecs and value conversions of references to scene objects,
// transforms and components, declared with the other codecs in
// engine/reflect; they need the object model, so they live here.
#include "engine/base/Quote.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace detail {

// Looks the path up at once, so the objects must already be built. Null is an error here; callers
// for which a reference may be empty must sort that out first.
Result<SceneObject*> ResolvePath(const Json& value, LoadContext& context) {
    if (!value.is_string()) return TypeError("an object path", value);
    std::string path = value.get<std::string>();
    SceneObject* object = context.ResolveObject(path);
    if (!object) return MakeError("reference to nothing: no object " + Quote(path));
    return object;
}

// No object is written as JSON null, which ReadObjectPath reads back as an empty reference.
Json PathOf(const SceneObject* object) { return object ? Json(object->IndexedPath()) : Json(); }
Json PathOf(const Transform* transform) { return transform ? PathOf(&transform->Object()) : Json(); }
Json PathOf(const Component* component) { return component ? PathOf(&component->Object()) : Json(); }

// Takes a bare path, meaning the first matching component, or an object with "object" and "index".
// The index counts only components that `matches` accepts: {"object": "Door", "index": 1} is the
// second such component on Door.
Result<Ref<Component>> ComponentAt(const Json& value, LoadContext& context, bool (*matches)(const Component&)) {
    Json path = value.is_object() ? value.value("object", Json()) : value;
    Json indexValue = value.is_object() ? value.value("index", Json(0)) : Json(0);
    // The integer test comes first, so the number is read only from a value that holds one. Both
    // -1 and 1.5 are refused.
    if (!indexValue.is_number_integer() || indexValue.get<long long>() < 0 || indexValue.get<long long>() > 1000000)
        return TypeError("a component index 0 or more", indexValue);
    const long long index = indexValue.get<long long>();
    auto object = ResolvePath(path, context);
    if (!object) return object.TakeError();
    long long seen = 0;
    // seen goes up only for a live match, since the tests before it cut the expression short. For
    // index 1 the first match compares 0 and moves on, the second compares 1 and is returned.
    for (const auto& component : (*object)->Components())
        if (!component->IsDestroyPending() && matches(*component) && seen++ == index) return component->SelfRef();
    return MakeError("object " + Quote(path.get<std::string>()) + " has no component of the referenced type");
}

}  // namespace detail

namespace {
// An object path, resolved once the whole scene is built; `take` turns the
// object into the reference the field holds.
template <class R, class Take>
Result<void> ReadObjectPath(const Json& value, R& out, LoadContext& context, Take take) {
    // Cleared first, so the field holds no old reference while the lookup waits or if it fails.
    out = {};
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) return {};
    if (!value.is_string()) return detail::TypeError("an object path", value);
    // Waiting lets a field name an object that comes later in the file. The value and `take` are
    // copied because the lambda outlives this call; `out` and the context are held by reference,
    // so both must stay in place until it has run. A wrong type fails at once, a missing object
    // only then.
    context.Defer([value, &out, &context, take]() -> Result<void> {
        auto object = detail::ResolvePath(value, context);
        if (!object) return object.TakeError();
        out = take(**object);
        return {};
    });
    return {};
}
}  // namespace

Result<void> FieldCodec<Ref<SceneObject>>::Read(const Json& value, Ref<SceneObject>& out, LoadContext& context) {
    return ReadObjectPath(value, out, context, [](SceneObject& object) { return object.SelfRef(); });
}

Json FieldCodec<Ref<SceneObject>>::Write(const Ref<SceneObject>& value) { return detail::PathOf(value.Get()); }

Result<void> FieldCodec<Ref<Transform>>::Read(const Json& value, Ref<Transform>& out, LoadContext& context) {
    return ReadObjectPath(value, out, context, [](SceneObject& object) { return object.TransformRef(); });
}

Json FieldCodec<Ref<Transform>>::Write(const Ref<Transform>& value) {
    Transform* transform = value.Get();
    return transform ? detail::PathOf(&transform->Object()) : Json();
}

// A handle of the wanted type is returned as it is, even if empty. A transform or component leads
// to its object if it still exists; any other kind of value gives an empty handle.
Ref<SceneObject> ValueTraits<Ref<SceneObject>>::From(const Value& v) {
    if (auto o = std::get_if<Ref<SceneObject>>(&v)) return *o;
    if (auto t = std::get_if<Ref<Transform>>(&v))
        if (Transform* transform = t->Get()) return transform->Object().SelfRef();
    if (auto c = std::get_if<Ref<Component>>(&v))
        if (Component* component = c->Get()) return component->Object().SelfRef();
    return {};
}

// The same conversion towards the transform: an object or component handle gives the transform of
// its object.
Ref<Transform> ValueTraits<Ref<Transform>>::From(const Value& v) {
    if (auto t = std::get_if<Ref<Transform>>(&v)) return *t;
    if (auto o = std::get_if<Ref<SceneObject>>(&v))
        if (SceneObject* object = o->Get()) return object->TransformRef();
    if (auto c = std::get_if<Ref<Component>>(&v))
        if (Component* component = c->Get()) return component->Object().TransformRef();
    return {};
}

// Null becomes an empty object handle, so the value keeps its type even when it refers to nothing.
Value ValueTraits<SceneObject*>::To(SceneObject* v) { return v ? v->SelfRef() : Ref<SceneObject>(); }
// The pointer does not keep the object alive and is null if the handle is empty, so it should not
// be stored across frames.
SceneObject* ValueTraits<SceneObject*>::From(const Value& v) { return ValueTraits<Ref<SceneObject>>::From(v).Get(); }
Value ValueTraits<Transform*>::To(Transform* v) { return v ? v->Object().TransformRef() : Ref<Transform>(); }
Transform* ValueTraits<Transform*>::From(const Value& v) { return ValueTraits<Ref<Transform>>::From(v).Get(); }

}  // namespace engine
