#pragma once
// readField(json, value, context): turns one designer-data value into a field of a component,
// data object or record. One overload per field type; the type registry's field bindings call
// them. Each returns false after reporting a precise error through the context.
// Facilities add overloads for their own asset types next to those types (found by ADL).

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/DataObject.h"
#include "engine/core/EventHook.h"
#include "engine/core/LoadContext.h"
#include "engine/core/ObjectPrototype.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Component;
class SceneObject;

/// The value converters behind the number readers, for readers that report through a sink of
/// their own: nullopt with `why` set ("expected a number, found string") when `j` is not a
/// number of that kind or lies beyond its range.
std::optional<float> toFloat(const Json& j, std::string& why);
std::optional<long long> toInteger(const Json& j, std::string& why);

bool readField(const Json& j, bool& value, LoadContext& ctx);
bool readField(const Json& j, int& value, LoadContext& ctx);
bool readField(const Json& j, unsigned& value, LoadContext& ctx);
bool readField(const Json& j, long long& value, LoadContext& ctx);
bool readField(const Json& j, float& value, LoadContext& ctx);
bool readField(const Json& j, double& value, LoadContext& ctx);
bool readField(const Json& j, std::string& value, LoadContext& ctx);
bool readField(const Json& j, glm::vec2& value, LoadContext& ctx);
bool readField(const Json& j, glm::vec3& value, LoadContext& ctx);
/// Colours are written as [r, g, b, a] in 0..1 or "#RRGGBB" / "#RRGGBBAA".
bool readField(const Json& j, glm::vec4& value, LoadContext& ctx);
/// Rotations are written as Euler degrees [x, y, z].
bool readField(const Json& j, glm::quat& value, LoadContext& ctx);
bool readField(const Json& j, std::shared_ptr<const Template>& value, LoadContext& ctx);
bool readHookCalls(const Json& j, std::vector<HookCall>& calls, LoadContext& ctx);

/// Hook calls read and bound to their component type and method, waiting for their targets.
struct CompiledHookCalls;
/// nullptr after reporting every malformed call.
std::shared_ptr<const CompiledHookCalls> compileHookCalls(const Json& j, LoadContext& ctx);
/// Records the checks of the calls' targets against the prototype being compiled.
void checkHookTargets(const CompiledHookCalls& compiled, LoadContext& ctx);
/// Copies the calls into `calls` and defers their targets (and object arguments). With
/// `compiledOutlivesLoad`, the deferred references borrow the compiled paths.
void bindHookCalls(const CompiledHookCalls& compiled, std::vector<HookCall>& calls, LoadContext& ctx,
                   bool compiledOutlivesLoad);

// Type-erased back ends of the templates below.
bool readEnum(const Json& j, std::type_index type, int& value, LoadContext& ctx);
bool readRecord(const Json& j, std::type_index type, void* record, LoadContext& ctx);
std::unique_ptr<DataObject> readDataObject(const Json& j, std::type_index base, LoadContext& ctx);
bool isJsonArray(const Json& j);
size_t jsonArraySize(const Json& j);
const Json& jsonArrayAt(const Json& j, size_t index);
bool expectArray(const Json& j, LoadContext& ctx);
bool isJsonNull(const Json& j);
/// Defers a path reference; `accept` turns the target object into the referenced Object and
/// `accepts`, when given, checks a prototype the same way.
void readReference(const Json& j, LoadContext& ctx, std::function<bool(SceneObject*, std::string&)> accept,
                   LoadContext::Accepts accepts = {});
const char* registeredTypeName(std::type_index type);

template <class... Args>
bool readField(const Json& j, EventHook<Args...>& hook, LoadContext& ctx) {
    return readHookCalls(j, hook.calls(), ctx);
}

template <class E>
    requires std::is_enum_v<E>
bool readField(const Json& j, E& value, LoadContext& ctx) {
    int raw = static_cast<int>(value);
    if (!readEnum(j, std::type_index(typeid(E)), raw, ctx)) return false;
    value = static_cast<E>(raw);
    return true;
}

/// Points `ref` at `object`, or at its first component of type T; false with a reason.
template <class T>
bool assignRef(Ref<T>& ref, SceneObject* object, std::string& whyNot) {
    if (!object) {
        ref.reset();
        return true;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
        ref = Ref<T>(object);
        return true;
    } else {
        T* typed = object->getComponent<T>();
        if (!typed) {
            whyNot = std::string("has no ") + registeredTypeName(std::type_index(typeid(T)));
            return false;
        }
        ref = Ref<T>(typed);
        return true;
    }
}

/// The check of a Ref<T> against a prototype: any object, or one with a T.
template <class T>
LoadContext::Accepts refAccepts() {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return {};
    } else {
        return [](const ObjectPrototype& target, std::string& whyNot) {
            auto isT = [](const Component& c) {
                if constexpr (std::is_base_of_v<T, Component>) return true;
                else return dynamic_cast<const T*>(&c) != nullptr;
            };
            if (target.anyComponent(isT)) return true;
            whyNot = std::string("has no ") + registeredTypeName(std::type_index(typeid(T)));
            return false;
        };
    }
}

/// A reference to a scene object, or to the first component of type T on the object at the path.
template <class T>
bool readField(const Json& j, Ref<T>& ref, LoadContext& ctx) {
    Ref<T>* target = &ref;  // fields live in objects that outlive the load
    readReference(j, ctx, [target](SceneObject* object, std::string& whyNot) { return assignRef(*target, object, whyNot); },
                  refAccepts<T>());
    return true;
}

/// An archetype entry: {"type": "ConcreteSubclass", ...fields}.
template <class T>
    requires std::is_base_of_v<DataObject, T>
bool readField(const Json& j, std::unique_ptr<T>& value, LoadContext& ctx) {
    std::unique_ptr<DataObject> created = readDataObject(j, std::type_index(typeid(T)), ctx);
    if (!created) return false;
    value.reset(dynamic_cast<T*>(created.release()));
    return value != nullptr;
}

template <class T>
bool readField(const Json& j, std::vector<T>& values, LoadContext& ctx) {
    if (!expectArray(j, ctx)) return false;
    const std::string outer = ctx.fieldPath;
    values.clear();
    values.resize(jsonArraySize(j));
    bool ok = true;
    for (size_t i = 0; i < values.size(); ++i) {
        ctx.fieldPath = outer + "[" + std::to_string(i) + "]";
        if constexpr (std::is_same_v<T, bool>) {
            bool b = false;
            ok = readField(jsonArrayAt(j, i), b, ctx) && ok;
            values[i] = b;
        } else {
            ok = readField(jsonArrayAt(j, i), values[i], ctx) && ok;
        }
    }
    ctx.fieldPath = outer;
    return ok;
}

/// A plain record registered with TypeRegistry::record<T>().
template <class T>
    requires(std::is_class_v<T> && !std::is_base_of_v<Object, T> && !std::is_base_of_v<DataObject, T>)
bool readField(const Json& j, T& value, LoadContext& ctx) {
    return readRecord(j, std::type_index(typeid(T)), &value, ctx);
}

}  // namespace engine
