#include "Widgets/Randomizer.h"

#include "engine/core/Random.h"

int32_t Randomizer::GetRandomInt(int32_t lowerBound, int32_t upperBound, bool doNotReturnPrevious, bool setPrevious) {
    if (lowerBound == kNone || upperBound == kNone || upperBound < lowerBound || lowerBound < 0 || upperBound < 0)
        return 0;
    int32_t result;
    const bool excludePrevious = doNotReturnPrevious && previousInt >= lowerBound && previousInt <= upperBound &&
                                 upperBound > lowerBound;
    if (excludePrevious) {
        // One draw over the values that remain, skipping the previous one: the same uniform
        // choice as drawing again until it differs, but always in one step.
        result = engine::random().range(lowerBound, upperBound);  // [lower, upper)
        if (result >= previousInt) ++result;
    } else {
        result = engine::random().range(lowerBound, upperBound + 1);  // upper < max: no overflow
    }
    if (setPrevious) previousInt = result;
    return result;
}
