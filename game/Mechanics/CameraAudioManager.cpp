/*
 * Counts pours and pauses the shaking loop through the AudioComponent looked up on creation.
 */
#include "Mechanics/CameraAudioManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Mechanics {

void CameraAudioManager::onCreate() { audioComponent = getComponent<GameFramework::EC::AudioComponent>(); }

void CameraAudioManager::OnPouringStart() { ++numberOfTimesPouringAudioPlayed; }

void CameraAudioManager::OnStopShaking() {
    GameFramework::EC::AudioComponent* audio = audioComponent.get();
    // The lookup in onCreate may have found nothing; the stop is then logged and dropped, while
    // counting pours needs no component.
    if (!audio) {
        engine::log::warning(std::string("Cannot pause \"") + kShakingAudio + "\": no AudioComponent on " +
                             sceneObject().name() + ". In CameraAudioManager.");
        return;
    }
    audio->PauseAudio(std::string(kShakingAudio));
}

}  // namespace Mechanics
