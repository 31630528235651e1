/*
 * Puts a cool-down in front of the base hat's use and release and plays or pauses the flame sound
 * along with them. A request during the cool-down is dropped before the base sees it, so the used
 * state and the sound stay in step, and the caller has to ask again later. The time is counted in
 * the equipped frame hook, so it stands still while the hat is not worn.
 */
#include "Arena/FireHat.h"

#include "Arena/HatAIComponent.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/EC/Props/PropComponent.h"

void FireHat::GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                          bool previousPropWasBeingUsed) {
    Hat::GetEquipped(attachmentTo, propComponent, previousPropWasBeingUsed);
    // Opponents wear their brain on the fighter's own object.
    if (isEquipped && propComponent && propComponent->sceneObject().getComponent<HatAIComponent>()) useCooldown = true;
}

void FireHat::GetUnequipped() {
    Hat::GetUnequipped();
    if (engine::audio::AudioSource* audio = fireAudioSource.get(); audio && audio->isPlaying()) audio->pause();
}

void FireHat::OnHatFrame(float dt) {
    Hat::OnHatFrame(dt);
    if (!Blocked()) return;
    useCooldownTimer += dt;
    // With 0.5 s and frames of 0.2 s, the third frame reaches 0.6 s and lifts the block.
    if (useCooldownTimer >= useCooldownTime) {
        isCooldown = false;
        useCooldownTimer = 0.0f;
    }
}

void FireHat::StartCooldown() {
    if (!useCooldown) return;
    isCooldown = true;
    useCooldownTimer = 0.0f;
}

void FireHat::GetUsed(bool invokeUseEvent) {
    if (!isEquipped || Blocked()) return;
    Hat::GetUsed(invokeUseEvent);
    if (engine::audio::AudioSource* audio = fireAudioSource.get(); audio && !audio->isPlaying()) audio->play();
    StartCooldown();
}

void FireHat::GetUnused() {
    if (!isEquipped || Blocked()) return;
    Hat::GetUnused();
    if (engine::audio::AudioSource* audio = fireAudioSource.get(); audio && audio->isPlaying()) audio->pause();
    StartCooldown();
}
