#pragma once
#include <string>

#include "engine/audio/AudioClipAsset.h"

namespace GameFramework::EC {

enum class AudioType {
    Perpetual = 0,    ///< plays from initialisation on
    Conditional = 1,  ///< played on request, by its key
};

/// One sound of an entity.
struct AudioData {
    engine::audio::AudioClipRef audioFile;
    AudioType typeOfAudio = AudioType::Perpetual;
    std::string audioFileKey;  ///< the clip's name, filled at initialisation
    bool audioIsLooping = false;
    float volume = 1.0f;       ///< linear gain, 0..1
};

}  // namespace GameFramework::EC
