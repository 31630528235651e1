#pragma once
// The mixer group a source plays through, as written in designer data ("mixerGroup": "Music").

#include <string>

#include "engine/core/LoadContext.h"

namespace engine::audio {

struct MixerGroupName {
    std::string name = "SFX";
};

/// A group name. An unknown name is not an error but a warning naming file, object and field,
/// and the field reads as "Master" (the audio engine's own rule for unknown groups). Names are
/// checked against the current world's AudioSystem, or against the groups every engine makes
/// (Master, Music, SFX) when no audio system exists yet: add custom groups before loading data.
bool readField(const Json& j, MixerGroupName& group, LoadContext& ctx);

}  // namespace engine::audio
