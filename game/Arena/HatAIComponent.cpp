/*
 * Drives an opponent: finds a hat, gathers throwables for a telekinesis hat, and uses the worn hat
 * once a fight is on. OnInit caches the sibling components and hooks into damage and the fight
 * prerequisite, so the fighting component itself asks here whether it may fight. OnUpdate then
 * chooses between walking and hat use, with HatBrain supplying the choice and ApplyHatUse carrying
 * it out. Damage arrives separately through OnDamage, which pushes the fighter back and, for the
 * player's fire, arms a timed push that the physics step applies.
 */
#include "Arena/HatAIComponent.h"

#include "Arena/Hat.h"
#include "Arena/HatBrain.h"
#include "Arena/HatPlayerController.h"
#include "Arena/MaterialChanger.h"
#include "Arena/SessionManager.h"
#include "Arena/TelekinesisHat.h"
#include "Arena/Throwable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiText.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Movement/MovementMode.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"

using namespace GameFramework::EC;

namespace {
// Normalising a zero vector would divide by zero and spread NaN into positions, so two objects at
// the same spot give no direction.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}
}  // namespace

// ---- pure rules

glm::vec3 HatAIComponent::FirePushDisplacement(const glm::vec3& player, const glm::vec3& fighter, float dt) {
    const glm::vec3 away = fighter - player;
    const float sqrDistance = glm::dot(away, away);
    float speed = 0.0f;
    // The bands are compared as squared distances, which saves a square root. The nearer one is
    // tested first, and at or beyond the far limit the speed stays 0.
    if (sqrDistance < kNearFirePushSqrDistance) speed = kNearFirePushSpeed;
    else if (sqrDistance < kFarFirePushSqrDistance) speed = kFarFirePushSpeed;
    return UnitOrZero(away) * (speed * dt);
}

HatAIComponent::Pushback HatAIComponent::PushbackFor(HatType hatType, float damage) {
    switch (hatType) {
        // The true flag is passed on to PushBack as its tillEnded argument.
        case HatType::FireHat: return {0.0f, true};  // a multiplier of 0 is no push at all
        case HatType::JumpSmashHat: return {kJumpSmashPushback, false};
        // The push grows linearly with damage: a hit of kDamagePerPushback gives a multiplier of
        // 1, one of twice that gives 2.
        default: return {damage / kDamagePerPushback, false};
    }
}

// ---- lifecycle

void HatAIComponent::onCreate() {
    EntityComponent::onCreate();
    rb = sceneObject().getComponent<engine::Rigidbody>();
    // Until this is switched on, OnUpdate stops after the fire timer and the fight prerequisite
    // refuses, so the fighter stands idle.
    startAI = false;
}

void HatAIComponent::onStart() {
    EntityComponent::onStart();
    engine::ui::UiText* label = nameText.get();
    if (!label) return;
    // A designer's name wins over a generated one; with neither an override nor a session the
    // label keeps its text.
    if (!nameOverride.empty()) {
        label->setText(nameOverride);
    } else if (SessionManager::Instance()) {
        label->setText(SessionManager::GetNPCName());
    }
}

void HatAIComponent::OnInit() {
    animationComponent = GetEntityComponent<AnimationComponent>();
    lifeComponent = GetEntityComponent<LifeComponent>();
    movementComponent = GetEntityComponent<MovementComponent>();
    propComponent = GetEntityComponent<PropComponent>();
    fightingComponent = GetEntityComponent<FightingComponent1>();
    if (LifeComponent* life = lifeComponent.get())
        life->onTakeDamageDelegate.add([self = engine::Ref<HatAIComponent>(this)](
                                           float damage, bool didDie, Entity* causer, const DamageParams& params) {
            if (HatAIComponent* ai = self.get()) ai->OnDamage(damage, didDie, causer, params);
        });
    // The rule captures a Ref, so once this component is gone it answers false instead of reading
    // a dead object.
    if (FightingComponent1* fighting = fightingComponent.get())
        fighting->SetFightPrerequisite([self = engine::Ref<HatAIComponent>(this)] {
            const HatAIComponent* ai = self.get();
            return ai && ai->HatRuleAllowsFighting();
        });
}

void HatAIComponent::onPhysicsStep() {
    EntityComponent::onPhysicsStep();
    if (!GetEntity() || !IsInitComplete()) return;
    FirePush(world().time().fixedDeltaTime);
}

// ---- queries

Hat* HatAIComponent::WornHat() const {
    const PropComponent* props = propComponent.get();
    // The result is also null for a held prop that is not a hat, so null here does not mean empty
    // hands.
    return props ? dynamic_cast<Hat*>(props->GetProp()) : nullptr;
}

