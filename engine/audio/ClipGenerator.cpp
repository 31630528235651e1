/*
 * Synthesises short sounds in code, so they need no sound files. generateClip() checks the
 * settings, then builds a mono clip sample by sample: wave and noise are mixed, low-pass filtered,
 * and scaled by envelope and amplitude. concatenateClips() joins finished clips of the same format
 * end to end. The make functions at the end are presets on top of these two, and failure anywhere
 * comes back as a null pointer after a logged error.
 */
#include "engine/audio/ClipGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

/// xorshift32: tiny, portable and identical on every platform (std distributions are not).
struct NoiseSource {
    uint32_t state;
    // A zero state would stay zero through every shift and xor, so seed 0 is swapped for a fixed
    // non-zero value.
    explicit NoiseSource(uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}
    float next() {  // uniform in [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly. 0 maps to -1, 8388608 to 0, and the largest value,
        // 16777215, to just below 1.
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

/// Envelope gain at time t (seconds) of a clip lasting `duration`.
float envelopeAt(const Envelope& env, float duration, float t) {
    float a = std::max(env.attack, 0.0f), d = std::max(env.decay, 0.0f), r = std::max(env.release, 0.0f);
    const float total = a + d + r;
    if (total > duration) {
        // Stages that do not fit are shrunk in proportion. With attack 0.1, decay 0.1 and release
        // 0.2 in a 0.2 s clip, the scale is 0.5 and they become 0.05, 0.05 and 0.1.
        const float scale = duration / total;
        a *= scale;
        d *= scale;
        r *= scale;
    }
    const float sustain = std::clamp(env.sustain, 0.0f, 1.0f);
    const float releaseStart = duration - r;
    // The release falls from the sustain level to zero at the clip's end. Without a release this
    // branch is reached only at or past the end.
    if (t >= releaseStart) return r > 0.0f ? sustain * std::max(0.0f, (duration - t) / r) : 0.0f;
    // A zero attack or decay makes its test fail, so neither of these two divisions can be by
    // zero.
    if (t < a) return t / a;
    if (t < a + d) return 1.0f - (1.0f - sustain) * (t - a) / d;
    return sustain;
}

float waveAt(Waveform wave, double phase) {  // phase in cycles, [0, 1)
    switch (wave) {
        case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
        // Starts at 0 rising, like the sine, so a zero-crossing count reads the pitch.
        case Waveform::Triangle: {
            // Shifts the phase by a quarter cycle, wrapped into [0, 1). Phase 0 then gives 0, 0.25
            // gives 1, 0.5 gives 0 and 0.75 gives -1.
            const double p = phase + 0.25 >= 1.0 ? phase - 0.75 : phase + 0.25;
            return static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5));
        }
        // Rises from 0 towards 1, drops to -1 at half a cycle, then climbs back to 0.
        case Waveform::Sawtooth: return static_cast<float>(phase < 0.5 ? 2.0 * phase : 2.0 * phase - 2.0);
        // Noise carries state and so comes from NoiseSource; generateClip() sets its mix to 1 and
        // skips this function.
        case Waveform::Noise: return 0.0f;
    }
    return 0.0f;
}

}  // namespace

