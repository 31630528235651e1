#pragma once
// The brain of a computer-controlled opponent: the layer above its FightingComponent1 that knows
// about hats. The fighting component chooses whom to fight and (autoControlMovement,
// turnTowardsEnemy) walks the fighter up to its target; this component
//   - keeps the fighting component idle until the fighter wears a hat and the brain is on
//     (the fight prerequisite it installs),
//   - walks the fighter to the nearest PropPickup when it has no hat (the pickup equips it),
//   - with a telekinesis hat, walks from throwable to throwable holding the hat until it has
//     gathered one (only then may the fighting component fight),
//   - uses and releases the worn hat by its depletion type while within engagement distance,
//   - pushes the fighter back when a hat hits it (never for fire, hardest for the jump smash),
//   - drives it away from the player's fire for a short while after each fire hit.
//
// Lifecycle: the brain is off from creation until GameStart (when startAIOnGameStart) and again
// after StopAI. Cycle while on: no hat -> walk to a pickup -> hat worn -> fight -> hat used up
// -> no hat. The brain runs in OnUpdate on the tick chosen by updateMode; the fire push runs
// every physics step.
//
// Designer fields of the shipped opponent template: nameText (a UiText over the fighter),
// nameOverride, stopBeingDamagedByPlayerFireTime, startAIOnGameStart, updateMode.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Arena/HatBrain.h"
#include "Arena/HatType.h"
#include "Arena/MaterialChanger.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"
#include "GameFramework/EC/Core/EntityComponent.h"

namespace engine {
class Component;
class Rigidbody;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class UiText;
}
namespace GameFramework::EC {
class AnimationComponent;
class Entity;
class FightingComponent1;
class LifeComponent;
class MovementComponent;
class PropComponent;
}  // namespace GameFramework::EC

class Hat;
class TelekinesisHat;
class Throwable;

class HatAIComponent : public GameFramework::EC::EntityComponent {
public:
    // Squared distances (m²) from the player inside which the player's fire drives the opponent
    // away, and the speeds (m/s) of that drive.
    static constexpr float kNearFirePushSqrDistance = 3.25f;
    static constexpr float kFarFirePushSqrDistance = 16.0f;
    static constexpr float kNearFirePushSpeed = 12.5f;
    static constexpr float kFarFirePushSpeed = 4.5f;
    /// Metres from a pickup at which the walk to it ends.
    static constexpr float kPickupReachDistance = HatBrain::kPickupReachDistance;
    /// Metres from a throwable at which the walk to it ends and the hat's pull zone is reset.
    static constexpr float kThrowableReachDistance = HatBrain::kThrowableReachDistance;
    /// Pushback multiplier of a jump-smash hit; other non-fire hats push by damage / kDamagePerPushback.
    static constexpr float kJumpSmashPushback = 6.5f;
    static constexpr float kDamagePerPushback = 30.0f;

    // ---- designer data
    engine::Ref<engine::ui::UiText> nameText;  ///< the name label above the fighter; may be unset
    engine::Ref<MaterialChanger> mChanger;     ///< kept for the template; the gauge is the hat's own
    std::string nameOverride;                  ///< fixed name; empty draws one from the session
    float stopBeingDamagedByPlayerFireTime = 0.35f;  ///< seconds one player fire hit keeps the fire push on, >= 0
    bool startAIOnGameStart = true;

    // ---- state (read by tests and the session)
    bool startAI = false;
    bool isBeingDamagedByPlayerFire = false;
    float stopBeingDamagedByPlayerFireTimer = 0.0f;  ///< seconds since the last player fire hit

    // ---- operations
    /// Called by name at game start: the brain follows startAIOnGameStart.
    void GameStart() { startAI = startAIOnGameStart; }
    void StopAI() { startAI = false; }
    /// Listener on the life component's non-lethal damage notification.
    void OnDamage(float damage, bool didDie, GameFramework::EC::Entity* damageCauser,
                  const GameFramework::EC::DamageParams& damageObjects);
    /// The scene object of the nearest PropPickup, or null.
    engine::SceneObject* GetNearestProp() const;
    /// The nearest free Throwable, or null.
    Throwable* GetNearestThrowable() const;
    /// The scene object of the nearest component of `mbList` (strictly nearer replaces, so ties
    /// keep the earlier), or null for an empty list.
    engine::SceneObject* GetNearestMB(const std::vector<engine::Component*>& mbList) const;
    /// The pickup being walked to, or null (also once it is gone).
    engine::SceneObject* PropMoveTarget() const { return propMoveTargetCache.get(); }
    /// The throwable being walked to, or null (also once it has been grabbed).
    Throwable* ThrowableMoveTarget() const;
    /// Whether the fighting component may fight: a hat is worn, the brain is on, and a worn
    /// telekinesis hat holds at least one throwable.
    bool HatRuleAllowsFighting() const;
    /// The worn hat, or null.
    Hat* WornHat() const;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

    /// The fire push for a fighter at `fighter` from the player at `player` over `dt` seconds:
    /// the displacement (metres) by the distance bands above; zero beyond them.
    static glm::vec3 FirePushDisplacement(const glm::vec3& player, const glm::vec3& fighter, float dt);
    /// Pushback multiplier and whether it lasts the whole pushback, for a hit by `hatType`.
    struct Pushback {
        float multiplier;
        bool tillEnded;
    };
    static Pushback PushbackFor(HatType hatType, float damage);

protected:
    void OnInit() override;
    void OnUpdate(float dt) override;

private:
    void UpdateFireTimer();
    void ShowWornHatState() const;
    void WalkToPickup();
    void GatherThrowables(TelekinesisHat& hat);
    void UseHatInRange(Hat& hat);
    void UseHatOutOfRange(Hat& hat);
    void ApplyHatUse(HatUse use);
    void FirePush(float dt);
    void StartOrResumeMove();

    engine::Ref<GameFramework::EC::AnimationComponent> animationComponent;
    engine::Ref<GameFramework::EC::LifeComponent> lifeComponent;
    engine::Ref<GameFramework::EC::MovementComponent> movementComponent;
    engine::Ref<GameFramework::EC::PropComponent> propComponent;
    engine::Ref<GameFramework::EC::FightingComponent1> fightingComponent;
    engine::Ref<engine::SceneObject> propMoveTargetCache;
    engine::Ref<Throwable> throwableMoveTargetCache;
    engine::Ref<engine::Rigidbody> rb;
};