bool HatAIComponent::HatRuleAllowsFighting() const {
    const PropComponent* props = propComponent.get();
    if (!props || !props->GetProp() || !startAI) return false;
    const auto* telekinesis = dynamic_cast<const TelekinesisHat*>(props->GetProp());
    // A telekinesis hat has nothing to attack with until it holds a throwable; any other prop,
    // even one that is no hat, passes.
    return !telekinesis || telekinesis->ThrowableCount() > 0;
}

engine::SceneObject* HatAIComponent::GetNearestMB(const std::vector<engine::Component*>& mbList) const {
    return HatBrain::Nearest(transform().position(), mbList);
}

engine::SceneObject* HatAIComponent::GetNearestProp() const {
    return HatBrain::NearestPickup(world(), transform().position());
}

Throwable* HatAIComponent::ThrowableMoveTarget() const { return throwableMoveTargetCache.get(); }

Throwable* HatAIComponent::GetNearestThrowable() const {
    return HatBrain::NearestThrowable(world(), transform().position());
}

// ---- the brain

void HatAIComponent::OnUpdate(float) {
    // The timer runs before the startAI check, so a push from the player's fire also runs out
    // while the brain is off.
    UpdateFireTimer();
    if (!startAI) return;
    ShowWornHatAndWounds(propComponent.get(), animationComponent.get(), lifeComponent.get());
    FightingComponent1* fighting = fightingComponent.get();
    const PropComponent* props = propComponent.get();
    if (!fighting || !props) return;
    Hat* hat = WornHat();
    // Out of a fight the fighter prepares. Empty hands send it to a pickup, and a telekinesis hat
    // sends it to gather, since the fight prerequisite refuses until a throwable is held.
    if (!fighting->IsFighting()) {
        if (!props->GetProp()) WalkToPickup();
        else if (hat && hat->GetHatType() == HatType::TelekinesisHat)
            if (auto* telekinesis = dynamic_cast<TelekinesisHat*>(hat)) GatherThrowables(*telekinesis);
        // Any other hat: the fighting component finds a target by itself.
        return;
    }
    // A fight can be on while the held prop is no hat, and then there is nothing to use.
    if (!hat) return;
    if (fighting->IsWithinEngagementDistance()) UseHatInRange(*hat);
    else UseHatOutOfRange(*hat);
}

void HatAIComponent::UpdateFireTimer() {
    // Physics-step time even on frame updates, so the push lasts the same however the brain ticks.
    stopBeingDamagedByPlayerFireTimer += world().time().fixedDeltaTime;
    // The timer restarts at 0 with each hit of the player's fire, so the push lasts
    // stopBeingDamagedByPlayerFireTime past the latest hit. In between it simply keeps growing,
    // which does no more than clear the flag again.
    if (stopBeingDamagedByPlayerFireTimer >= stopBeingDamagedByPlayerFireTime) isBeingDamagedByPlayerFire = false;
}

void HatAIComponent::StartOrResumeMove() {
    MovementComponent* movement = movementComponent.get();
    MovementMode* mode = movement ? movement->GetActiveMovementMode() : nullptr;
    if (!mode) return;
    // A move that was never started or has ended needs StartMove; one in progress but held up
    // needs ResumeMove. A move already running is left alone, so this can be called every tick.
    if (!mode->IsMovementInProgress()) movement->StartMove();
    else if (!mode->CanMove()) movement->ResumeMove();
}

void HatAIComponent::WalkToPickup() {
    MovementComponent* movement = movementComponent.get();
    if (!movement) return;
    auto* directional = movement->GetMovementMode<DirectionalMovementMode>();
    engine::SceneObject* pickup = propMoveTargetCache.get();
    // The target is kept between ticks and searched for again only when it is gone or about to go.
    // If no pickup exists the cache stays null and the search repeats next tick.
    if (!pickup || pickup->isDestroyRequested()) {
        pickup = GetNearestProp();
        propMoveTargetCache = pickup;
        if (pickup && directional) directional->SetCustomDirectionTarget(pickup);
        return;  // the walk starts on the next tick
    }
    // A fight in between clears the direction target (turnTowardsEnemy): head for the pickup again.
    if (directional && directional->DirectionTargetTransform() != pickup) directional->SetCustomDirectionTarget(pickup);
    StartOrResumeMove();
    // Reaching the pickup only ends the walk here; the cached target stays until its object is
    // destroyed.
    if (glm::distance(pickup->transform().position(), transform().position()) < kPickupReachDistance)
        movement->EndMove();
}

