/*
 * Runs a fighter from choosing an enemy to dealing damage. Targets must be perceived before
 * StartFighting accepts them; the tick then checks the main target, steers movement by distance,
 * advances the cool-down and deals continuous damage. Single attacks take another path: DoAttack
 * stores the request, and Attack later spends it at the hit moment. Both paths end in
 * PerformAttack_Internal, which picks the victims and reports onAttack. Death notices and trigger
 * events edit the same entity sets, so loops that deal damage or remove targets work on copies.
 */
#include "GameFramework/EC/Fighting/FightingComponent1.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Movement/MovementMode.h"
#include "GameFramework/Core/GameState.h"

namespace GameFramework::EC {

// ---- sets ------------------------------------------------------------------------------------

bool FightingComponent1::Contains(const EntityRefs& set, const Entity* e) {
    if (!e) return false;
    const engine::ObjectId id = e->id();
    return std::any_of(set.begin(), set.end(), [&](const engine::Ref<Entity>& r) { return r.id() == id; });
}

// Keeps the sets free of duplicates and null entries; adding an entity twice leaves it at its
// first position, which matters because the front entry can become the main target.
void FightingComponent1::Insert(EntityRefs& set, Entity* e) {
    if (e && !Contains(set, e)) set.emplace_back(e);
}

// Works by id rather than by pointer, so an entry can be removed without touching the entity
// itself. An id that is not in the set changes nothing.
void FightingComponent1::Erase(EntityRefs& set, engine::ObjectId id) {
    std::erase_if(set, [&](const engine::Ref<Entity>& r) { return r.id() == id; });
}

bool FightingComponent1::IsPerceived(const Entity* e) const { return Contains(perceivedTargets, e); }
bool FightingComponent1::IsTarget(const Entity* e) const { return Contains(currentTargets, e); }

std::vector<Entity*> FightingComponent1::CurrentTriggerNearbyEntities() const {
    std::vector<Entity*> out;
    out.reserve(currentTriggerNearbyEntities.size());
    for (const auto& r : currentTriggerNearbyEntities)
        if (Entity* e = r.get()) out.push_back(e);
    return out;
}

std::string FightingComponent1::EntityName(const Entity* e) const { return e ? e->sceneObject().name() : "null"; }

// The const_cast is needed only because the component lookup is not const; nothing is modified
// here.
bool FightingComponent1::IsAlive(const Entity* e) const {
    if (!e) return false;
    // A victim without a life component cannot be reported dead.
    auto* life = const_cast<Entity*>(e)->GetEntityComponent<LifeComponent>();
    return !life || life->IsAlive();
}

// Leaves out the square root because comparing squares gives the same order. An offset of (3, 0,
// 4) yields 25, for a real distance of 5.
float FightingComponent1::SquaredDistanceTo(const Entity& e) const {
    const glm::vec3 d = e.transform().position() - transform().position();
    return glm::dot(d, d);
}

// ---- life cycle ------------------------------------------------------------------------------

void FightingComponent1::OnInit() {
    isFighting = false;
    lifeComponent = GetEntityComponent<LifeComponent>();
    movementComponent = GetEntityComponent<MovementComponent>();
    animationComponent = GetEntityComponent<AnimationComponent>();
    factionComponent = GetEntityComponent<FactionComponent>();
    perceivedTargets.clear();
    currentTargets.clear();
    beingTargetedByEntities.clear();
    currentTriggerNearbyEntities.clear();
    // Room for a full arena up front: choosing and perceiving targets runs in the frame and
    // must not grow these lists there (more fighters than this still work, growing once).
    constexpr size_t kExpectedFighters = 8;
    perceivedTargets.reserve(kExpectedFighters);
    currentTargets.reserve(kExpectedFighters);
    beingTargetedByEntities.reserve(kExpectedFighters);
    currentTriggerNearbyEntities.reserve(kExpectedFighters);
    scratch.reserve(kExpectedFighters);
    attackParams.reserve(2);  // an attack copies its request's parameters (a hat's type) in the frame
    // The id doubles as a flag: zero means not subscribed, so a second OnInit does not add a
    // second handler.
    if (dieSubscription == 0) {
        // The world's list outlives every fighter: leave it in onDestroy.
        const engine::Ref<FightingComponent1> self(this);
        // The handler holds a checked reference instead of a raw this, so a call that comes after
        // the component is gone finds null and does nothing.
        dieSubscription = LifeComponent::onAnyEntityDieDelegate().add([self](Entity* dead, engine::SceneObject*) {
            if (FightingComponent1* f = self.get()) f->OnAnyEntityDie(dead);
        });
    }
}

void FightingComponent1::onDestroy() {
    if (dieSubscription != 0) LifeComponent::onAnyEntityDieDelegate().remove(dieSubscription);
    dieSubscription = 0;
}

bool FightingComponent1::AreRelatedComponentsValid() const {
    return lifeComponent && movementComponent && animationComponent;
}

// The component check has to come first, as the next line dereferences lifeComponent. Callers also
// rely on it: StartFighting and OnUpdate use movementComponent without a further null test after
// this returns true.
bool FightingComponent1::CanFight() const {
    if (!AreRelatedComponentsValid()) return false;
    if (!lifeComponent->IsAlive()) return false;
    if (fightPrerequisite && !fightPrerequisite()) return false;
    return !GameState::IsPaused();
}

// ---- perception and targets -------------------------------------------------------------------

void FightingComponent1::PerceiveTarget(Entity* e) {
    if (!e) return;
    if (e == GetEntity()) {
        engine::log::error("Cannot perceive self as a target: " + EntityName(GetEntity()) + "!");
        return;
    }
    auto* otherFaction = e->GetEntityComponent<FactionComponent>();
    if (factionComponent && otherFaction && factionComponent->Faction() == otherFaction->Faction()) {
        engine::log::error("Cannot perceive " + EntityName(e) + "as a target for " + EntityName(GetEntity()) +
                           " as they have the same faction!");
        return;
    }
    Insert(perceivedTargets, e);
}

// A target that is no longer perceived cannot stay a current target, so it is removed from both
// sets. If it was the main one, this may pass the role on or stop the fight.
void FightingComponent1::UnperceiveTarget(Entity* e) {
    if (!e) return;
    Erase(perceivedTargets, e->id());
    RemoveATarget(e);
}

// The new target is stored even when turning is off or there is no movement component; only the
// steering is skipped. Null clears the direction target.
void FightingComponent1::SetCurrentMainTarget(Entity* value) {
    currentMainTarget = value;
    if (!turnTowardsEnemy || !movementComponent) return;
    if (auto* directional = movementComponent->GetMovementMode<DirectionalMovementMode>())
        directional->SetCustomDirectionTarget(value ? &value->sceneObject() : nullptr);
}

// Fills the main target only when there is none, so adding further targets does not switch the
// fight. ChangeCurrentMainTarget is the variant that forces the switch.
void FightingComponent1::AddATarget(Entity* t) {
    if (!t) return;
    Insert(currentTargets, t);
    if (!currentMainTarget) SetCurrentMainTarget(t);
}

void FightingComponent1::ChangeCurrentMainTarget(Entity* t) {
    AddATarget(t);
    if (t) SetCurrentMainTarget(t);
}

void FightingComponent1::RemoveATarget(Entity* t) {
    if (t) RemoveTargetById(t->id());
}

// Takes an id so that a target whose entity is already destroyed can still be removed. Removing a
// target other than the main one ends here without affecting the fight.
void FightingComponent1::RemoveTargetById(engine::ObjectId id) {
    Erase(currentTargets, id);
    if (currentMainTarget.id() != id) return;
    // The removed target never stays the main one: the first remaining target that still
    // exists takes over (destroyed entries are dropped on the way); with none the fight ends.
    std::erase_if(currentTargets, [](const engine::Ref<Entity>& r) { return !r; });
    if (!currentTargets.empty()) {
        SetCurrentMainTarget(currentTargets.front().get());
        return;
    }
    // Cleared before StopFighting, so listeners of onStopFighting already see no main target.
    SetCurrentMainTarget(nullptr);
    StopFighting();
}

// With live targets A, B and C and A as the main one, removing A promotes B, removing B promotes
// C, and removing C leaves none and stops the fight.
void FightingComponent1::RemoveAllCurrentTargets() {
    // Copy: each removal may change the set and, for the main target, stop the fight.
    const EntityRefs targets = currentTargets;
    for (const auto& r : targets) RemoveTargetById(r.id());
}

void FightingComponent1::StartFighting(Entity* target) {
    if (!CanFight() || !target || !IsAlive(target)) return;
    if (!IsPerceived(target)) {
        engine::log::error(EntityName(GetEntity()) + " tried to StartFighting without perceiving target " +
                           EntityName(target) + "!");
        return;
    }
    // AddATarget alone would keep an existing main target, so the next line sets the requested one
    // explicitly.
    AddATarget(target);
    SetCurrentMainTarget(target);
    // Has to be set before ReEvaluateTargets below, which returns at once when no fight is in
    // progress.
    isFighting = true;
    if (autoControlMovement) {
        MovementMode* mode = movementComponent->GetActiveMovementMode();
        if (!mode || !mode->IsMovementInProgress()) movementComponent->StartMove(false);
    }
    onStartFighting.invoke();
    if (auto* other = target->GetEntityComponent<FightingComponent1>()) other->NotifyBeingTargettedBy(GetEntity());
    if (autoEvaluateTargets) ReEvaluateTargets();
    isWithinEngagementDistance = false;
}

void FightingComponent1::StopFighting() {
    // Only a fight in progress stops, so onStopFighting fires once per fight however many
    // paths (last target gone, own death, no longer able to fight) arrive here. A dead fighter
    // leaves the fight too: its targets are cleared and its movement ended.
    if (!isFighting || !AreRelatedComponentsValid()) return;
    // Cleared before movement and listeners are called, so a nested StopFighting from one of them
    // returns at the guard above instead of raising the hook again.
    isFighting = false;
    currentTargets.clear();
    if (autoControlMovement) {
        MovementMode* mode = movementComponent->GetActiveMovementMode();
        if (mode && mode->IsMovementInProgress()) movementComponent->EndMove(false);
    }
    if (turnTowardsEnemy) {
        if (auto* directional = movementComponent->GetMovementMode<DirectionalMovementMode>())
            directional->ResetCustomDirectionTarget();
    }
    onStopFighting.invoke();
}

void FightingComponent1::NotifyBeingTargettedBy(Entity* e) {
    if (!e) return;
    Insert(beingTargetedByEntities, e);
    if (autoEvaluateTargets && isFighting) ReEvaluateTargets();
    onTargetedBySomeone.invoke();
}

// Considers a switch only when the nearest attacker is someone other than the main target. The
// choice then covers current targets and attackers together: with the main target at squared
// distance 16, an attacker at 9 and another current target at 4, the one at 4 becomes the main
// target.
void FightingComponent1::ReEvaluateTargets() {
    Entity* main = currentMainTarget.get();
    if (!isFighting || !main) return;
    Entity* nearestTargeter = FindNearestTargeter();
    if (!nearestTargeter || nearestTargeter == main) return;

    // FindNearestTargeter has used this same buffer, so it must be emptied before the candidates
    // are gathered.
    scratch.clear();
    for (const auto& r : currentTargets)
        if (Entity* e = r.get()) scratch.push_back(e);
    for (const auto& r : beingTargetedByEntities)
        if (Entity* e = r.get(); e && std::find(scratch.begin(), scratch.end(), e) == scratch.end()) scratch.push_back(e);
    Entity* nearest = FindNearestEntity(scratch);
    if (!nearest || nearest == main) return;
    PerceiveTarget(nearest);
    AddATarget(nearest);
    SetCurrentMainTarget(nearest);
}

// ---- target choice ----------------------------------------------------------------------------

Entity* FightingComponent1::FindNearestEntity(const std::vector<Entity*>& entities) const {
    Entity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Entity* e : entities) {
        if (!e) continue;
        const float d = SquaredDistanceTo(*e);
        if (d < bestDistance) {  // strict: the earlier of equal distances wins
            bestDistance = d;
            best = e;
        }
    }
    return best;
}

