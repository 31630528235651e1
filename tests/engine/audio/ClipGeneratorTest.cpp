/*
 * Checks the sound generator by measuring what it returns: pitch by counting upward crossings,
 * envelopes by reading single frames, noise by comparing whole clips. Each test fills a
 * ToneSettings or borrows steadyTone, generates a clip, and reads channel 0 back, usually through
 * samplesOf. A refused request shows up as a null clip plus one error line, so results are
 * asserted non-null before they are dereferenced. Tests that expect a refusal open a LogCapture
 * before the failing call and match the whole line.
 */
#include "engine/audio/ClipGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// Copies channel 0 of the half-open frame range [first, last). The end is clamped to the clip, so
// the default SIZE_MAX means up to the last frame, and a start past the end gives an empty vector.
std::vector<float> samplesOf(const AudioClip& clip, std::size_t first = 0, std::size_t last = SIZE_MAX) {
    std::vector<float> out;
    for (std::size_t f = first; f < std::min(last, clip.frameCount()); ++f) out.push_back(clip.sample(f, 0));
    return out;
}

TEST(ClipGenerator, EveryWaveformHasItsFrequency) {
    struct Case {
        Waveform wave;
        float hz;
    };
    for (const Case c : {Case{Waveform::Sine, 440.0f}, Case{Waveform::Square, 300.0f},
                         Case{Waveform::Triangle, 660.0f}, Case{Waveform::Sawtooth, 500.0f}}) {
        // One second of sound makes the crossing count equal the frequency in hertz. The counter
        // arms only after a swing below its threshold, so a wave that begins by rising loses its
        // first cycle; the tolerance of 1 absorbs that.
        const auto clip = testing::steadyTone(c.hz, 1.0f, 44100, 0.8f, c.wave);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frameCount(), 44100u);
        EXPECT_NEAR(testing::risingCrossings(samplesOf(*clip)), c.hz, 1.0) << static_cast<int>(c.wave);
    }
}

TEST(ClipGenerator, SweepMovesLinearlyFromStartToEndFrequency) {
    ToneSettings s;
    s.frequency = 200.0f;
    s.endFrequency = 1000.0f;
    s.duration = 1.0f;
    s.sampleRate = 48000;
    s.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    const auto clip = generateClip("sweep", s);
    ASSERT_NE(clip, nullptr);
    // Cycles in each half: the mean frequency over that half times 0.5 s.
    EXPECT_NEAR(testing::risingCrossings(samplesOf(*clip, 0, 24000)), 0.5 * (200.0 + 600.0) / 2.0, 2.0);
    // A linear sweep passes 600 Hz half way, so the halves hold 100 and 400 cycles. An exponential
    // sweep would pass about 447 Hz there and put about 154 cycles in the first half, well outside
    // the tolerance.
    EXPECT_NEAR(testing::risingCrossings(samplesOf(*clip, 24000)), 0.5 * (600.0 + 1000.0) / 2.0, 2.0);
}

TEST(ClipGenerator, EnvelopeRisesHoldsTheSustainLevelAndEndsAtZero) {
    ToneSettings s;
    s.waveform = Waveform::Square;  // |sample| is the envelope itself
    s.frequency = 100.0f;
    s.duration = 1.0f;
    s.amplitude = 1.0f;
    s.sampleRate = 10000;
    // Attack, decay, sustain level and release. The decay falls from 1 to 0.5, so its middle is
    // 0.75; the release fills the last 0.2 s, from 0.8 s on, so at 0.9 s half of the sustain level
    // is left, 0.25.
    s.envelope = {0.1f, 0.1f, 0.5f, 0.2f};
    const auto clip = generateClip("adsr", s);
    ASSERT_NE(clip, nullptr);
    auto level = [&](float t) { return std::abs(clip->sample(static_cast<std::size_t>(t * 10000.0f), 0)); };
    EXPECT_NEAR(level(0.05f), 0.5f, 1e-3f);  // half way up the attack
    EXPECT_NEAR(level(0.15f), 0.75f, 1e-3f);  // half way down the decay
    EXPECT_NEAR(level(0.5f), 0.5f, 1e-3f);   // sustain
    EXPECT_NEAR(level(0.9f), 0.25f, 1e-3f);  // half way through the release
    // The release spans 2000 frames from 0.5 down, so one step is 0.00025 and the last frame may
    // sit a step above zero.
    EXPECT_LT(std::abs(clip->sample(clip->frameCount() - 1, 0)), 1e-3f);
}

TEST(ClipGenerator, EnvelopeLongerThanTheClipShrinksAndStillEndsSilent) {
    ToneSettings s;
    s.waveform = Waveform::Square;
    s.duration = 0.1f;
    s.amplitude = 1.0f;
    s.sampleRate = 10000;
    // Scaled by 0.1 / 0.4, each ramp becomes 0.05 s, or 500 frames. Frame 499 is then the last of
    // the attack, and one ramp step is 0.002, which the 0.01 tolerances cover.
    s.envelope = {0.2f, 0.0f, 1.0f, 0.2f};  // 0.4 s of ramps in a 0.1 s clip
    const auto clip = generateClip("short", s);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(std::abs(clip->sample(499, 0)), 1.0f, 0.01f);  // attack ends half way
    EXPECT_LT(std::abs(clip->sample(clip->frameCount() - 1, 0)), 0.01f);
}

