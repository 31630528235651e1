#pragma once
// The bomb roller's bomb: launched by a BombsRollHat, it rolls ahead from one impulse along the
// thrower's forward and explodes at its fuse (bombDestroyTime seconds after instantiation) or
// at once when an entity other than its thrower that has a LifeComponent enters its trigger
// volume. Entities without life, trigger colliders and the thrower do not set it off.
//
// The blast hits every solid collider within the trigger's radius around the bomb once: an
// entity with two colliders in the blast takes bombDamage twice.
//
// States: rolling (Throw) -> exploded (DamageInRadius, then CompleteBomb: the explosion shown,
// the body kinematic, the mesh off) -> destroyed explosionFXGOTime later.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"

namespace engine {
class Collider;
class Rigidbody;
class SphereCollider;
}  // namespace engine
namespace GameFramework::EC {
class Entity;
}

class Bomb : public engine::Component {
public:
    // ---- designer data
    engine::Ref<engine::SceneObject> explosionFXGO;  ///< child effect shown at the explosion
    float explosionFXGOTime = 1.0f;  ///< seconds between the explosion and the removal, >= 0
    float bombDamage = 15.0f;        ///< damage per overlapping collider of an entity in the blast
    /// The trigger that sets the bomb off; its radius (unscaled) is the blast radius.
    engine::Ref<engine::SphereCollider> trigger;

    // ---- state
    engine::Ref<engine::Rigidbody> rb;  ///< the bomb's body, taken at creation
    engine::EventHook<> onBombComplete;  ///< invoked at the explosion
    float bombDestroyTimer = 0.0f;       ///< seconds since instantiation
    float bombDestroyTime = 2.0f;        ///< the fuse, seconds
    bool completed = false;

    static constexpr float kThrowImpulse = 15.0f;  ///< newton seconds along the thrower's forward

    GameFramework::EC::Entity* Thrower() const { return thrower.get(); }
    void SetThrower(GameFramework::EC::Entity* value) { thrower = value; }

    void Throw(GameFramework::EC::Entity* thrower);
    /// Damages every entity other than the thrower with life, once per solid collider of it
    /// within the blast radius.
    void DamageInRadius();
    void CompleteBomb();

    void onCreate() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void Explode();
    /// The entity on `collider`'s object when it may be hurt by this bomb (not the thrower, has
    /// a LifeComponent); null otherwise.
    GameFramework::EC::Entity* Victim(const engine::Collider& collider) const;

    engine::Ref<GameFramework::EC::Entity> thrower;
    GameFramework::EC::DamageParams bombParams;
    std::vector<engine::Collider*> overlapScratch;
};
