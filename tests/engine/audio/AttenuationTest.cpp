#include "engine/audio/Attenuation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::audio {
namespace {

TEST(Attenuation, RolloffLawsGiveTheirDocumentedGains) {
    const RolloffTable curve = sampleRolloffCurve(std::vector<RolloffKey>{{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}});
    struct Case {
        RolloffMode mode;
        float distance, minDistance, maxDistance, gain;
    };
    const Case cases[] = {
        {RolloffMode::Logarithmic, 0.5f, 2.0f, 100.0f, 1.0f},     // inside min: full volume
        {RolloffMode::Logarithmic, 8.0f, 2.0f, 100.0f, 0.25f},    // min / d
        {RolloffMode::Logarithmic, 400.0f, 2.0f, 100.0f, 0.02f},  // held at its value at max
        {RolloffMode::Linear, 6.0f, 1.0f, 11.0f, 0.5f},
        {RolloffMode::Linear, 20.0f, 1.0f, 11.0f, 0.0f},
        {RolloffMode::Custom, 5.0f, 1.0f, 20.0f, 0.75f},  // a quarter of max
        {RolloffMode::Custom, 15.0f, 1.0f, 20.0f, 0.25f},
        {RolloffMode::Custom, 50.0f, 1.0f, 20.0f, 0.0f},  // past max: the last key
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(rolloffGain(c.mode, c.distance, c.minDistance, c.maxDistance, curve), c.gain, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.distance << " m";
    }
}

TEST(Attenuation, CustomCurveIsFlatOutsideItsKeys) {
    const RolloffTable curve = sampleRolloffCurve(std::vector<RolloffKey>{{0.25f, 0.8f}, {0.75f, 0.2f}});
    EXPECT_FLOAT_EQ(curve.front(), 0.8f);
    EXPECT_FLOAT_EQ(curve.back(), 0.2f);
    EXPECT_FLOAT_EQ(curve[kRolloffTableSize / 2], 0.5f);
    const RolloffTable empty = sampleRolloffCurve({});
    EXPECT_FLOAT_EQ(empty[7], 1.0f);
}

TEST(Attenuation, DopplerRaisesPitchWhenApproachingAndLowersItWhenReceding) {
    const float c = 340.0f;
    const glm::vec3 listener{0.0f}, still{0.0f};
    const glm::vec3 source{0.0f, 0.0f, -10.0f};
    const glm::vec3 towardListener{0.0f, 0.0f, 34.0f};
    // Source moving at c/10 towards a still listener: c / (c - v).
    EXPECT_NEAR(dopplerFactor(listener, still, source, towardListener, 1.0f, c), 1.0f / 0.9f, 1e-5f);
    EXPECT_NEAR(dopplerFactor(listener, still, source, -towardListener, 1.0f, c), 1.0f / 1.1f, 1e-5f);
    // Listener moving away from the source at c/10: (c - v) / c.
    EXPECT_NEAR(dopplerFactor(listener, towardListener, source, still, 1.0f, c), 0.9f, 1e-5f);
    // The level scales the velocities; 0 switches the effect off.
    EXPECT_NEAR(dopplerFactor(listener, still, source, towardListener, 2.0f, c), 1.0f / 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(dopplerFactor(listener, still, source, towardListener, 0.0f, c), 1.0f);
    // Sideways motion does not shift the pitch.
    EXPECT_NEAR(dopplerFactor(listener, still, source, {34.0f, 0.0f, 0.0f}, 1.0f, c), 1.0f, 1e-6f);
}

TEST(Attenuation, DopplerStaysFiniteAtTheSpeedOfSound) {
    const float f = dopplerFactor({0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {0, 0, 1000}, 1.0f, 340.0f);
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_GT(f, 1.0f);
}

}  // namespace
}  // namespace engine::audio
