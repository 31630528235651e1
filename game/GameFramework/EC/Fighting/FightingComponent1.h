#pragma once
// Lets an entity pick enemies, walk up to them and attack. It keeps four sets of entities
// (perceived, current targets, those targeting it, enemies inside its trigger volume), one main
// target, an attack cool-down and an optional continuous attack that deals damage every tick.
// It works through its siblings: damage goes through the victims' LifeComponent, movement is
// started, paused, resumed and ended on the MovementComponent (autoControlMovement), attacks are
// played on the AnimationComponent (int "AttackIdx", trigger "Attack", bool "ContinuousAttack").
// Entities of the same faction index are never targets.
//
// A single attack (DoAttack) deals nothing by itself: the attack clip's "Attack" event calls
// Attack() at the hit moment (registered as a data method, so the Animator's event reaches it).
// Each accepted request pays for exactly one blow: Attack() without a pending request (a clip
// played for another reason, a second event in the same clip) deals nothing and raises no
// onAttack, so no hat is charged for a hit it never asked for.
//
// States: not fighting -> fighting (StartFighting) -> not fighting (StopFighting, called by the
// component itself when its last target is removed or it can no longer fight, death and a paused
// game included). onStopFighting fires once per fight. Independently: ready -> cooling down (a
// single attack starts or a continuous attack stops) -> ready after attackCooldownTime seconds
// of ticks in which the component could act.
//
// Sets keep insertion order (their "first" entry is the earliest added) and hold checked
// references: a destroyed entity reads as missing and is skipped.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"
#include "GameFramework/EC/Core/EntityComponent.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace GameFramework::EC {

class AnimationComponent;
class Entity;
class FactionComponent;
class LifeComponent;
class MovementComponent;

class FightingComponent1 : public EntityComponent {
public:
    using EntityRefs = std::vector<engine::Ref<Entity>>;

    // ---- designer data
    float engagementDistance = 1.5f;             ///< metres to the main target that count as engaged, > 0
    float defaultAttackDamage = 20.0f;           ///< damage of a single attack started without an amount
    float defaultAttackDamagePerSecond = 50.0f;  ///< rate of a continuous attack started without an amount
    float attackCooldownTime = 1.0f;             ///< seconds after an attack before the next, >= 0
    bool turnTowardsEnemy = false;         ///< the directional movement mode heads for the main target
    bool autoControlMovement = false;      ///< start, pause, resume and end movement as fighting needs
    bool perceiveTargetsThroughTrigger = false;
    bool performAttacksOnAllTargets = false;
    bool useTriggerEntitiesInsteadOfTargets = false;  ///< with the previous: hit those in the trigger volume
    bool canAttackWithoutTargets = false;  ///< attacks with nobody to hit are silent
    bool autoEvaluateTargets = false;      ///< pick enemies alone and switch to the nearest attacker
    bool canAttackWhileNotFighting = false;

    engine::EventHook<> onStartFighting;
    engine::EventHook<> onStopFighting;
    /// After each attack is dealt; true for a tick of a continuous attack.
    engine::EventHook<bool> onAttack;
    engine::EventHook<> onTargetedBySomeone;

    // ---- perception and targets
    void PerceiveTarget(Entity* e);
    void UnperceiveTarget(Entity* e);
    virtual void StartFighting(Entity* target);
    virtual void StopFighting();
    void ChangeCurrentMainTarget(Entity* newTarget);
    void AddATarget(Entity* newTarget);
    void RemoveATarget(Entity* targetToRemove);
    /// Removes every current target (the fight stops when the main target goes).
    void RemoveAllCurrentTargets();
    void ReEvaluateTargets();
    void NotifyBeingTargettedBy(Entity* e);

    // ---- attacks (each returns whether it was started)
    bool DoAttack(int animIdx, bool ignoreAttackAnim);
    bool DoAttack(float damage, int animIdx, bool ignoreAttackAnim, const DamageParams& attackParams);
    bool DoAttackTo(float damage, int animIdx, const std::vector<Entity*>& entitiesToAttack, bool ignoreAttackAnim,
                    const DamageParams& attackParams);
    /// Deals the pending single attack, if a DoAttack was accepted since the last blow; called by
    /// the attack clip's hit-moment event.
    void Attack();
    bool HasPendingAttack() const { return attackPending; }
    bool StartContinuousAttack();
    bool StartContinuousAttack(float attackDamagePerSecond, const DamageParams& attackParams);
    /// Ends a continuous attack and starts the cool-down; always true.
    bool StopContinuousAttack();
    void ResetEngagementDistance() { isWithinEngagementDistance = false; }

