#include "Arena/FireHat.h"

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/Props/PropComponent.h"

namespace {
// The opponent's brain lives in another module; it is found by its registered name so that the
// hat does not depend on it.
bool CarriesHatAI(const engine::SceneObject& wearer) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    const engine::TypeInfo* ai = registry.find("HatAIComponent");
    if (!ai) return false;
    for (const auto& component : wearer.components()) {
        const engine::TypeInfo* type = component ? registry.typeOf(*component) : nullptr;
        if (type && type->derivesFrom(*ai)) return true;
    }
    return false;
}
}  // namespace

void FireHat::GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                          bool previousPropWasBeingUsed) {
    Hat::GetEquipped(attachmentTo, propComponent, previousPropWasBeingUsed);
    if (isEquipped && propComponent && CarriesHatAI(propComponent->sceneObject())) useCooldown = true;
}

void FireHat::GetUnequipped() {
    Hat::GetUnequipped();
    if (engine::audio::AudioSource* audio = fireAudioSource.get(); audio && audio->isPlaying()) audio->pause();
}

void FireHat::OnHatFrame(float dt) {
    Hat::OnHatFrame(dt);
    if (!Blocked()) return;
    useCooldownTimer += dt;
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
