/*
 * Seeded random draws: setSeed fills the state, nextU32 advances it, and the ranges and shapes are
 * built on nextU32, so one extra draw shifts the results that follow.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {
uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// The two words are a one-to-one mix of different inputs, so they are never both zero, a state
// nextU32 could not leave.
void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    state_[0] = splitMix64(x);
    state_[1] = splitMix64(x);
}

// xoroshiro128+ : small, fast, and good enough for gameplay.
uint32_t Random::nextU32() {
    const uint64_t s0 = state_[0];
    uint64_t s1 = state_[1];
    const uint64_t result = s0 + s1;
    s1 ^= s0;
    state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    state_[1] = (s1 << 37) | (s1 >> 27);
    return static_cast<uint32_t>(result >> 32);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits so that a span beyond the int range does not overflow; for range(0, 10) a
    // draw of 0x80000000 gives 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>((uint64_t(nextU32()) * span) >> 32));
}

// The largest draws round up to 2^32 as floats, as the divisor does, so exactly 1 can occur.
float Random::value() { return static_cast<float>(nextU32()) / 4294967295.0f; }

float Random::range(float min, float max) { return min + (max - min) * value(); }

glm::vec2 Random::insideUnitCircle() {
    // Redrawing points outside the circle keeps the density even, but the number of draws varies.
    for (;;) {
        glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        const float len2 = glm::dot(p, p);
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

Random& random() {
    thread_local Random fallback(1);  // outside any world; per thread, never shared
    World* world = World::current();
    return world ? world->random() : fallback;
}

}  // namespace engine
