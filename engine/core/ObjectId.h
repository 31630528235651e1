#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// A value handle to anything the world can destroy. The generation makes a handle go stale
/// once its slot is reused: a stale id never resolves to the new occupant.
struct ObjectId {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;

    bool isNull() const { return index == 0; }
    bool operator==(const ObjectId&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(id.generation) << 32) | id.index);
    }
};
