#pragma once
// The explicit registry that turns designer data into objects: component factories, fields by
// name, methods callable by name, enumerations, records and the polymorphic data objects of
// archetype entries. Every module registers its types once at start-up (no static-init magic).
//
//   registry.component<LifeComponent>("LifeComponent", "EntityComponent")
//       .field("maxHealth", &LifeComponent::maxHealth)
//       .method("Heal", &LifeComponent::Heal);

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataObject.h"
#include "engine/core/FieldCloner.h"
#include "engine/core/FieldCompiler.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/HookArgument.h"

namespace engine {

enum class TypeKind { Component, DataObject, Record, Enum };

struct FieldInfo {
    std::string name;
    std::function<bool(void* self, const Json& value, LoadContext& ctx)> read;
    /// Optional: reports the field when it must be set in data and is not (see the game's
    /// reference checker). Called with the object, its display name and a message suffix.
    std::function<void(void* self, const std::string& ownerName, const std::string& suffix)> check;
    /// Optional: compiles a value for prototypes (see FieldCompiler.h), reading it into the
    /// field of `exemplar`, a fresh object of the type. Without it a prototype reads the
    /// value again for every copy. An empty result means the value was reported as broken.
    std::function<FieldApply(void* exemplar, const Json& value, LoadContext& ctx)> compile;
    /// Optional: copies the field of `original` into `self`, an object of the same type, when a
    /// live object is cloned (see FieldCloner.h). Without it the copy keeps its default.
    std::function<void(void* self, const void* original, const CloneMap& map)> copy;
};

struct MethodInfo {
    std::string name;
    HookArgumentKind argument = HookArgumentKind::None;
    std::function<void(void* self, const HookArgument& argument)> call;
    /// A method that answers a value, so data can pass its answer as another call's argument
    /// ("resultOf"): the kind of the answer and the function that asks it. None / empty for
    /// methods that answer nothing.
    HookArgumentKind result = HookArgumentKind::None;
    std::function<HookArgument(void* self)> answer;
};

struct TypeInfo {
    std::string name;      // as written in data ("LifeComponent")
    std::string fullName;  // with its namespace ("GameFramework.EC.LifeComponent"); defaults to name
    std::type_index type = std::type_index(typeid(void));
    TypeKind kind = TypeKind::Record;
    std::string baseName;
    mutable const TypeInfo* base = nullptr;  // resolved lazily from baseName
    bool isAbstract = false;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<DataObject>()> createDataObject;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<std::pair<std::string, int>> enumValues;
    /// Checks a component's values as a whole once its fields are read from data (a size that
    /// must be positive for the chosen shape); reports through the load context, which names the
    /// file, object and component. False when the data is refused.
    std::function<bool(const Component&, LoadContext&)> validate;

    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    bool derivesFrom(const TypeInfo& other) const;
    const TypeInfo* baseType() const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& instance();

    template <class T>
    TypeBuilder<T> component(std::string name, std::string baseName = {});
    template <class T>
    TypeBuilder<T> dataObject(std::string name, std::string baseName = {});
    template <class T>
    TypeBuilder<T> record(std::string name);
    template <class E>
    void enumeration(std::string name, std::initializer_list<std::pair<const char*, int>> values);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* typeOf(const Component& component) const { return find(std::type_index(typeid(component))); }
    /// The registered type of the component's most derived class, or its nearest registered base.
    const MethodInfo* findMethod(const Component& component, std::string_view method) const;
    /// Calls a method by name on a component; false when it has no such method.
    bool invoke(Component& component, std::string_view method, const HookArgument& argument = {}) const;
    std::vector<const TypeInfo*> all() const;

    TypeInfo& add(TypeInfo info);

private:
    TypeRegistry() = default;
    // Transparent hashing: lookups by string_view (hooks, clip events) build no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
template <class T>
HookArgumentKind argumentKindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return HookArgumentKind::Bool;
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) return HookArgumentKind::Int;
    else if constexpr (std::is_floating_point_v<U>) return HookArgumentKind::Float;
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) return HookArgumentKind::String;
    else return HookArgumentKind::Object;
}

