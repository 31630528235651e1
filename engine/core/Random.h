#pragma once
// The run's random numbers. Every draw of the game goes through one seeded generator, so a
// headless match with the same seed replays exactly. The mapping from bits to ranges is our own
// (not the standard library's distributions), so results match on every platform.

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t nextU32();
    /// Integer in [min, maxExclusive); returns min when the range is empty.
    int range(int min, int maxExclusive);
    /// Float in [min, max], both ends included.
    float range(float min, float max);
    /// Float in [0, 1].
    float value();
    glm::vec2 insideUnitCircle();
    glm::vec3 insideUnitSphere();
    glm::vec3 onUnitSphere();

private:
    uint64_t seed_ = 1;
    uint64_t state_[2] = {0, 0};
};

/// The world's generator (a fallback generator seeded with 1 when no world exists).
Random& random();

}  // namespace engine