std::shared_ptr<AudioClip> generateClip(std::string name, const ToneSettings& s) {
    auto reject = [&](const char* what) -> std::shared_ptr<AudioClip> {
        log::error("generateClip '" + name + "': " + what);
        return nullptr;
    };
    // The negated test also rejects a NaN duration. The upper limits here and on the sample rate
    // cap a clip at 60 * 384000 = 23040000 frames.
    if (!(s.duration > 0.0f) || s.duration > 60.0f) return reject("duration must be in (0, 60] seconds");
    if (s.sampleRate < 1000 || s.sampleRate > 384000) return reject("sampleRate must be in 1000..384000 Hz");
    if (s.waveform != Waveform::Noise && !(s.frequency > 0.0f)) return reject("frequency must be > 0 Hz");

    const auto frames = static_cast<std::size_t>(std::lround(s.duration * static_cast<float>(s.sampleRate)));
    // Rounding can give no frames at all: 0.00001 s at 44100 Hz is 0.44 of a sample.
    if (frames == 0) return reject("duration is shorter than one sample");
    const double rate = s.sampleRate;
    const double f0 = s.frequency;
    // An end frequency of zero or less means no sweep, so the pitch stays at f0.
    const double f1 = s.endFrequency > 0.0f ? s.endFrequency : s.frequency;
    const float noiseMix = s.waveform == Waveform::Noise ? 1.0f : std::clamp(s.noiseMix, 0.0f, 1.0f);
    const float amplitude = std::clamp(s.amplitude, 0.0f, 1.0f);
    // One-pole low-pass: y += alpha * (x - y), alpha from the RC time constant of the cut-off.
    const float alpha = s.lowPassHz > 0.0f
        ? static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * s.lowPassHz / rate))
        : 1.0f;

    NoiseSource noise(s.seed);
    std::vector<float> out(frames);
    double phase = 0.0;
    float filtered = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        // Computed from the index rather than summed, so rounding errors do not build up over a
        // long clip.
        const double t = static_cast<double>(i) / rate;
        float x = noiseMix < 1.0f ? (1.0f - noiseMix) * waveAt(s.waveform, phase) : 0.0f;
        if (noiseMix > 0.0f) x += noiseMix * noise.next();
        filtered += alpha * (x - filtered);
        // The envelope is applied after the filter, so the filter's lag cannot smear the attack or
        // carry sound past the release.
        out[i] = amplitude * envelopeAt(s.envelope, s.duration, static_cast<float>(t)) * filtered;
        // Linear sweep: the instantaneous frequency moves from f0 to f1 over the clip.
        const double f = f0 + (f1 - f0) * (t / s.duration);
        // Adding up small steps keeps the wave continuous while the frequency changes. Dropping
        // the whole cycles keeps the phase in the [0, 1) range that waveAt() expects.
        phase += f / rate;
        phase -= std::floor(phase);
    }
    return AudioClip::fromFloat(std::move(name), 1, s.sampleRate, std::move(out));
}

std::shared_ptr<AudioClip> concatenateClips(std::string name,
                                            std::span<const std::shared_ptr<const AudioClip>> clips) {
    // The first clip sets the format for the rest, so it has to exist before it is dereferenced.
    if (clips.empty() || !clips[0]) {
        log::error("concatenateClips '" + name + "': no clips given");
        return nullptr;
    }
    const AudioClip& first = *clips[0];
    std::size_t totalFrames = 0;
    for (const auto& clip : clips) {
        // All clips are checked before any sample is copied, and one null or mismatched clip fails
        // the whole call.
        if (!clip || clip->channels() != first.channels() || clip->sampleRate() != first.sampleRate()) {
            log::error("concatenateClips '" + name + "': every clip needs " + std::to_string(first.channels()) +
                       " channels at " + std::to_string(first.sampleRate()) + " Hz");
            return nullptr;
        }
        totalFrames += clip->frameCount();
    }
    std::vector<float> out;
    out.reserve(totalFrames * static_cast<std::size_t>(first.channels()));
    // Samples are interleaved, frame by frame: for stereo, left and right of frame 0, then left
    // and right of frame 1.
    for (const auto& clip : clips)
        for (std::size_t f = 0; f < clip->frameCount(); ++f)
            for (int c = 0; c < clip->channels(); ++c) out.push_back(clip->sample(f, c));
    return AudioClip::fromFloat(std::move(name), first.channels(), first.sampleRate(), std::move(out));
}

