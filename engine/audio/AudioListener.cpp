/*
 * Registers the component with its world's AudioSystem while enabled; the system picks which
 * listener is followed, and isHeard() compares against that choice.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine::audio {

void AudioListener::onEnable() {
    system_ = &world().getOrAddSystem<AudioSystem>();
    system_->addListener(*this);
}

void AudioListener::onDisable() {
    if (system_) system_->removeListener(*this);
}

bool AudioListener::isHeard() const { return system_ && system_->activeListener() == this; }

}  // namespace engine::audio