void HatAIComponent::GatherThrowables(TelekinesisHat& hat) {
    Throwable* throwable = throwableMoveTargetCache.get();
    if (!throwable) {
        throwableMoveTargetCache = GetNearestThrowable();
        return;  // the walk starts on the next tick
    }
    PropComponent* props = propComponent.get();
    MovementComponent* movement = movementComponent.get();
    // props is not checked because OnUpdate returns early without a PropComponent; a new caller
    // must keep that condition.
    if (!hat.IsBeingUsed()) props->UseProp();  // absorbing while it walks
    StartOrResumeMove();
    if (!movement) return;
    // The direction target is set on every tick, so anything that replaced it in between is
    // overridden.
    if (auto* directional = movement->GetMovementMode<DirectionalMovementMode>())
        directional->SetCustomDirectionTarget(&throwable->sceneObject());
    if (glm::distance(throwable->transform().position(), transform().position()) < kThrowableReachDistance) {
        movement->EndMove();
        hat.ResetTrigger();  // what is already inside the pull zone is noticed again
        if (FightingComponent1* fighting = fightingComponent.get()) fighting->ResetEngagementDistance();
    }
}

void HatAIComponent::UseHatInRange(Hat& hat) {
    MovementComponent* movement = movementComponent.get();
    const HatStaminaDepletionType type = hat.GetHatStaminaDepletionType();
    // Whether to face the target depends on the hat's depletion type, and the turn is requested
    // before the use below.
    if (movement && HatBrain::FacesTargetInRange(type)) {
        Entity* target = fightingComponent.get() ? fightingComponent->CurrentMainTarget() : nullptr;
        if (target) movement->TurnTowards(&target->transform(), false, true);
    }
    MovementMode* mode = movement ? movement->GetActiveMovementMode() : nullptr;
    // Without a movement component mode is null as well, so the last test never dereferences a
    // null movement. A fighter being pushed back does not count as moving freely.
    const bool movingFreely = mode && mode->IsMovementInProgress() && !movement->IsBeingPushedBack();
    ApplyHatUse(HatBrain::InRange(type, hat.IsBeingUsed(), movingFreely));
}

// Out of range the choice rests on the kind of hat, whereas in range it rests on the depletion
// type.
void HatAIComponent::UseHatOutOfRange(Hat& hat) { ApplyHatUse(HatBrain::OutOfRange(hat.GetHatType())); }

void HatAIComponent::ApplyHatUse(HatUse use) {
    PropComponent* props = propComponent.get();
    switch (use) {
        case HatUse::Keep: return;
        case HatUse::Use: props->UseProp(); return;
        case HatUse::Release: props->UnuseProp(); return;
        // Press and release happen within one tick, in this order, so the hat gets a complete use
        // without waiting for another decision.
        case HatUse::UseAndRelease:
            props->UseProp();
            props->UnuseProp();
            return;
    }
}

// ---- reactions

void HatAIComponent::OnDamage(float damage, bool, Entity* damageCauser, const DamageParams& damageObjects) {
    if (damageObjects.empty()) return;
    // Hats send their HatType as the first damage parameter, and that is how a hat's hit is told
    // from other damage.
    const HatType* kind = damageObjects.get<HatType>(0);
    if (!kind) return;  // not a hat's hit
    // Without a causer there is no direction to be pushed along.
    if (MovementComponent* movement = movementComponent.get(); movement && damageCauser) {
        // The direction runs from the causer to this fighter, so the push leads away from the
        // attacker; standing on the same spot gives zero.
        const glm::vec3 dir = UnitOrZero(transform().position() - damageCauser->transform().position());
        const Pushback push = PushbackFor(*kind, damage);
        movement->PushBack(dir, push.multiplier, push.tillEnded);
    }
    // The player's controller component on the causer marks the fire as the player's. Fire from
    // another opponent goes through PushBack above but does not arm the timed push.
    if (*kind == HatType::FireHat && damageCauser &&
        damageCauser->sceneObject().getComponent<HatPlayerController>()) {
        isBeingDamagedByPlayerFire = true;
        stopBeingDamagedByPlayerFireTimer = 0.0f;
    }
}

void HatAIComponent::FirePush(float dt) {
    if (!isBeingDamagedByPlayerFire) return;
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::PlayerController* player = level ? level->playerController.get() : nullptr;
    if (!player) return;
    // The position is read from the body when there is one and the step is written back to that
    // same body; the transform serves only fighters without a body. The direction uses the
    // player's present position, so it follows a player who moves after the hit.
    const glm::vec3 here = rb.get() ? rb->position() : transform().position();
    const glm::vec3 step = FirePushDisplacement(player->transform().position(), here, dt);
    if (step == glm::vec3(0.0f)) return;
    if (engine::Rigidbody* body = rb.get()) body->movePosition(here + step);
    else transform().setPosition(here + step);
}
