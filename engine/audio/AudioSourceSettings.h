#pragma once
// The template a sound source is created from. Plain data with defaults; the engine copies
// and clamps it at creation, so one template may serve many sources.

#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip;

/// How loudness falls with distance d from the listener (metres), for the 3D part of a source.
enum class RolloffMode {
    /// Inverse distance, clamped: gain = min / (min + (clamp(d, min, max) - min)). Full
    /// volume inside `minDistance`; beyond `maxDistance` the gain stays at its value there.
    Logarithmic,
    /// gain = 1 - (clamp(d, min, max) - min) / (max - min): silent from `maxDistance` on.
    Linear,
    /// `customRolloff` keys, distance normalised by `maxDistance`; beyond it the last gain.
    Custom,
};

/// One point of a custom roll-off curve.
struct RolloffKey {
    float distance = 0.0f;  // fraction of maxDistance, [0, 1]
    float gain = 1.0f;      // [0, 1]
};

struct AudioSourceSettings {
    std::shared_ptr<const AudioClip> clip;  // what play() plays; may be empty until set
    std::string mixerGroup = "SFX";          // an existing group's name; unknown names use "Master"
    float volume = 1.0f;                     // linear gain, [0, 1]
    float pitch = 1.0f;                      // playback-rate factor, [1/64, 16]
    float stereoPan = 0.0f;                  // -1 full left .. 1 full right, for the 2D part
    bool loop = false;
    bool mute = false;
    /// 0 is the most important, 256 the least. When every voice is busy a new sound takes the
    /// voice of the least important playing sound that is not more important than itself.
    int priority = 128;
    /// 0 = 2D (pan only, no distance effects), 1 = fully 3D. In between the engine blends
    /// the direction from the pan position towards the true one, and the gain from 1 towards
    /// the distance gain, both linearly by this factor; the Doppler shift scales with it too.
    /// This is a one-voice approximation of mixing a 2D and a 3D copy of the sound.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;    // metres, > 0
    float maxDistance = 500.0f;  // metres, >= minDistance
    RolloffMode rolloffMode = RolloffMode::Logarithmic;
    std::vector<RolloffKey> customRolloff;  // sorted by distance; used by RolloffMode::Custom
    float dopplerLevel = 1.0f;              // 0 = no Doppler shift, 1 = physical, up to 5
    /// Degrees, [0, 360]: how wide the sound appears. Approximated with a source radius that
    /// subtends this angle at the current distance, so 180 and more are fully enveloping
    /// (heard from all around) rather than pushed behind the listener.
    float spread = 0.0f;
};

}  // namespace engine::audio
