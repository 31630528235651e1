#pragma once
// Slot allocator behind MeshHandle / TextureHandle. Owners keep their per-slot data in parallel
// vectors indexed by `index`. Freed slots are reused; the generation (never 0) changes on free.

#include <cstdint>
#include <vector>

namespace engine::render {

class HandlePool {
public:
    struct Slot {
        uint32_t index;
        uint32_t generation;
    };

    Slot allocate();
    /// Returns false (and changes nothing) for a stale or never-issued handle.
    bool release(uint32_t index, uint32_t generation);
    bool isLive(uint32_t index, uint32_t generation) const {
        return generation != 0 && index < generations_.size() && generations_[index] == generation &&
               live_[index];
    }
    /// Number of slots ever created: the size owners' parallel vectors must have.
    uint32_t capacity() const { return static_cast<uint32_t>(generations_.size()); }
    uint32_t liveCount() const { return liveCount_; }

private:
    std::vector<uint32_t> generations_;
    std::vector<bool> live_;
    std::vector<uint32_t> free_;
    uint32_t liveCount_ = 0;
};

}  // namespace engine::render
