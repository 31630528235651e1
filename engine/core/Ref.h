#pragma once
// Ref<T>: a checked reference to an Object. It stores only the object's id and resolves it on
// every access, so it reads as null once the object has been destroyed. Hold a Ref, never a raw
// pointer, to anything that can be destroyed while you still need it.

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    Ref(T& object) : id_(static_cast<const Object&>(object).id()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The object, or nullptr when unset or destroyed.
    T* get() const { return static_cast<T*>(ObjectTable::instance().get(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isSet() const { return !id_.isNull(); }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return get() == other; }

private:
    ObjectId id_;
};

}  // namespace engine
