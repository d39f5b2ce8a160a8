/*
 * Turns typed member pointers into functions that work on a void* instance, and stores them in a
 * TypeInfo. A registration macro defines a static bool whose initialiser calls RegisterType; that
 * adds the entry, sets its factory and runs the describe body on a TypeBuilder. Fields and
 * properties then convert through FieldCodec and JSON, operations through ValueTraits and Value.
 */
#pragma once
// Reflection: each component, struct and asset class registers, next to its
// own code, its type name, base, editor fields, readable properties and
// designer-callable operations. Scene files, designer events, stored calls
// and the state dump work through these names.
//
//   // Door.h, inside the class:   TQ_REFLECT(Door)
//   // Door.cpp (TQ_REGISTER_COMPONENT is engine/object/Component.h's):
//   TQ_REGISTER_COMPONENT(Door, engine::Component) {
//       type.Field("openTime", &Door::openTime);
//       type.Operation("Open", &Door::Open);
//       type.Property("IsOpen", &Door::IsOpen);
//   }
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Derives the run-time check for one parameter: Ref<Door> and Door* both give typeid(Door) and a
// dynamic_cast test. Ref<Component>, Component* and types that are not components fall through to
// the empty result, which has no test.
template <class A>
ComponentParameter ComponentParameterOf() {
    using T = std::remove_cvref_t<A>;
    if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        if constexpr (ComponentTarget<U> && !std::is_same_v<Component, U>)
            return {typeid(U), [](const Component& c) { return dynamic_cast<const U*>(&c) != nullptr; }};
    } else if constexpr (std::is_pointer_v<T>) {
        using U = std::remove_cv_t<std::remove_pointer_t<T>>;
        // Narrower than the Ref branch: a pointer to an interface that does not derive from
        // Component gets no test.
        if constexpr (std::is_base_of_v<Component, U> && !std::is_same_v<Component, U>)
            return {typeid(U), [](const Component& c) { return dynamic_cast<const U*>(&c) != nullptr; }};
    }
    return {};
}


// Writes straight into the registry's own TypeInfo, so each call takes effect at once and the
// builder itself can be thrown away after describing.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    // C is deduced apart from T because a member inherited from a base has a pointer type naming
    // that base. F, the member's type, selects the codec.
    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info.fields.push_back(FieldInfo{
            name,
            [member](void* instance, const Json& value, LoadContext& context) -> Result<void> {
                // For components the void* must have been made from a Component*, because Self
                // casts it back to exactly that before the dynamic_cast to T.
                T* self = detail::Self<T>(instance);
                return FieldCodec<F>::Read(value, self->*member, context);
            },
            [member](const void* instance) -> Json {
                const T* self = detail::Self<T>(instance);
                return FieldCodec<F>::Write(self->*member);
            }});
        return *this;
    }

    // Adding the same name again keeps both entries, which are told apart by their number of
    // parameters. The arguments are passed on as lvalues, so a non-const reference parameter binds
    // too, but it changes only a temporary.
    template <class R, class C, class... A>
    TypeBuilder& Operation(const char* name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        AddOperation<R, A...>(name, [method](T& self, auto&&... args) -> R { return (self.*method)(args...); });
        return *this;
    }
    template <class R, class C, class... A>
    TypeBuilder& Operation(const char* name, R (C::*method)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        AddOperation<R, A...>(name, [method](T& self, auto&&... args) -> R { return (self.*method)(args...); });
        return *this;
    }
    // An operation written as a function of the instance and its arguments.
    template <class R, class... A>
    TypeBuilder& Operation(const char* name, R (*function)(T&, A...)) {
        AddOperation<R, A...>(name, [function](T& self, auto&&... args) -> R { return function(self, args...); });
        return *this;
    }

    // The reference and const are stripped from R, so a getter returning const std::string& is
    // written by the std::string codec.
    template <class R, class C>
    TypeBuilder& Property(const char* name, R (C::*getter)() const) {
        static_assert(std::is_base_of_v<C, T>);
        info.properties.push_back(PropertyInfo{name, [getter](const void* instance) -> Json {
                                                   const T* self = detail::Self<T>(instance);
                                                   return FieldCodec<std::remove_cvref_t<R>>::Write((self->*getter)());
                                               }});
        return *this;
    }

    // The numbers of the field added last (the number itself, or each number
    // of a vector or a list) must lie from `low` to `high`; a file giving
    // others gets an error naming the field.
    TypeBuilder& Range(double low, double high) {
        // Needs a Field call before it, as back() on an empty vector is undefined.
        FieldInfo& field = info.fields.back();
        // The check runs before the wrapped reader, so a refused value leaves the field untouched.
        // Calls stack: Range(0, 10) followed by Range(5, 20) accepts only 5 to 10.
        field.read = [inner = std::move(field.read), low, high](void* instance, const Json& value,
                                                                LoadContext& context) -> Result<void> {
            if (!detail::NumbersWithin(value, low, high)) return detail::RangeError(value, low, high);
            return inner(instance, value, context);
        };
        return *this;
    }

    TypeInfo& Info() { return info; }

    // Assets: replaces the default JSON reader with a loader of its own.
    TypeBuilder& Loader(std::function<Result<std::shared_ptr<void>>(const std::string&, EngineContext&)> loader) {
        info.loadAsset = std::move(loader);
        return *this;
    }

