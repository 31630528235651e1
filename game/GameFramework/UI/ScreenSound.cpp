/*
 * Plays a one-shot clip on the object's AudioSource when the component is enabled in a later frame
 * than the one it was created in.
 */
#include "GameFramework/UI/ScreenSound.h"

#include "GameFramework/Core/GameState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace GameFramework::UI {

void ScreenSound::onCreate() { createdInFrame_ = world().time().frameCount; }

void ScreenSound::onEnable() {
    // Created in frame 120, an enable in frame 120 stays silent; hiding the screen and showing it
    // in frame 121 plays the clip.
    if (world().time().frameCount == createdInFrame_) return;
    // Tested before the source lookup, so a muted game or an unset clip gives no warning.
    if (!clip || !GameState::SoundOn()) return;
    auto* source = getComponent<engine::audio::AudioSource>();
    if (!source) {
        engine::log::warning("ScreenSound on " + sceneObject().name() + " has no AudioSource to play on.");
        return;
    }
    source->playOneShot(clip, volume);
}

void registerScreenSoundTypes(engine::TypeRegistry& registry) {
    registry.component<ScreenSound>("ScreenSound")
        .fullName("GameFramework.UI.ScreenSound")
        .field("clip", &ScreenSound::clip)
        .field("volume", &ScreenSound::volume);
}

}  // namespace GameFramework::UI
