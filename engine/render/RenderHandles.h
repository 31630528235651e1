#pragma once
// Value handles to GPU-side resources. A handle is {index, generation}: once the resource is
// destroyed its slot's generation moves on, so an old handle reads as invalid instead of
// reaching whatever reused the slot. The default handle is always invalid.

#include <cstdint>

namespace engine::render {

struct MeshHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 = never valid
    bool isNull() const { return generation == 0; }
    bool operator==(const MeshHandle&) const = default;
};

struct TextureHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 = never valid
    bool isNull() const { return generation == 0; }
    bool operator==(const TextureHandle&) const = default;
};

}  // namespace engine::render
