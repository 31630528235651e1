/*
 * Turns use, release and frame time into attacks by the wearer's fighting component and charges
 * stamina for them. Equipping caches the wearer's components and subscribes to its attack event;
 * that event charges discrete hits, while the frame hook starts, charges and stops continuous
 * attacks. Both paths end in StaminaDestroyHat when stamina runs out. Unequipping undoes the
 * subscription, any running attack and the animator swap, and onDestroy repeats the subscription
 * and animator part for a hat destroyed while worn.
 */
#include "Arena/Hat.h"

#include <algorithm>
#include <string>

#include "Arena/AnimatorParameterTransferer.h"
#include "Arena/MaterialChanger.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Props/PropComponent.h"

using GameFramework::EC::DamageParams;
using GameFramework::EC::Entity;
using GameFramework::EC::FightingComponent1;
using GameFramework::EC::PropComponent;

void Hat::onCreate() { OnHatCreate(); }

Entity* Hat::Wearer() const { return thisEntity.get(); }
FightingComponent1* Hat::WearerFighting() const { return thisFightingComponent.get(); }

void Hat::OnHatCreate() {
    // The maximum is captured once, so hatStamina must hold its full value before creation;
    // raising it later only gets clamped in StaminaRatio.
    hatMaxStamina = hatStamina;
    hatParams = DamageParams{hatType};
    if (hatMaxStamina <= 0.0f)
        engine::log::warning("Hat " + sceneObject().name() + " starts with no stamina (" + std::to_string(hatStamina) +
                             "); it is destroyed on its first equipped frame.");
}

float Hat::StaminaRatio() const {
    if (hatMaxStamina <= 0.0f) return 0.0f;
    return std::clamp(hatStamina / hatMaxStamina, 0.0f, 1.0f);
}

void Hat::ShowStaminaOnGauge() const {
    engine::Transform* gauge = transform().child(0);
    if (!gauge) return;
    if (auto* changer = gauge->sceneObject().getComponent<MaterialChanger>()) changer->SetFloat("_Offset", StaminaRatio());
}

void Hat::GetEquipped(engine::SceneObject* attachmentTo, PropComponent* propComponent, bool previousPropWasBeingUsed) {
    // The base runs first because it decides isEquipped, on which everything below depends.
    Prop::GetEquipped(attachmentTo, propComponent, previousPropWasBeingUsed);
    if (!isEquipped || !propComponent) return;  // the base refused (no attachment point) and logged it

    hatParams = DamageParams{hatType};
    thisEntity = propComponent->GetEntity();
    thisEntityAnimator = propComponent->sceneObject().getComponent<engine::anim::Animator>();
    // A non-empty original means a swap is already in force; reading the name again would then
    // record the override as the wearer's own controller.
    if (!handlerAnimatorOverride.empty() && handlerAnimatorOriginal.empty()) {
        if (engine::anim::Animator* animator = thisEntityAnimator.get()) {
            // The name is copied before the swap, since afterwards the animator reports the new
            // controller.
            const std::string original = animator->controllerName();
            SwapController(handlerAnimatorOverride);
            // Only a swap that took place is undone on unequip.
            if (animator->controllerName() == handlerAnimatorOverride) handlerAnimatorOriginal = original;
        } else {
            engine::log::warning("Hat " + sceneObject().name() + " has an animator override but its wearer " +
                                 propComponent->sceneObject().name() + " has no Animator.");
        }
    }

    Entity* wearer = thisEntity.get();
    FightingComponent1* fighting = wearer ? wearer->GetEntityComponent<FightingComponent1>() : nullptr;
    thisFightingComponent = fighting;
    if (!fighting) {
        engine::log::error("Hat " + sceneObject().name() + " equipped by " + propComponent->sceneObject().name() +
                           ", which has no FightingComponent1: it cannot attack.");
        // The hat stays equipped here, and with no fighting component RequestAttack answers false
        // and the frame hook skips its attack part.
        return;
    }
    fighting->SetEngagementDistance(engagementDistance);
    // Equipping again without an unequip would otherwise leave two listeners, and each landed hit
    // would be charged twice.
    if (attackSubscription != 0) fighting->onAttack.removeListener(attackSubscription);
    // The listener holds a Ref instead of a raw pointer, so a call arriving after the hat is gone
    // finds null and does nothing.
    const engine::Ref<Hat> self(this);
    attackSubscription = fighting->onAttack.addListener([self](bool wasContinuous) {
        if (Hat* hat = self.get()) hat->OnAttack(wasContinuous);
    });
}

void Hat::GetUnequipped() {
    Prop::GetUnequipped();
    FightingComponent1* fighting = thisFightingComponent.get();
    if (fighting && attackSubscription != 0) fighting->onAttack.removeListener(attackSubscription);
    attackSubscription = 0;
    // A continuous attack this hat kept running would otherwise go on dealing damage after the
    // hat is gone (a swap at a pickup, the wearer's death): nothing of this hat stops it later.
    if (fighting && fighting->DoingContinuousAttack()) fighting->StopContinuousAttack();
    if (!handlerAnimatorOriginal.empty()) {
        SwapController(handlerAnimatorOriginal);
        handlerAnimatorOriginal.clear();
    }
}

