#pragma once
// The reference checker: reports fields that designers must set and left empty.
//   "<field> is not set in <owner>!<suffix>"        for an unset or destroyed reference
//   "<list> has no elements! <suffix>"               for an empty list
// List elements are checked one by one as "<field>[<index>]".

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/Core/TypeNames.h"
#include "GameFramework/Utility/EvaluateReferenceAttribute.h"

namespace GameFramework::Utility::ObjectExtenstions {

/// The display name of an object under test: a scene object's or component's object name, else
/// the full name of its type.
std::string OwnerName(const void* object, std::type_index type, const engine::Object* asEngineObject);

void ReportUnset(const std::string& varName, const std::string& ownerName, const std::string& suffix, bool warn);
void ReportEmpty(const std::string& listText, const std::string& suffix, bool warn);

template <class T>
struct IsGenericListT : std::false_type {};
template <class T, class A>
struct IsGenericListT<std::vector<T, A>> : std::true_type {};

/// True when `o`'s type is a list.
template <class T>
bool IsGenericList(const T&) {
    return IsGenericListT<T>::value;
}

template <class V>
void EvaluateValue(const V& value, const std::string& ownerName, const std::string& varName, const std::string& suffix, bool warn) {
    if constexpr (IsGenericListT<V>::value) {
        if (value.empty()) {
            ReportEmpty("List<" + TypeFullName<typename V::value_type>() + ">", suffix, warn);
            return;
        }
        for (size_t i = 0; i < value.size(); ++i)
            EvaluateValue(value[i], ownerName, varName + "[" + std::to_string(i) + "]", suffix, warn);
    } else if constexpr (requires { value.get(); }) {
        // Refs (null once destroyed), shared and unique pointers.
        if (!value.get()) ReportUnset(varName, ownerName, suffix, warn);
    } else if constexpr (std::is_pointer_v<V>) {
        if (!value) ReportUnset(varName, ownerName, suffix, warn);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (value.empty()) ReportEmpty(value, suffix, warn);
    }
    // Plain values (numbers, records) are always set.
}

/// Checks one member value `refob`, named `varName`, of the object `ob`.
template <class O, class V>
void EvaluateReference(const O& ob, const V& refob, const std::string& varName, const std::string& suffix, bool warn) {
    const engine::Object* asEngine = nullptr;
    if constexpr (std::is_base_of_v<engine::Object, O>) asEngine = &ob;
    EvaluateValue(refob, OwnerName(&ob, std::type_index(typeid(ob)), asEngine), varName, suffix, warn);
}

/// Checks every field registered as checked on the object's registered type (and its bases).
void EvaluateAllEvaluateReferenceVariables(engine::Component& ob, const std::string& errorSuffix);

/// Registers a data field that the reference checker reports when left unset.
template <class T, class F, class C>
void RegisterCheckedField(engine::TypeBuilder<T>& builder, const char* name, F C::*member,
                          EvaluateReferenceAttribute attribute = {}) {
    builder.field(name, member);
    const bool warn = attribute.isWarning;
    builder.info().fields.back().check = [member, name, warn](void* self, const std::string& ownerName, const std::string& suffix) {
        using Root = typename engine::TypeBuilder<T>::Root;
        if (C* object = engine::detail::selfAs<C, Root>(self)) EvaluateValue(object->*member, ownerName, name, suffix, warn);
    };
}

}  // namespace GameFramework::Utility::ObjectExtenstions
