#pragma once
#include <cstdint>

namespace GameFramework::Utility {

/// An inclusive range of 32-bit integers, usually set in data.
struct IntRange {
    int32_t lowerBound = 0;
    int32_t upperBound = 0;
    IntRange() = default;
    IntRange(int32_t lower, int32_t upper) : lowerBound(lower), upperBound(upper) {}

    /// False for an inverted range; otherwise lowerBound <= value <= upperBound.
    static bool InRange(int32_t value, int32_t lower, int32_t upper) { return lower <= upper && lower <= value && value <= upper; }
    bool InRange(int32_t value) const { return InRange(value, lowerBound, upperBound); }
};

/// An inclusive range of floats, usually set in data.
struct FloatRange {
    float lowerBound = 0.0f;
    float upperBound = 0.0f;
    FloatRange() = default;
    FloatRange(float lower, float upper) : lowerBound(lower), upperBound(upper) {}

    static bool InRange(float value, float lower, float upper) { return lower <= upper && lower <= value && value <= upper; }
    bool InRange(float value) const { return InRange(value, lowerBound, upperBound); }
};

}  // namespace GameFramework::Utility