// An entity without a fighting component counts as having zero watchers. For counts 2, 0, 0 the
// second entity is returned, because the comparison is strict.
Entity* FightingComponent1::GetEntityWithMinWatchers(const std::vector<Entity*>& entities) const {
    Entity* best = nullptr;
    size_t fewest = std::numeric_limits<size_t>::max();
    for (Entity* e : entities) {
        if (!e) continue;
        auto* fighting = e->GetEntityComponent<FightingComponent1>();
        const size_t watchers = fighting ? fighting->beingTargetedByEntities.size() : 0;
        if (watchers < fewest) {
            fewest = watchers;
            best = e;
        }
    }
    return best;
}

// The result is passed on from the shared scratch buffer, so a caller must not hold its own list
// in scratch across this call.
Entity* FightingComponent1::FindNearestTargeter() const {
    scratch.clear();
    for (const auto& r : beingTargetedByEntities)
        if (Entity* e = r.get()) scratch.push_back(e);
    if (scratch.empty()) return nullptr;
    if (scratch.size() == 1) return scratch.front();
    return FindNearestEntity(scratch);
}

Entity* FightingComponent1::GetEnemyWithLeastHostiles() const {
    FightingRoster::StandingFighters(scratch);
    const Entity* self = GetEntity();
    // A missing faction component counts as faction 0 on either side. A fighter without one
    // therefore skips opponents of faction 0 and those without a faction, but keeps those of
    // faction 1.
    std::erase_if(scratch, [&](Entity* e) {
        if (!e || e == self) return true;
        auto* faction = e->GetEntityComponent<FactionComponent>();
        const int32_t theirs = faction ? faction->Faction() : 0;
        const int32_t ours = factionComponent ? factionComponent->Faction() : 0;
        return theirs == ours;
    });
    if (scratch.empty()) return nullptr;
    if (scratch.size() == 1) return scratch.front();
    return GetEntityWithMinWatchers(scratch);
}

