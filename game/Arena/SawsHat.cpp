/*
 * Arms and throws saws from a hat, and keeps one release from asking for a second attack while the
 * first is pending. GetUnused sets isAttacking, and OnAttack or damage to the wearer clears it.
 * SpawnSaw creates the saw, hands it the wearer as thrower and hides the shown weapon until it is
 * re-armed. The damage listener follows the wearer and is dropped on re-equipping and on
 * destruction.
 */
#include "Arena/SawsHat.h"

#include <glm/gtc/quaternion.hpp>

#include "Arena/HatAIComponent.h"
#include "Arena/HatWeapon.h"
#include "Arena/MaterialChanger.h"
#include "Arena/Saw.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"

using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;
using GameFramework::EC::PropComponent;

namespace {
/// The hat's first sub-prop (the weapon it shows), or null.
engine::SceneObject* ShownWeapon(const std::vector<engine::Ref<engine::SceneObject>>& subProps) {
    return subProps.empty() ? nullptr : subProps[0].get();
}
}  // namespace

void SawsHat::GetEquipped(engine::SceneObject* attachmentTo, PropComponent* propComponent, bool previousPropWasBeingUsed) {
    // The base call comes first because isEquipped and thisEntity are read right after it.
    Hat::GetEquipped(attachmentTo, propComponent, previousPropWasBeingUsed);
    Entity* wearer = thisEntity.get();
    if (!isEquipped || !wearer) return;
    if (wearer->sceneObject().getComponent<HatAIComponent>())
        if (engine::SceneObject* shown = ShownWeapon(subPropList))
            if (auto* changer = shown->getComponent<MaterialChanger>()) changer->SetMaterial(sawEnemyMaterial);
    StopListeningToWearer();  // one listener, however often the hat is equipped
    if (LifeComponent* life = wearer->GetEntityComponent<LifeComponent>()) {
        // The listener holds a reference instead of a bare pointer, so damage arriving after the
        // hat is gone does nothing.
        const engine::Ref<SawsHat> self(this);
        damageSubscription = life->onTakeDamage.addListener([self](float damage) {
            if (SawsHat* hat = self.get()) hat->OnTakeDamage(damage);
        });
        // Remembered because the listener must be removed from the component that issued its id,
        // even after the hat changes wearer.
        listenedLife = life;
    }
}

void SawsHat::GetUnused() {
    if (!isEquipped) return;
    // A first release sets the flag and passes on; a second one before the attack clears it and
    // stops here; a third passes on again.
    if (isAttacking) {
        isAttacking = false;  // swallowed: re-armed, still in use
        return;
    }
    isAttacking = true;
    const bool asks = doAttack && hatStaminaDepletionType == HatStaminaDepletionType::DiscreenOnUnUse;
    Hat::GetUnused();
    // A request the fighting component refused (cool-down) has no attack to wait for: keeping
    // the hat armed would swallow the next, valid release.
    if (asks && !attackRequestAccepted) isAttacking = false;
}

void SawsHat::OnAttack(bool wasContinuous) {
    Hat::OnAttack(wasContinuous);
    isAttacking = false;
}

// A hit may interrupt the attack being waited for, so the next release must not be swallowed.
void SawsHat::OnTakeDamage(float) { isAttacking = false; }

void SawsHat::SpawnSaw() {
    if (!sawPrefab) {
        engine::log::error("SawsHat " + sceneObject().name() + " has no sawPrefab: SpawnSaw throws nothing.");
        return;
    }
    engine::SceneObject* shown = ShownWeapon(subPropList);
    const glm::vec3 at = shown ? shown->transform().position() : transform().position();
    // The saw starts unrotated; its flight direction comes from the thrower's forward in Throw.
    engine::SceneObject* sawObject = world().instantiate(*sawPrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!sawObject) return;
    if (Saw* saw = sawObject->getComponent<Saw>())
        saw->Throw(thisEntity.get());
    else
        engine::log::error("SawsHat " + sceneObject().name() + ": its sawPrefab carries no Saw.");
    // With no weapon on show there is nothing to hide or bring back.
    if (!shown) return;
    HatWeapon::Hide(*this);
    ReactivateSP();
}

void SawsHat::ReactivateSP() { HatWeapon::RearmAfter(*this, kReactivateSeconds); }

void SawsHat::StopListeningToWearer() {
    // An id of 0 means no subscription, so calling this twice or before any equip is harmless.
    if (LifeComponent* life = listenedLife.get(); life && damageSubscription != 0)
        life->onTakeDamage.removeListener(damageSubscription);
    damageSubscription = 0;
    listenedLife = nullptr;
}

void SawsHat::onDestroy() {
    // Unsubscribes while the hat is still whole, before the base class tears down its part.
    StopListeningToWearer();
    Hat::onDestroy();
}
