/*
 * Issues slots, taking the most recently freed one first, and retires handles by advancing the
 * slot's generation on release.
 */
#include "engine/render/HandlePool.h"

namespace engine::render {

HandlePool::Slot HandlePool::allocate() {
    ++liveCount_;
    if (!free_.empty()) {
        const uint32_t index = free_.back();
        free_.pop_back();
        live_[index] = true;
        // The generation was already advanced by release, so a slot first issued with 1 comes back
        // with 2.
        return {index, generations_[index]};
    }
    generations_.push_back(1);
    live_.push_back(true);
    return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

bool HandlePool::release(uint32_t index, uint32_t generation) {
    if (!isLive(index, generation)) return false;
    live_[index] = false;
    // Skip 0 on wrap-around: 0 marks the null handle.
    uint32_t next = generations_[index] + 1;
    if (next == 0) next = 1;
    generations_[index] = next;
    free_.push_back(index);
    --liveCount_;
    return true;
}

}  // namespace engine::render
