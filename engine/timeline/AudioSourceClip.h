#pragma once
// Plays an audio source while the clip is live and stops it when the clip is left (unless
// `stopOnExit` is cleared, for a sound that should ring out).
// Data: { "type": "AudioSourceClip", "start": 0, "duration": 2, "target": "/Speaker" }

#include "engine/core/Ref.h"
#include "engine/timeline/TimelineClip.h"

namespace engine::audio {
class AudioSource;
}

namespace engine {

class AudioSourceClip : public TimelineClip {
public:
    Ref<audio::AudioSource> target;
    bool stopOnExit = true;

    void OnBehaviourPlay(PlayableDirector& director) override;
    void OnBehaviourPause(PlayableDirector& director) override;
};

}  // namespace engine