    // ---- target choice
    /// The standing fighter of another faction (FightingRoster) that the fewest are fighting.
    Entity* GetEnemyWithLeastHostiles() const;
    /// Smallest squared distance to this entity; ties go to the earlier. Null for an empty list.
    Entity* FindNearestEntity(const std::vector<Entity*>& entities) const;
    /// Fewest entities in its fighting component's beingTargetedByEntities; ties to the earlier.
    Entity* GetEntityWithMinWatchers(const std::vector<Entity*>& entities) const;
    Entity* FindNearestTargeter() const;

    // ---- properties
    float EngagementDistance() const { return engagementDistance; }
    void SetEngagementDistance(float metres) { engagementDistance = metres; }
    bool IsFighting() const { return isFighting; }
    bool IsWithinEngagementDistance() const { return isFighting && isWithinEngagementDistance; }
    int CurrentTargetCount() const { return static_cast<int>(currentTargets.size()); }
    bool AreRelatedComponentsValid() const;
    bool CanFight() const;
    bool CanAttack() const { return canAttack; }
    bool DoingContinuousAttack() const { return continuousAttack; }
    Entity* CurrentMainTarget() const { return currentMainTarget.get(); }
    void SetCurrentMainTarget(Entity* value);
    /// Extra condition for fighting; an empty function allows, like the default.
    const std::function<bool()>& FightPrerequisite() const { return fightPrerequisite; }
    void SetFightPrerequisite(std::function<bool()> prerequisite) { fightPrerequisite = std::move(prerequisite); }
    const EntityRefs& PerceivedTargets() const { return perceivedTargets; }
    const EntityRefs& CurrentTargets() const { return currentTargets; }
    const EntityRefs& BeingTargetedByEntities() const { return beingTargetedByEntities; }
    /// A copy of the live enemies inside the trigger volume.
    std::vector<Entity*> CurrentTriggerNearbyEntities() const;
    bool IsPerceived(const Entity* e) const;
    bool IsTarget(const Entity* e) const;

    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

protected:
    void OnInit() override;
    void OnUpdate(float dt) override;
    virtual void PerformAttack_Internal(float damage);

private:
    void OnAnyEntityDie(Entity* dead);
    void Hit(Entity& victim, float damage);
    bool IsAlive(const Entity* e) const;
    static bool Contains(const EntityRefs& set, const Entity* e);
    static void Insert(EntityRefs& set, Entity* e);
    static void Erase(EntityRefs& set, engine::ObjectId id);
    void RemoveTargetById(engine::ObjectId id);
    float SquaredDistanceTo(const Entity& e) const;
    std::string EntityName(const Entity* e) const;

    engine::Ref<LifeComponent> lifeComponent;
    engine::Ref<MovementComponent> movementComponent;
    engine::Ref<AnimationComponent> animationComponent;
    engine::Ref<FactionComponent> factionComponent;

    bool isWithinEngagementDistance = false;
    bool isFighting = false;
    float attackDamage = 0.0f;
    float continuousAttackDamagePerSecond = 0.0f;
    float attackCooldownTimer = 0.0f;  // seconds spent in the current cool-down
    bool canAttack = true;
    bool continuousAttack = false;
    bool attackPending = false;  // an accepted DoAttack whose hit moment has not come yet
    std::optional<EntityRefs> entitiesToAttack;
    DamageParams attackParams;
    std::function<bool()> fightPrerequisite = [] { return true; };

    EntityRefs perceivedTargets;
    EntityRefs currentTargets;
    EntityRefs beingTargetedByEntities;
    EntityRefs currentTriggerNearbyEntities;
    engine::Ref<Entity> currentMainTarget;

    engine::SubscriptionId dieSubscription = 0;
    // Reused each tick so target choice and attacks on every target allocate nothing.
    mutable std::vector<Entity*> scratch;
    EntityRefs victimsScratch;
};

}  // namespace GameFramework::EC
