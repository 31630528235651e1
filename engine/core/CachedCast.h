#pragma once
// dynamic_cast, remembered per most-derived type. Whether an object's type is a T, and where its
// T part lies, never change for that type; yet a dynamic_cast that fails walks the type's whole
// class chain and compares type names on the way. Component lookups ask the same questions of
// the same few types every frame, so each T keeps a small table (per thread, so worlds on two
// threads never share one) from the most-derived type to the answer. A slot holds one type; two
// types that meet in a slot just take turns, each answer computed by a real dynamic_cast.

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

template <class T, class From>
T* cachedCast(From* object) {
    if (!object) return nullptr;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  // from the From part to the T part
        bool isA = false;
    };
    constexpr std::size_t kSlots = 64;  // a power of two
    thread_local std::array<Known, kSlots> known{};
    const std::type_info* type = &typeid(*object);
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1)];
    if (slot.type != type) {
        T* cast = dynamic_cast<T*>(object);
        slot.type = type;
        slot.isA = cast != nullptr;
        slot.offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object) : 0;
    }
    if (!slot.isA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + slot.offset);
}

}  // namespace engine
