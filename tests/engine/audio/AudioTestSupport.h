#pragma once
// Measurements on rendered or generated sound, shared by the audio tests.

#include <cmath>
#include <cstddef>
#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipGenerator.h"

namespace engine::audio::testing {

/// Root mean square of one channel (0 or 1) of interleaved stereo, or of both when channel < 0.
inline double rms(std::span<const float> stereo, int channel = -1) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++n;
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

/// Upward zero crossings with hysteresis (a swing past +-threshold is needed to re-arm), so
/// ringing near an edge is not counted twice. `stride` 2 with offset 0 reads the left channel.
inline int risingCrossings(std::span<const float> samples, std::size_t stride = 1, float threshold = 0.05f) {
    int count = 0;
    bool armed = false;
    for (std::size_t i = 0; i < samples.size(); i += stride) {
        if (samples[i] < -threshold) armed = true;
        else if (armed && samples[i] > threshold) {
            ++count;
            armed = false;
        }
    }
    return count;
}

/// A steady tone with no envelope ramps, for level and pitch measurements.
inline std::shared_ptr<const AudioClip> steadyTone(float hz, float seconds, int sampleRate = 48000,
                                                   float amplitude = 0.5f, Waveform wave = Waveform::Sine) {
    ToneSettings s;
    s.waveform = wave;
    s.frequency = hz;
    s.duration = seconds;
    s.amplitude = amplitude;
    s.sampleRate = sampleRate;
    s.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return generateClip("tone", s);
}

}  // namespace engine::audio::testing
