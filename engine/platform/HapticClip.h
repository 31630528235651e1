#pragma once
// A vibration pattern: pulses on a timeline. Loaded from JSON once and then trusted.
//
// JSON form: either a bare array of pulses or an object
//   { "name": "hit", "pulses": [ { "startSeconds": 0, "durationSeconds": 0.05, "intensity": 0.8,
//                                  "sharpness": 0.3 }, ... ] }
// The name defaults to the file name without its extension.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

struct HapticPulse {
    float startSeconds = 0.0f;     ///< seconds from the start of the clip, >= 0
    float durationSeconds = 0.0f;  ///< seconds, > 0
    float intensity = 1.0f;        ///< 0..1
    float sharpness = 0.5f;        ///< 0..1: 0 a dull low rumble, 1 a crisp high buzz
};

struct HapticClip {
    std::string name;
    std::vector<HapticPulse> pulses;  ///< sorted by startSeconds

    /// End of the last pulse, seconds; 0 for a clip without pulses.
    float durationSeconds() const;
};

/// Parses the JSON form. Problems are logged as "<source>: <path>.<field>: <what>" and give nullopt.
std::optional<HapticClip> parseHapticClip(std::string_view json, std::string_view sourceName);
/// Reads and parses a clip file; a missing or unreadable file is logged and gives nullopt.
std::optional<HapticClip> loadHapticClip(const std::string& path);

}  // namespace engine::platform
