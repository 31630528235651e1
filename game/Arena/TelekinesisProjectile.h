#pragma once
// The throwables a telekinesis hat fused, flying along its forward at launchSpeed. Every fighter
// other than its thrower that enters its trigger takes Damage with [TelekinesisHat, this
// projectile's object]; it flies on through them and removes itself kLifetime after creation.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}
namespace GameFramework::EC {
class Entity;
}

class TelekinesisProjectile : public engine::Component {
public:
    static constexpr float kLifetime = 2.0f;  ///< seconds

    // ---- designer data
    /// m/s along the forward it was created with, through its Rigidbody (the transform without one).
    float launchSpeed = 9.0f;

    GameFramework::EC::Entity* Thrower() const { return thrower.get(); }
    void SetThrower(GameFramework::EC::Entity* entity) { thrower = entity; }
    float Damage() const { return damage; }
    void SetDamage(float value) { damage = value; }

    void onCreate() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<GameFramework::EC::Entity> thrower;
    float damage = 0.0f;
    bool movesItself = false;  // no Rigidbody: the transform is moved every frame
};
