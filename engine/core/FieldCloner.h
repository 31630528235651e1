#pragma once
// cloneValue(original, copy, map): copies one field of a live object into the same field of its
// copy (see ObjectClone.h). The map knows every object and component of the copied subtree:
// a reference into the subtree is pointed at the copy's counterpart, one outside it is kept.
//
//   Ref<T>               remapped through the map
//   EventHook<...>       its designer-bound calls, with targets (and object arguments) inside the
//                        subtree remapped; run-time listeners are not copied (they belong to
//                        whoever subscribed to the original)
//   std::vector / std::optional   element by element
//   std::unique_ptr<DataObject subclass>   a fresh instance of the same registered type, with
//                        its registered fields cloned
//   anything else        copy-assigned when it can be, then, for a registered record, its
//                        registered fields cloned again (so references inside are remapped)
//
// A value that can be neither copied nor rebuilt from registered fields keeps the fresh
// object's default. Layers above add overloads for their own wrapper types next to those types
// (found by argument-dependent lookup), as they do for readField.

#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/EventHook.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// The originals of a copied subtree (objects and components) and their copies.
class CloneMap {
public:
    void add(const Object& original, Object& copy) { copies_[&original] = &copy; }
    /// The copy of `original`, or nullptr when it lies outside the copied subtree.
    Object* find(const Object* original) const {
        if (!original) return nullptr;
        auto it = copies_.find(original);
        return it == copies_.end() ? nullptr : it->second;
    }
    size_t size() const { return copies_.size(); }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

struct TypeInfo;

/// Clones every field registered on `type` and its bases from `original` into `self` (both
/// passed as the type's root: Component*, DataObject* or the record itself).
void cloneRegisteredFields(const TypeInfo& type, void* self, const void* original, const CloneMap& map);

// Type-erased back ends of the templates below.
/// Points a copied hook call (and its argument source) at the copy's objects.
void remapHookCall(HookCall& call, const CloneMap& map);
/// A fresh instance of `original`'s registered type with every registered field cloned, or
/// nullptr (logged) when the type is not registered.
std::unique_ptr<DataObject> cloneDataObject(const DataObject& original, const CloneMap& map);
/// Clones the registered fields of a record of `type`; nothing when it is not registered.
void cloneRecordFields(std::type_index type, void* copy, const void* original, const CloneMap& map);

namespace detail {
template <class T>
struct IsCopyAssignable : std::bool_constant<std::is_copy_assignable_v<T>> {};
template <class T>
struct IsCopyAssignable<std::vector<T>> : IsCopyAssignable<T> {};
template <class T>
struct IsCopyAssignable<std::optional<T>> : IsCopyAssignable<T> {};
}  // namespace detail

template <class T>
void cloneValue(const Ref<T>& original, Ref<T>& copy, const CloneMap& map) {
    Object* mapped = map.find(original.get());
    if (!mapped) {
        copy = original;
        return;
    }
    copy = Ref<T>(dynamic_cast<T*>(mapped));
}

template <class... Args>
void cloneValue(const EventHook<Args...>& original, EventHook<Args...>& copy, const CloneMap& map) {
    copy.calls() = original.calls();
    for (HookCall& call : copy.calls()) remapHookCall(call, map);
}

template <class T>
    requires std::is_base_of_v<DataObject, T>
void cloneValue(const std::unique_ptr<T>& original, std::unique_ptr<T>& copy, const CloneMap& map) {
    copy.reset();
    if (!original) return;
    std::unique_ptr<DataObject> made = cloneDataObject(*original, map);
    if (T* typed = dynamic_cast<T*>(made.get())) {
        made.release();
        copy.reset(typed);
    }
}

template <class T>
void cloneValue(const std::vector<T>& original, std::vector<T>& copy, const CloneMap& map);
template <class T>
void cloneValue(const std::optional<T>& original, std::optional<T>& copy, const CloneMap& map);

template <class T>
void cloneValue(const T& original, T& copy, const CloneMap& map) {
    if constexpr (detail::IsCopyAssignable<T>::value) copy = original;
    if constexpr (std::is_class_v<T> && !std::is_base_of_v<Object, T> && !std::is_base_of_v<DataObject, T>)
        cloneRecordFields(std::type_index(typeid(T)), &copy, &original, map);
}

template <class T>
void cloneValue(const std::vector<T>& original, std::vector<T>& copy, const CloneMap& map) {
    if constexpr (std::is_same_v<T, bool>) {
        copy = original;
    } else {
        copy.clear();
        copy.resize(original.size());
        for (size_t i = 0; i < original.size(); ++i) cloneValue(original[i], copy[i], map);
    }
}

template <class T>
void cloneValue(const std::optional<T>& original, std::optional<T>& copy, const CloneMap& map) {
    if (!original) {
        copy.reset();
        return;
    }
    if (!copy) copy.emplace();
    cloneValue(*original, *copy, map);
}

}  // namespace engine