void Hat::SwapController(const std::string& controllerName) {
    engine::anim::Animator* animator = thisEntityAnimator.get();
    if (!animator) return;
    // The parameters must be captured before the controller changes, and they are written back
    // only when the change succeeded.
    const AnimatorParameterTransferer snapshot(*animator);
    if (animator->setController(controllerName)) snapshot.ApplyParametersTo(*animator);
}

bool Hat::RequestAttack(float damage, bool ignoreAttackAnim) {
    FightingComponent1* fighting = thisFightingComponent.get();
    attackRequestAccepted = fighting && fighting->DoAttack(damage, attackAnimIdx, ignoreAttackAnim, hatParams);
    return attackRequestAccepted;
}

void Hat::GetUsed(bool invokeUseEvent) {
    if (!isEquipped) return;
    // With invokeUseEvent false the hat still enters its base use, but no attack is requested.
    if (invokeUseEvent && doAttack && hatStaminaDepletionType == HatStaminaDepletionType::DiscreetOnUse)
        RequestAttack(hatDamage, false);  // a refused request is simply lost
    Prop::GetUsed(invokeUseEvent);
}

void Hat::GetUnused() {
    if (!isEquipped) return;
    if (doAttack && hatStaminaDepletionType == HatStaminaDepletionType::DiscreenOnUnUse) RequestAttack(hatDamage, false);
    Prop::GetUnused();
}

void Hat::EndUseState() {
    // The early return makes onPropUnuse fire once per use, even if this is called twice.
    if (!isBeingUsed) return;
    isBeingUsed = false;
    onPropUnuse.invoke();
}

bool Hat::IsInDrainingPhase() const {
    switch (hatStaminaDepletionType) {
        case HatStaminaDepletionType::Continuous: return true;
        // A hat with immediateUnuse set never drains in this mode, even while isBeingUsed is true.
        case HatStaminaDepletionType::ContinuousOnUse: return isBeingUsed && !immediateUnuse;
        case HatStaminaDepletionType::ContinuousOnUnuse: return !isBeingUsed;
        case HatStaminaDepletionType::DiscreetOnUse:
        case HatStaminaDepletionType::DiscreenOnUnUse: return false;
    }
    return false;
}

void Hat::onFrame() {
    if (!isEquipped) return;
    OnHatFrame(world().time().deltaTime);
}

void Hat::OnHatFrame(float dt) {
    if (FightingComponent1* fighting = thisFightingComponent.get()) {
        // The frame that starts the attack costs nothing; charging begins on the next frame that
        // finds it running. At 20 stamina per second a frame of 0.02 s then costs 0.4.
        if (IsInDrainingPhase()) {
            if (fighting->DoingContinuousAttack())
                hatStamina -= dt * continuousStaminaDepletionMultiplier;
            else if (doAttack)
                fighting->StartContinuousAttack(hatDamage, hatParams);  // asked again each frame until accepted
        } else if (fighting->DoingContinuousAttack() && doAttack) {
            // With doAttack false the hat leaves a running attack alone, as it never asks for one
            // itself.
            fighting->StopContinuousAttack();
        }
    }
    // This stands outside the fighting check, so an equipped hat without stamina is removed even
    // when its wearer cannot fight.
    if (isEquipped && hatStamina <= 0.0f) StaminaDestroyHat();
}

void Hat::OnAttack(bool wasContinuous) {
    if (wasContinuous) return;  // continuous attacks are paid per frame
    // Listeners run before the charge, so they still see the stamina from before this hit.
    onAttack.invoke();
    hatStamina -= useStaminaAmount;
    // This happens inside the fighting component's onAttack call, and the unequip removes this
    // hat's listener from that same event. An override that needs the worn state must read it
    // before calling this base.
    if (hatStamina <= 0.0f) StaminaDestroyHat();
}

void Hat::StaminaDestroyHat() {
    if (FightingComponent1* fighting = thisFightingComponent.get(); fighting && fighting->DoingContinuousAttack())
        fighting->StopContinuousAttack();
    PropComponent* handler = handlerComponent.get();
    // Going through the handler makes it let go of the prop as well. The direct unequip is for a
    // hat that its handler no longer holds, or that has none.
    if (handler && handler->GetProp() == this)
        handler->UnequipProp();
    else if (isEquipped)
        GetUnequipped();
    // The check avoids a second destroy request when unequipping, or an earlier call, has already
    // made one.
    if (!sceneObject().isDestroyRequested()) world().destroy(&sceneObject());
}

void Hat::onDestroy() {
    if (FightingComponent1* fighting = thisFightingComponent.get(); fighting && attackSubscription != 0)
        fighting->onAttack.removeListener(attackSubscription);
    attackSubscription = 0;
    if (!handlerAnimatorOriginal.empty()) SwapController(handlerAnimatorOriginal);  // destroyed while worn
    handlerAnimatorOriginal.clear();
    Prop::onDestroy();
}

void Hat::SpawnEffectAtWearer(const engine::Template& effect, float height, float seconds) {
    const glm::vec3 at = (thisEntity ? thisEntity->transform().position() : transform().position()) + glm::vec3(0.0f, height, 0.0f);
    if (engine::SceneObject* fx = world().instantiate(effect)) {  // the template's own rotation
        fx->transform().setPosition(at);
        // The removal is scheduled here, so the effect's template needs no lifetime component of
        // its own.
        world().destroy(fx, seconds);
    }
}
