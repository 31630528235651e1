#pragma once
// Value handle of a sound source. It goes stale when the source is destroyed: every
// operation on a stale or null handle is a no-op and every query answers "not playing",
// even after the slot has been reused by a newer source.

#include <cstdint>

namespace engine::audio {

struct SourceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 only in the null handle
    bool isNull() const { return generation == 0; }
    bool operator==(const SourceHandle&) const = default;
};

}  // namespace engine::audio
