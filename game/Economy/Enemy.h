#pragma once
// A hit dummy of the economy prototypes: an entity that reacts to hits. Each non-lethal hit
// invokes onHit; at or below a third of its maximum health (else at or below half) it creates
// spawnPrefab at spawnTransform and invokes onHPThird (onHPHalved), on every such hit. A movable
// dummy is knocked away from the hit's causer: its body turns dynamic for 0.15 s under an impulse
// of 25, then kinematic again. A hit without a causer (damage over time, a designer hook) has no
// direction to push along: the dummy stays put and says so in one warning. Death creates
// spawnPrefab too.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "GameFramework/EC/Life/DamageParams.h"

namespace engine {
class Rigidbody;
}
namespace GameFramework::EC {
class AnimationComponent;
class Entity;
class LifeComponent;
}  // namespace GameFramework::EC

class Enemy : public engine::Component {
public:
    static constexpr float kKnockbackImpulse = 25.0f;  ///< N·s along the push direction
    static constexpr float kKnockbackTime = 0.15f;     ///< seconds the body stays dynamic

    // ---- Designer data ---------------------------------------------------------------------
    std::shared_ptr<const engine::Template> spawnPrefab;  ///< may be unset: nothing is created
    engine::Ref<engine::SceneObject> spawnTransform;      ///< where spawnPrefab appears
    bool movable = false;
    engine::EventHook<> onHit, onHPHalved, onHPThird, onKnockbackEnd;

    // ---- Found on creation ------------------------------------------------------------------
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<GameFramework::EC::Entity> entity;
    engine::Ref<GameFramework::EC::LifeComponent> lifeComponent;
    engine::Ref<GameFramework::EC::AnimationComponent> animationComponent;

    GameFramework::EC::Entity* Entity() const { return entity.get(); }

    /// Knocks the body away from `causerPosition` (a movable dummy with a body only). Returns
    /// whether a push started.
    bool PushAwayFrom(const glm::vec3& causerPosition);

    void onCreate() override;
    void onDestroy() override;

private:
    void OnTakeDamage(float damage, bool didDie, GameFramework::EC::Entity* causer);
    void OnDie();
    void Spawn();
    engine::Routine Knockback(glm::vec3 direction);

    engine::SubscriptionId damageSubscription = 0;
    engine::SubscriptionId deathSubscription = 0;
};
