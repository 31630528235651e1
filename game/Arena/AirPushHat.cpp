/*
 * Turns the time a hat is held into one charge value, which then sets both the strength and the
 * price of a sweep that pushes entities away. GetUsed resets the charge, OnHatFrame raises it and
 * passes it to the whirlwind's spin, and GetUnused freezes it and requests the attack. OnAttack
 * reads it twice, for the push and for the stamina cost, so it must keep its value from the
 * release until the hit has been handled.
 */
#include "Arena/AirPushHat.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Movement/BobbingMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Utility/Utils.h"

using GameFramework::EC::AnimationComponent;
using GameFramework::EC::BobbingMovementMode;
using GameFramework::EC::Entity;
using GameFramework::EC::FightingComponent1;
using GameFramework::EC::LifeComponent;
using GameFramework::EC::MovementComponent;
using GameFramework::Utility::Utils::MapToRange;

namespace {
// Keeps only a Ref during the wait and looks up both the effect and the current world afterwards,
// since either may be gone by then.
engine::Routine DestroyBlastFX(engine::Ref<engine::SceneObject> fx, float seconds) {
    co_await engine::wait::seconds(seconds);
    if (engine::SceneObject* o = fx.get())
        if (engine::World* w = engine::World::current()) w->destroy(o);
}
}  // namespace

void AirPushHat::OnHatCreate() {
    Hat::OnHatCreate();
    // The field's initial value of 1 need not match the configured range, so the charge is set to
    // the lower bound before anything reads it.
    airAccumulationScaleAmt = airAccumulationFXRange.lowerBound;
    hitsScratch.reserve(16);
    victimsScratch.reserve(8);
}

float AirPushHat::PushbackMultiplier() const {
    return MapToRange(airAccumulationScaleAmt, airAccumulationFXRange.lowerBound, airAccumulationFXRange.upperBound,
                      pushbackRange.lowerBound, pushbackRange.upperBound);
}

// Uses the same charge as PushbackMultiplier, so strength and price rise together: with the
// default ranges an empty charge costs 10 for a multiplier of 1, a full one 40 for a multiplier of
// 4.
float AirPushHat::StaminaCost() const {
    return MapToRange(airAccumulationScaleAmt, airAccumulationFXRange.lowerBound, airAccumulationFXRange.upperBound,
                      staminaDepletionRange.lowerBound, staminaDepletionRange.upperBound);
}

void AirPushHat::GetUsed(bool invokeUseEvent) {
    if (!isEquipped) return;
    Hat::GetUsed(invokeUseEvent);
    accumulateAir = true;
    // The charge restarts here and not at the release, because the blast still needs the old value
    // after accumulateAir has gone false.
    airAccumulationScaleAmt = airAccumulationFXRange.lowerBound;
    if (MovementComponent* whirl = airAccumulationMC.get()) whirl->StartMove();
    Entity* wearer = thisEntity.get();
    if (auto* anim = wearer ? wearer->GetEntityComponent<AnimationComponent>() : nullptr) {
        // The bool and the index are set before the trigger, so that the transition it starts
        // already finds them in place. GetUnused clears HoldAttack again.
        anim->TransitionVariableBool("HoldAttack", true);
        anim->TransitionVariableInt("AttackIdx", attackAnimIdx);
        anim->TransitionTrigger("Attack");
    }
}

void AirPushHat::OnHatFrame(float dt) {
    Hat::OnHatFrame(dt);
    if (accumulateAir) {
        airAccumulationScaleAmt += dt * airAccumulationRate;
        // The whirlwind appears when a step passes the bound, not when it merely reaches it. At
        // rate 1 and upper bound 1, a charge of 0.98 plus a 0.03 s frame gives 1.01, which is cut
        // back to 1 and shows the effect.
        if (airAccumulationScaleAmt > airAccumulationFXRange.upperBound) {
            airAccumulationScaleAmt = airAccumulationFXRange.upperBound;
            if (engine::SceneObject* whirlwind = whirlwindFXGO.get()) whirlwind->setActive(true);
        }
    }
    // Stands outside the charging test, so the spin speed holds the released charge until the next
    // use resets it.
    if (MovementComponent* whirl = airAccumulationMC.get())
        if (auto* bobbing = whirl->GetMovementMode<BobbingMovementMode>(true))
            bobbing->SetRotationSpeedModifier(airAccumulationScaleAmt);
}