TEST(ClipGenerator, NoiseIsDeterministicBySeedAndBounded) {
    ToneSettings s;
    s.waveform = Waveform::Noise;
    s.duration = 0.2f;
    s.amplitude = 0.5f;
    const auto a = generateClip("n", s);
    const auto b = generateClip("n", s);
    // Nothing but the seed changes between the second and third clip, so a difference in samples
    // can come only from it.
    s.seed = 7;
    const auto c = generateClip("n", s);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(samplesOf(*a), samplesOf(*b));
    EXPECT_NE(samplesOf(*a), samplesOf(*c));
    double sum = 0.0;
    for (float v : samplesOf(*a)) {
        EXPECT_LE(std::abs(v), 0.5f);
        sum += v;
    }
    EXPECT_NEAR(sum / static_cast<double>(a->frameCount()), 0.0, 0.02);
}

TEST(ClipGenerator, OutOfRangeSettingsAreRefusedWithTheSettingNamed) {
    struct Case {
        ToneSettings settings;
        const char* line;
    };
    // Each case spoils one field and leaves the others at their defaults, so the message must name
    // that field.
    ToneSettings zeroDuration;
    zeroDuration.duration = 0.0f;
    ToneSettings badRate;
    badRate.sampleRate = 10;
    ToneSettings noFrequency;
    noFrequency.frequency = -5.0f;
    const Case cases[] = {
        {zeroDuration, "generateClip 'x': duration must be in (0, 60] seconds"},
        {badRate, "generateClip 'x': sampleRate must be in 1000..384000 Hz"},
        {noFrequency, "generateClip 'x': frequency must be > 0 Hz"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of exactly one free of lines from earlier
        // cases.
        LogCapture log;
        EXPECT_EQ(generateClip("x", c.settings), nullptr);
        EXPECT_EQ(log.count(LogLevel::Error, c.line), 1) << c.line;
    }
}

TEST(ClipGenerator, ConcatenationJoinsClipsOfOneLayoutOnly) {
    const std::shared_ptr<const AudioClip> a = testing::steadyTone(440.0f, 0.1f, 8000);
    const std::shared_ptr<const AudioClip> b = testing::steadyTone(880.0f, 0.2f, 8000);
    const std::shared_ptr<const AudioClip> joined[] = {a, b};
    const auto both = concatenateClips("ab", joined);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->frameCount(), a->frameCount() + b->frameCount());
    // Exact float equality holds only if the second clip is copied unchanged right after the
    // first, with no crossfade or gain.
    EXPECT_EQ(both->sample(a->frameCount() + 5, 0), b->sample(5, 0));

    // The first clip sets the layout: 8000 Hz in the message is its rate, and the 16000 Hz clip is
    // refused rather than resampled.
    const std::shared_ptr<const AudioClip> otherRate = testing::steadyTone(440.0f, 0.1f, 16000);
    const std::shared_ptr<const AudioClip> mixed[] = {a, otherRate};
    LogCapture log;
    EXPECT_EQ(concatenateClips("mixed", mixed), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "concatenateClips 'mixed': every clip needs 1 channels at 8000 Hz"), 1);
}

TEST(ClipGenerator, ReadyMadeSoundsAreAudibleAndAsLongAsDocumented) {
    struct Case {
        std::shared_ptr<AudioClip> clip;
        float seconds;
    };
    const Case cases[] = {{makeHitSound(), 0.12f}, {makeWhooshSound(), 0.35f},
                          {makeExplosionSound(), 1.2f}, {makeJingle(), 0.6f}, {makeMusicLoop(), 8.0f}};
    for (const Case& c : cases) {
        ASSERT_NE(c.clip, nullptr);
        EXPECT_NEAR(c.clip->durationSeconds(), c.seconds, 1e-3f) << c.clip->name();
        float peak = 0.0f;
        for (float v : samplesOf(*c.clip)) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << c.clip->name();
        EXPECT_LE(peak, 1.0f) << c.clip->name();
    }
}

TEST(ClipGenerator, TheMusicLoopStartsAndEndsInSilenceSoItsSeamDoesNotClick) {
    const std::shared_ptr<AudioClip> music = makeMusicLoop();
    ASSERT_NE(music, nullptr);
    const std::vector<float> samples = samplesOf(*music);
    // front() and back() are undefined on an empty vector, so the size is asserted first.
    ASSERT_GT(samples.size(), 2u);
    EXPECT_NEAR(samples.front(), 0.0f, 1e-3f);
    EXPECT_NEAR(samples.back(), 0.0f, 1e-3f);
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.3f + 1e-4f) << "under the effects";
}

}  // namespace
}  // namespace engine::audio
