/*
 * Splits a jump attack into two halves: the release requests an attack without damage and starts
 * the jump, and OnAttack deals the area damage at the landing. The jump flag and the wearer's root
 * motion go on together at an accepted release. They go off together through whichever comes
 * first, the landing in OnAttack or the time-out in EndJump.
 */
#include "Arena/JumpSmashHat.h"

#include <algorithm>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "engine/animation/Animator.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/Utility/Utils.h"

using GameFramework::EC::DamageParams;
using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;

void JumpSmashHat::OnHatCreate() {
    Hat::OnHatCreate();
    smashParams = DamageParams{HatType::JumpSmashHat};
    // Both lists are members, so later strikes reuse their storage; the reserved sizes are
    // starting capacities, not limits.
    overlapScratch.reserve(16);
    struckScratch.reserve(8);
}

void JumpSmashHat::SetRootMotion(bool on) {
    if (engine::anim::Animator* animator = thisEntityAnimator.get()) animator->setApplyRootMotion(on);
}

void JumpSmashHat::GetUnused() {
    if (isJumpUnderway || !isEquipped) return;
    // RequestAttack stands last so that it is only asked once the other conditions hold. A refused
    // request still reaches EndUseState below.
    if (doAttack && hatStaminaDepletionType == HatStaminaDepletionType::DiscreenOnUnUse && RequestAttack(0.0f, false)) {
        // Only an accepted jump: a refused one (cool-down) would otherwise leave root motion on
        // and block the next release for the whole time-out.
        SetRootMotion(true);
        isJumpUnderway = true;
        startRoutine(EndJump());
    }
    EndUseState();
}

engine::Routine JumpSmashHat::EndJump() {
    co_await engine::wait::seconds(kJumpTimeout);
    isJumpUnderway = false;
    SetRootMotion(false);  // the landing hit that would have switched it off never came
}

// The output bounds are passed in reverse, so damage drops as distance grows: with the default 10
// to 40, a distance of 1.25 is halfway and gives 25.
float JumpSmashHat::DamageAt(float distance) const {
    return GameFramework::Utility::Utils::MapToRange(distance, 0.0f, kFallOffDistance, damageRange.upperBound,
                                                     damageRange.lowerBound);
}

void JumpSmashHat::OnAttack(bool wasContinuous) {
    Hat::OnAttack(wasContinuous);
    DamageInRadius();
    if (smashFXPrefab) SpawnEffectAtWearer(*smashFXPrefab, kFXHeight, kFXSeconds);
    SetRootMotion(false);
    isJumpUnderway = false;
    // Cancels the pending EndJump, which would otherwise cut into the next jump: after a landing
    // at 0.5 s and a new release at 1.0 s, the old time-out would end that jump at 1.5 s. It stops
    // every routine on this hat, not just that one.
    stopAllRoutines();
}

void JumpSmashHat::DamageInRadius() {
    auto* physics = world().system<engine::PhysicsSystem>();
    if (!physics) return;
    Entity* wearer = thisEntity.get();
    const glm::vec3 centre = transform().position();
    physics->overlapSphere(centre, damageRadius, overlapScratch, hitLayers, engine::QueryTriggers::Ignore);
    // One strike per entity: a fighter whose several colliders overlap is not hit twice.
    struckScratch.clear();
    for (engine::Collider* collider : overlapScratch) {
        if (!collider || collider->isTrigger) continue;
        Entity* e = collider->sceneObject().getComponent<Entity>();
        if (!e || e == wearer || !e->GetEntityComponent<LifeComponent>()) continue;
        if (std::find(struckScratch.begin(), struckScratch.end(), e) == struckScratch.end()) struckScratch.push_back(e);
    }
    // Damage is dealt after the scan, so whatever a strike sets off cannot disturb the collider
    // loop. The life component is looked up again in case it went away in between.
    for (Entity* e : struckScratch) {
        const float d = glm::length(e->transform().position() - centre);
        if (LifeComponent* life = e->GetEntityComponent<LifeComponent>()) life->TakeDamage(DamageAt(d), wearer, smashParams);
    }
}