private:
    template <class R, class... A, class Call>
    void AddOperation(const char* name, Call call) {
        static_assert(sizeof...(A) <= 4, "designer-callable operations take at most four arguments");
        OperationInfo op;
        op.name = name;
        // The kinds and component tests share their index with the arguments: (float, Door*) gives
        // Float and Component, with a test on the second only. The length of parameters is the
        // arity that FindOperation compares.
        op.parameters = {ValueTraitsOf<A>::kind...};
        op.componentParameters = {ComponentParameterOf<A>()...};
        op.result = ValueTraitsOf<R>::kind;
        op.invoke = [call](void* instance, std::span<const Value> arguments) -> Value {
            T* self = detail::Self<T>(instance);
            // An instance of another type or a wrong argument count gives an empty Value without
            // making the call. Default arguments do not help here, since a function pointer does
            // not carry them.
            if (!self || arguments.size() != sizeof...(A)) return {};
            return Invoke<R, A...>(call, *self, arguments, std::index_sequence_for<A...>{});
        };
        info.operations.push_back(std::move(op));
    }
    // Pairs each A with the argument at the same index: for (int, float), FromValue<int> reads
    // arguments[0] and FromValue<float> reads arguments[1]. The caller has already matched the
    // count, so the indexing stays in bounds. Kinds are not checked here: an int 3 given for a
    // float becomes 3.0f, and a string given for an int becomes 0.
    template <class R, class... A, class Call, std::size_t... I>
    static Value Invoke(Call& call, T& self, std::span<const Value> arguments, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(self, FromValue<A>(arguments[I])...);
            return {};
        } else {
            return ToValue(call(self, FromValue<A>(arguments[I])...));
        }
    }

    TypeInfo& info;
};

namespace detail {
// Returns true only so that a static variable has something to be initialised with. A Base of void
// is stored as typeid(void), which TypeInfo::Base reads as the end of the chain.
template <class T, class Base>
bool RegisterType(const char* name, TypeKind kind, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::Add(name, kind, typeid(T), typeid(Base));
    if constexpr (std::is_base_of_v<Component, T>) {
        // Abstract classes, those without a default constructor and Component itself get no
        // factory, so createComponent stays empty for them.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> && !std::is_same_v<T, Component>)
            info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    } else if constexpr (std::is_default_constructible_v<T>) {
        // The shared_ptr<void> still remembers how to delete a T, so the right destructor runs
        // when the last owner lets go.
        info.createInstance = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    TypeBuilder<T> builder(info);
    describe(builder);
    return true;
}
}  // namespace detail

}  // namespace engine

// Inside a class: lets its registration read private fields.
#define TQ_REFLECT(Type)                                            \
    friend void TqDescribe_##Type(::engine::TypeBuilder<Type>& type); \
    friend struct TqHooks_##Type;

// The describe function is declared first because the initialiser takes its address; its
// definition header comes last so that the braces after the macro become its body. Ident is
// separate from Type because it is pasted into names and must be a plain identifier, while Type
// may be qualified. Use it in a source file: in a header, each including file would register the
// type again.
#define TQ_REGISTER_AS(Ident, Type, Base, Name, Kind)                                                      \
    void TqDescribe_##Ident(::engine::TypeBuilder<Type>& type);                                              \
    [[maybe_unused]] static const bool tqRegistered_##Ident =                                                \
        ::engine::detail::RegisterType<Type, Base>(Name, ::engine::TypeKind::Kind, &TqDescribe_##Ident);     \
    void TqDescribe_##Ident([[maybe_unused]] ::engine::TypeBuilder<Type>& type)

// The type's name as written here becomes its registered name, and must be unqualified because it
// also serves as Ident.
#define TQ_REGISTER_STRUCT(Type) TQ_REGISTER_AS(Type, Type, void, #Type, Struct)
