#pragma once
// A screen's own sound: played once each time the screen shows (the pause chime, the victory
// jingle, the defeat sting), on the audio source of the same object, unless the game's sound
// switch is off. The source keeps its own settings (mixer group, volume). A screen that is
// active when its scene is built is not "shown" yet (the UI manager hides every screen before the
// first frame): the enable of the frame it was created in plays nothing.
//
// Data: { "type": "AudioSource", "mixerGroup": "SFX" },
//       { "type": "ScreenSound", "clip": { "generate": "jingle" } }

#include <cstdint>

#include "engine/audio/AudioClipAsset.h"
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace GameFramework::UI {

class ScreenSound : public engine::Component {
public:
    engine::audio::AudioClipRef clip;
    float volume = 1.0f;  ///< 0..1, on top of the source's own volume

    void onCreate() override;
    void onEnable() override;

private:
    uint64_t createdInFrame_ = 0;
};

void registerScreenSoundTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::UI