// ---- deaths and the trigger volume ------------------------------------------------------------

void FightingComponent1::OnAnyEntityDie(Entity* dead) {
    Entity* self = GetEntity();
    if (!self || !dead) return;
    if (dead != self) {
        // The id is read before UnperceiveTarget, which may stop the fight and run listeners; the
        // removals after it then need only the id.
        const engine::ObjectId id = dead->id();
        UnperceiveTarget(dead);
        Erase(beingTargetedByEntities, id);
        RemoveTargetById(id);
    } else if (isFighting) {
        StopFighting();
    }
}

// Stricter than PerceiveTarget: both sides need a faction component and the factions must differ,
// otherwise the entity is not recorded. Trigger colliders are ignored, so two overlapping trigger
// volumes do not register each other.
void FightingComponent1::onTriggerEnter(engine::Collider& other) {
    if (other.isTrigger) return;
    auto* e = other.sceneObject().getComponent<Entity>();
    if (!e || e == GetEntity()) return;
    auto* theirs = e->GetEntityComponent<FactionComponent>();
    if (!factionComponent || !theirs || factionComponent->Faction() == theirs->Faction()) return;
    if (perceiveTargetsThroughTrigger) PerceiveTarget(e);
    Insert(currentTriggerNearbyEntities, e);
}