void AirPushHat::GetUnused() {
    if (!isEquipped) return;
    // A hat without a fighting component skips the cooldown check, and its release is accepted.
    FightingComponent1* fighting = thisFightingComponent.get();
    if (fighting && !fighting->CanAttack()) return;  // cooling down: the release is lost, charging goes on
    // Stops the growth at once, so the time between the release and the hit adds nothing to the
    // blast.
    accumulateAir = false;
    Entity* wearer = thisEntity.get();
    if (auto* anim = wearer ? wearer->GetEntityComponent<AnimationComponent>() : nullptr)
        anim->TransitionVariableBool("HoldAttack", false);
    if (doAttack) RequestAttack(0.0f, true);  // the pose was started at use
    onPropUnuse.invoke();
}

// Gathers the victims first and pushes them in a second pass, with one multiplier read from the
// charge for all of them.
void AirPushHat::Blast() {
    Entity* wearer = thisEntity.get();
    if (!wearer) return;
    engine::SceneObject& body = wearer->sceneObject();
    auto* capsule = body.getComponent<engine::CapsuleCollider>();
    auto* physics = world().system<engine::PhysicsSystem>();
    if (!capsule || !physics) {
        engine::log::warning("AirPushHat on " + body.name() + " cannot blast: the wearer needs a CapsuleCollider in a world with physics.");
        return;
    }
    // The swept capsule rises from the wearer's position along world up, so a tilted wearer does
    // not tilt it.
    const glm::vec3 bottom = body.transform().position();
    const glm::vec3 top = bottom + glm::vec3(0.0f, capsule->height, 0.0f);
    physics->capsuleCastAll(bottom, top, capsule->radius, body.transform().forward(), kBlastDistance, hitsScratch,
                            hitLayers);
    // One push per entity: a fighter with several colliders in the sweep is pushed once.
    victimsScratch.clear();
    for (const engine::RaycastHit& hit : hitsScratch) {
        // The Entity must sit on the hit object itself; parents are not searched. The wearer is
        // excluded explicitly because the sweep starts at its own body.
        Entity* e = hit.sceneObject ? hit.sceneObject->getComponent<Entity>() : nullptr;
        if (!e || e == wearer || !e->GetEntityComponent<LifeComponent>()) continue;
        if (std::find(victimsScratch.begin(), victimsScratch.end(), e) == victimsScratch.end()) victimsScratch.push_back(e);
    }
    const float multiplier = PushbackMultiplier();
    for (Entity* e : victimsScratch) {
        auto* movement = e->GetEntityComponent<MovementComponent>();
        if (!movement) continue;
        // The push runs from the wearer to the victim, height difference included, and not along
        // the sweep: an offset of (3, 0, 4) becomes (0.6, 0, 0.8). Coincident positions give a
        // zero direction instead of a division by zero.
        const glm::vec3 offset = e->transform().position() - bottom;
        const float length = glm::length(offset);
        const glm::vec3 dir = length > 0.0f ? offset / length : glm::vec3(0.0f);
        movement->PushBack(dir, multiplier, false);
    }
}

void AirPushHat::OnAttack(bool wasContinuous) {
    // A continuous hit changes nothing here: no push, no stamina cost, and the use state stays as
    // it was.
    if (wasContinuous) return;
    Blast();

    if (airPushFXPrefab) {
        airPushFX = world().instantiate(*airPushFXPrefab, transform().position(), transform().rotation());
        // Each blast removes its own effect: two blasts within the lifetime must not leave the
        // first one behind. Run by the game manager so it outlives a hat used up by this blast.
        if (engine::SceneObject* fx = airPushFX.get()) {
            if (GameFramework::GameManager::Instance())
                GameFramework::GameManager::StartPersistentRoutine(
                    DestroyBlastFX(engine::Ref<engine::SceneObject>(fx), kBlastFXSeconds));
            else
                world().destroy(fx, kBlastFXSeconds);  // no shell (tools, tests): the world's timer does the same
        }
    }

    onAttack.invoke();
    isBeingUsed = false;  // onPropUnuse was invoked at the release
    if (MovementComponent* whirl = airAccumulationMC.get()) whirl->EndMove();
    if (engine::SceneObject* whirlwind = whirlwindFXGO.get()) whirlwind->setActive(false);

    // Paid last, since the hat may be used up here and the steps above still work with it. The
    // stamina is not compared with the cost beforehand: a hat with 30 left still fires a blast
    // costing 40, drops to -10 and is then destroyed.
    hatStamina -= StaminaCost();
    if (hatStamina <= 0.0f) StaminaDestroyHat();
}
