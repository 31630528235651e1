/*
 * Carries a hat's throw from creation to expiry: creation schedules the removal and picks how the
 * object moves, and a trigger entry may then hurt one entity. The thrower and the damage are read
 * only at a hit, so they may be set after creation but must be in place before the first contact.
 */
#include "Arena/TelekinesisProjectile.h"

#include "Arena/HatType.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/DamageParams.h"
#include "GameFramework/EC/Life/LifeComponent.h"

using GameFramework::EC::DamageParams;
using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;

void TelekinesisProjectile::onCreate() {
    world().destroy(&sceneObject(), kLifetime);
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->setUseGravity(false);
        // Set once, so turning the object or changing launchSpeed later affects just the path
        // without a body.
        body->setVelocity(transform().forward() * launchSpeed);
    } else {
        movesItself = true;
    }
}

void TelekinesisProjectile::onFrame() {
    if (movesItself) transform().setPosition(transform().position() + transform().forward() * (launchSpeed * world().time().deltaTime));
}

void TelekinesisProjectile::onTriggerEnter(engine::Collider& other) {
    if (other.isTrigger) return;
    Entity* e = other.sceneObject().getComponent<Entity>();
    Entity* by = thrower.get();
    if (!e || e == by) return;
    LifeComponent* life = e->GetEntityComponent<LifeComponent>();
    if (!life) return;
    // A list per hit: it carries this projectile, and hits are rare.
    life->TakeDamage(damage, by, DamageParams{HatType::TelekinesisHat, engine::Ref<engine::SceneObject>(&sceneObject())});
}