// Needs no faction check, since erasing an entity that was never recorded does nothing.
void FightingComponent1::onTriggerExit(engine::Collider& other) {
    if (other.isTrigger) return;
    if (auto* e = other.sceneObject().getComponent<Entity>()) Erase(currentTriggerNearbyEntities, e->id());
}

// ---- per tick --------------------------------------------------------------------------------

void FightingComponent1::OnUpdate(float dt) {
    if (!CanFight()) {
        if (isFighting) StopFighting();
        return;
    }
    if (isFighting) {
        Entity* main = currentMainTarget.get();
        if (!main || !IsAlive(main)) {
            // Promotes the next living reference or ends the fight. The tick stops here, so the
            // cool-down does not advance and no continuous damage is dealt until the next tick.
            RemoveTargetById(currentMainTarget.id());
            return;
        }
        const float distance = std::sqrt(SquaredDistanceTo(*main));
        // The bound is exclusive: at the default 1.5, a target exactly 1.5 away is still out of
        // range and movement goes on.
        isWithinEngagementDistance = distance < engagementDistance;
        if (autoControlMovement) {
            if (MovementMode* mode = movementComponent->GetActiveMovementMode()) {
                // CanMove is tested first so that pause and resume are requested only when the
                // movement state has to change, not on each tick.
                if (isWithinEngagementDistance && mode->CanMove())
                    movementComponent->PauseMove(false);
                else if (!isWithinEngagementDistance && !mode->CanMove())
                    movementComponent->ResumeMove(false);
            }
        }
    } else {
        if (autoEvaluateTargets) {
            if (Entity* enemy = GetEnemyWithLeastHostiles()) {
                // Must come before StartFighting, which refuses a target that is not perceived.
                PerceiveTarget(enemy);
                StartFighting(enemy);
            }
        }
        // Tests only the setting, so a fight started just above does not reach the cool-down and
        // attack steps this tick unless the setting is on.
        if (!canAttackWhileNotFighting) return;
    }

    if (!canAttack) {
        // Time beyond the limit is dropped. With a cool-down of 1.0 and ticks of 0.3 the timer
        // reads 0.3, 0.6, 0.9, 1.2, so the fourth tick makes the fighter ready and the timer
        // restarts from 0.
        attackCooldownTimer += dt;
        if (attackCooldownTimer >= attackCooldownTime) {
            canAttack = true;
            attackCooldownTimer = 0.0f;
        }
    }
    // Scaling by the tick time keeps the rate independent of the tick length: 50 per second over a
    // tick of 0.02 deals 1.
    if (continuousAttack) PerformAttack_Internal(continuousAttackDamagePerSecond * dt);
}

// ---- attacks ---------------------------------------------------------------------------------

