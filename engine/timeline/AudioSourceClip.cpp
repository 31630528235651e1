/*
 * Starts and stops the target source from the clip callbacks, resolving the reference each time
 * and skipping a missing one.
 */
#include "engine/timeline/AudioSourceClip.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSourceClip::OnBehaviourPlay(PlayableDirector&) {
    if (audio::AudioSource* source = target.get()) source->play();
}

void AudioSourceClip::OnBehaviourPause(PlayableDirector&) {
    if (!stopOnExit) return;
    if (audio::AudioSource* source = target.get()) source->stop();
}

}  // namespace engine