// Mixes equal parts of noise and a triangle wave that drops from 180 to 60 Hz; the seed varies
// only the noise.
std::shared_ptr<AudioClip> makeHitSound(uint32_t seed) {
    ToneSettings s;
    s.waveform = Waveform::Triangle;
    s.frequency = 180.0f;
    s.endFrequency = 60.0f;
    s.duration = 0.12f;
    s.noiseMix = 0.5f;
    s.lowPassHz = 2500.0f;
    s.envelope = {0.002f, 0.04f, 0.3f, 0.07f};
    s.seed = seed;
    return generateClip("Hit", s);
}

std::shared_ptr<AudioClip> makeWhooshSound(uint32_t seed) {
    ToneSettings s;
    // Pure noise needs no frequency, so none is set.
    s.waveform = Waveform::Noise;
    s.duration = 0.35f;
    s.amplitude = 0.6f;
    s.lowPassHz = 900.0f;
    s.envelope = {0.15f, 0.0f, 1.0f, 0.2f};
    s.seed = seed;
    return generateClip("Whoosh", s);
}

std::shared_ptr<AudioClip> makeExplosionSound(uint32_t seed) {
    ToneSettings s;
    s.waveform = Waveform::Sine;
    // The sweep is linear in time, so the tone passes 75 Hz at 0.6 s, under a mix that is 70
    // percent noise.
    s.frequency = 120.0f;
    s.endFrequency = 30.0f;
    s.duration = 1.2f;
    s.amplitude = 1.0f;
    s.noiseMix = 0.7f;
    s.lowPassHz = 400.0f;
    s.envelope = {0.005f, 0.3f, 0.4f, 0.8f};
    s.seed = seed;
    return generateClip("Explosion", s);
}

std::shared_ptr<AudioClip> makeJingle() {
    // C5 E5 G5 C6, equal temperament.
    const float notes[] = {523.25f, 659.26f, 783.99f, 1046.5f};
    std::vector<std::shared_ptr<const AudioClip>> parts;
    for (float hz : notes) {
        ToneSettings s;
        s.waveform = Waveform::Square;
        s.frequency = hz;
        s.duration = 0.15f;
        s.amplitude = 0.35f;
        s.envelope = {0.005f, 0.05f, 0.6f, 0.05f};
        // A note that failed would be null here, which concatenateClips() turns into a null
        // jingle.
        parts.push_back(generateClip("note", s));
    }
    // The samples are copied into the new clip, so the four notes can be freed on return; the
    // result lasts 4 * 0.15 = 0.6 s.
    return concatenateClips("Jingle", parts);
}

// Four chords of eight 0.25 s notes make 32 parts and an 8 s loop.
std::shared_ptr<AudioClip> makeMusicLoop() {
    // Each chord's root, third, fifth and octave, up and down: eight eighth notes a bar.
    constexpr float kEighthSeconds = 0.25f;  // 120 beats a minute
    const float chords[4][4] = {{261.63f, 329.63f, 392.0f, 523.25f},   // C
                                {196.0f, 246.94f, 293.66f, 392.0f},    // G
                                {220.0f, 261.63f, 329.63f, 440.0f},    // Am
                                {174.61f, 220.0f, 261.63f, 349.23f}};  // F
    // Indices into a chord's row; the C chord plays 261.63, 329.63, 392, 523.25, 392, 329.63, 392,
    // 329.63 Hz.
    const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    std::vector<std::shared_ptr<const AudioClip>> parts;
    parts.reserve(32);
    for (const auto& chord : chords) {
        for (int step : order) {
            ToneSettings s;
            s.waveform = Waveform::Triangle;
            s.frequency = chord[step];
            s.duration = kEighthSeconds;
            s.amplitude = 0.3f;
            // Every note ends at zero, so the loop's seam is as clean as the notes' own.
            s.envelope = {0.01f, 0.08f, 0.5f, 0.06f};
            parts.push_back(generateClip("note", s));
        }
    }
    return concatenateClips("Music", parts);
}

}  // namespace engine::audio