bool FightingComponent1::DoAttack(int animIdx, bool ignoreAttackAnim) {
    return DoAttack(defaultAttackDamage, animIdx, ignoreAttackAnim, DamageParams::None());
}

bool FightingComponent1::DoAttack(float damage, int animIdx, bool ignoreAttackAnim, const DamageParams& params) {
    if (!canAttack || !(isFighting || canAttackWhileNotFighting)) return false;
    attackParams = params;
    continuousAttack = false;
    attackDamage = damage;
    if (!ignoreAttackAnim && animationComponent) {
        // The index is set before the trigger is raised, so it is already in place when the attack
        // starts.
        animationComponent->TransitionVariableInt("AttackIdx", animIdx);
        animationComponent->TransitionTrigger("Attack");
    }
    // The cool-down runs from the accepted request, not from the hit. Without the animation the
    // request still stays pending until something calls Attack.
    canAttack = false;
    attackPending = true;
    return true;
}

bool FightingComponent1::DoAttackTo(float damage, int animIdx, const std::vector<Entity*>& victims,
                                    bool ignoreAttackAnim, const DamageParams& params) {
    // The victim list is replaced only after acceptance, so a refused request leaves an earlier
    // list as it was.
    if (!DoAttack(damage, animIdx, ignoreAttackAnim, params)) return false;
    // An empty list differs from no list: if the victims are all null, the blow hits nobody
    // instead of falling back to the main target.
    entitiesToAttack.emplace();
    for (Entity* e : victims)
        if (e) entitiesToAttack->emplace_back(e);
    return true;
}

void FightingComponent1::Attack() {
    if (!attackPending) return;
    // Spent before any damage is dealt, so a nested call cannot strike twice, and a swing cut
    // short by death is used up too.
    attackPending = false;
    // A swing that reaches its hit moment after the attacker died (the defeat blends in over
    // the attack clip) deals nothing.
    if (lifeComponent && !lifeComponent->IsAlive()) return;
    PerformAttack_Internal(attackDamage);
}

bool FightingComponent1::StartContinuousAttack() {
    return StartContinuousAttack(defaultAttackDamagePerSecond, DamageParams::None());
}

// Deals nothing itself; OnUpdate applies the damage. canAttack stays true here, and the cool-down
// begins only with StopContinuousAttack.
bool FightingComponent1::StartContinuousAttack(float attackDamagePerSecond, const DamageParams& params) {
    if (!canAttack || !(isFighting || canAttackWhileNotFighting)) return false;
    attackParams = params;
    attackPending = false;  // the single swing it replaces would strike with these parameters
    continuousAttack = true;
    continuousAttackDamagePerSecond = attackDamagePerSecond;
    if (animationComponent) animationComponent->TransitionVariableBool("ContinuousAttack", true);
    return true;
}

bool FightingComponent1::StopContinuousAttack() {
    canAttack = false;
    continuousAttack = false;
    if (animationComponent) animationComponent->TransitionVariableBool("ContinuousAttack", false);
    return true;
}

void FightingComponent1::Hit(Entity& victim, float damage) {
    if (auto* life = victim.GetEntityComponent<LifeComponent>()) life->TakeDamage(damage, GetEntity(), attackParams);
}

// Victims are chosen in a fixed order: the explicit list from DoAttackTo, then the whole set if
// performAttacksOnAllTargets is on, then the main target alone. Each victim takes the full damage;
// it is not divided among them.
void FightingComponent1::PerformAttack_Internal(float damage) {
    if (entitiesToAttack) {
        // Moved out first: a hit may kill, and the death handlers edit this component's sets.
        victimsScratch.swap(*entitiesToAttack);
        entitiesToAttack.reset();
        for (const auto& r : victimsScratch)
            if (Entity* e = r.get()) Hit(*e, damage);
        victimsScratch.clear();
    } else if (performAttacksOnAllTargets) {
        const EntityRefs& source = useTriggerEntitiesInsteadOfTargets ? currentTriggerNearbyEntities : currentTargets;
        // Copied because a killing hit can remove entries from the source set during the loop.
        victimsScratch.assign(source.begin(), source.end());
        if (victimsScratch.empty() && !canAttackWithoutTargets) {
            engine::log::error("No targets to perform attack on!");
            return;
        }
        for (const auto& r : victimsScratch)
            if (Entity* e = r.get()) Hit(*e, damage);
        victimsScratch.clear();
    } else if (Entity* main = currentMainTarget.get()) {
        Hit(*main, damage);
    } else if (!canAttackWithoutTargets) {
        engine::log::warning("Attack tried to be performed on invalid target!");
    }
    onAttack.invoke(continuousAttack);
}

}  // namespace GameFramework::EC