template <class T>
T argumentAs(const HookArgument& a) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return std::holds_alternative<bool>(a) ? std::get<bool>(a) : false;
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) return static_cast<U>(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    else if constexpr (std::is_floating_point_v<U>) {
        if (std::holds_alternative<float>(a)) return static_cast<U>(std::get<float>(a));
        return static_cast<U>(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        static const std::string empty;
        return std::holds_alternative<std::string>(a) ? U(std::get<std::string>(a)) : U(empty);
    } else if constexpr (std::is_pointer_v<U>) {
        Object* o = std::holds_alternative<ObjectId>(a) ? ObjectTable::instance().get(std::get<ObjectId>(a)) : nullptr;
        return dynamic_cast<U>(o);
    } else {
        static_assert(sizeof(U) == 0, "unsupported method argument type");
    }
}

template <class C, class Root>
C* selfAs(void* self) {
    if constexpr (std::is_same_v<Root, void>) return static_cast<C*>(self);
    else return dynamic_cast<C*>(static_cast<Root*>(self));
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    // Components and data objects are handed to bindings through their common root, so a field
    // registered on a base class works on every subclass.
    using Root = std::conditional_t<std::is_base_of_v<Component, T>, Component,
                                    std::conditional_t<std::is_base_of_v<DataObject, T>, DataObject, void>>;

    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
        auto access = [member](void* self) -> F* {
            C* object = detail::selfAs<C, Root>(self);
            return object ? &(object->*member) : nullptr;
        };
        info_.fields.push_back(FieldInfo{name,
                                         [access](void* self, const Json& j, LoadContext& ctx) {
                                             F* field = access(self);
                                             return field && readField(j, *field, ctx);
                                         },
                                         {},
                                         [access](void* exemplar, const Json& j, LoadContext& ctx) -> FieldApply {
                                             F* field = access(exemplar);
                                             if (!field) return {};
                                             return compileValue(j, *field, access, ctx);
                                         },
                                         [access](void* self, const void* original, const CloneMap& map) {
                                             F* to = access(self);
                                             const F* from = access(const_cast<void*>(original));
                                             if (to && from) cloneValue(*from, *to, map);
                                         }});
        return *this;
    }

    template <class C, class R>
    TypeBuilder& method(const char* name, R (C::*fn)()) {
        info_.methods.push_back({name, HookArgumentKind::None, [fn](void* self, const HookArgument&) {
                                     if (C* object = detail::selfAs<C, Root>(self)) (object->*fn)();
                                 }, HookArgumentKind::None, {}});
        return *this;
    }
    template <class C, class R, class P>
    TypeBuilder& method(const char* name, R (C::*fn)(P)) {
        info_.methods.push_back({name, detail::argumentKindOf<P>(), [fn](void* self, const HookArgument& a) {
                                     // By value: a `const std::string&` parameter binds to the
                                     // converted argument, which lives until the call returns.
                                     if (C* object = detail::selfAs<C, Root>(self))
                                         (object->*fn)(detail::argumentAs<std::remove_cvref_t<P>>(a));
                                 }, HookArgumentKind::None, {}});
        return *this;
    }
    /// A method bound through a free function or lambda taking the object (for overloads,
    /// defaults and methods of more than one parameter).
    TypeBuilder& methodFn(const char* name, HookArgumentKind argument, std::function<void(T&, const HookArgument&)> fn) {
        info_.methods.push_back({name, argument, [fn = std::move(fn)](void* self, const HookArgument& a) {
                                     if (T* object = detail::selfAs<T, Root>(self)) fn(*object, a);
                                 }, HookArgumentKind::None, {}});
        return *this;
    }
    /// A method of no parameter that answers a value of kind `result` (an object answers its
    /// ObjectId); called from data it runs and its answer is dropped.
    TypeBuilder& queryFn(const char* name, HookArgumentKind result, std::function<HookArgument(T&)> fn) {
        auto ask = [fn = std::move(fn)](void* self) -> HookArgument {
            T* object = detail::selfAs<T, Root>(self);
            return object ? fn(*object) : HookArgument{};
        };
        info_.methods.push_back({name, HookArgumentKind::None, [ask](void* self, const HookArgument&) { ask(self); },
                                 result, ask});
        return *this;
    }
    /// See TypeInfo::validate.
    TypeBuilder& validate(std::function<bool(const T&, LoadContext&)> check) {
        info_.validate = [check = std::move(check)](const Component& c, LoadContext& ctx) {
            const T* object = dynamic_cast<const T*>(&c);
            return !object || check(*object, ctx);
        };
        return *this;
    }
    TypeBuilder& fullName(std::string full) {
        info_.fullName = std::move(full);
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::component(std::string name, std::string baseName) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(T));
    info.kind = TypeKind::Component;
    info.baseName = std::move(baseName);
    info.isAbstract = std::is_abstract_v<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.createComponent = [] {
            auto component = std::make_unique<T>();
            Component::setTickMask(*component, Component::tickMaskOf<T>());
            return std::unique_ptr<Component>(std::move(component));
        };
    }
    return TypeBuilder<T>(add(std::move(info)));
}

template <class T>
TypeBuilder<T> TypeRegistry::dataObject(std::string name, std::string baseName) {
    static_assert(std::is_base_of_v<DataObject, T>);
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(T));
    info.kind = TypeKind::DataObject;
    info.baseName = std::move(baseName);
    info.isAbstract = std::is_abstract_v<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createDataObject = [] { return std::unique_ptr<DataObject>(std::make_unique<T>()); };
    return TypeBuilder<T>(add(std::move(info)));
}

template <class T>
TypeBuilder<T> TypeRegistry::record(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(T));
    info.kind = TypeKind::Record;
    return TypeBuilder<T>(add(std::move(info)));
}

template <class E>
void TypeRegistry::enumeration(std::string name, std::initializer_list<std::pair<const char*, int>> values) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(E));
    info.kind = TypeKind::Enum;
    for (const auto& [n, v] : values) info.enumValues.emplace_back(n, v);
    add(std::move(info));
}

}  // namespace engine
