#pragma once
// Random whole numbers for designer logic, optionally never the same twice in a row. Draws go
// through the world's seeded generator, so a run replays with its seed.
//
// Refused ranges return 0: a negative bound, a bound equal to the largest 32-bit integer (the
// "none" marker) or an upper bound below the lower one. With doNotReturnPrevious the previous
// result is left out of the draw; a range whose only value is the previous result returns that
// value, since nothing else is left.

#include <cstdint>
#include <limits>

#include "engine/core/Component.h"

class Randomizer : public engine::Component {
public:
    static constexpr int32_t kNone = std::numeric_limits<int32_t>::max();

    /// The last stored result; kNone before the first.
    int32_t previousInt = kNone;

    /// Uniform in [lowerBound, upperBound]; see the file comment for refused ranges.
    int32_t GetRandomInt(int32_t lowerBound, int32_t upperBound, bool doNotReturnPrevious, bool setPrevious);
    /// Stores the result; `repeating` allows the previous result again.
    int32_t GetRandomInt(int32_t lowerBound, int32_t upperBound, bool repeating) {
        return GetRandomInt(lowerBound, upperBound, !repeating, true);
    }
};
