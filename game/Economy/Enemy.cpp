/*
 * Reacts to the life component's events: creation looks up the sibling components and subscribes,
 * and destruction unsubscribes. A survived hit runs through the hooks, the health thresholds, the
 * knockback and the animation in that order, while a lethal one leaves the drop to the death
 * handler. Knockback runs as a routine that spans several frames.
 */
#include "Economy/Enemy.h"

#include <glm/geometric.hpp>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

using GameFramework::EC::LifeComponent;

void Enemy::onCreate() {
    // Looked up on the object: the entity may gather its components after this hook.
    rb = sceneObject().getComponent<engine::Rigidbody>();
    entity = sceneObject().getComponent<GameFramework::EC::Entity>();
    lifeComponent = sceneObject().getComponent<LifeComponent>();
    animationComponent = sceneObject().getComponent<GameFramework::EC::AnimationComponent>();
    LifeComponent* life = lifeComponent.get();
    // Leaves before subscribing; onDestroy then finds no life component and has nothing to remove.
    if (!life) {
        engine::log::error("Enemy " + sceneObject().name() + " has no LifeComponent: it cannot be hit! In Enemy.");
        return;
    }
    // Both callbacks capture this, so their ids are kept for removal in onDestroy; otherwise the
    // delegates could call into a destroyed object.
    damageSubscription = life->onTakeDamageDelegate.add(
        [this](float damage, bool didDie, GameFramework::EC::Entity* causer, const GameFramework::EC::DamageParams&) {
            OnTakeDamage(damage, didDie, causer);
        });
    deathSubscription = life->onDieDelegate.add([this](GameFramework::EC::Entity*, engine::SceneObject*) { OnDie(); });
}

void Enemy::onDestroy() {
    if (LifeComponent* life = lifeComponent.get()) {
        life->onTakeDamageDelegate.remove(damageSubscription);
        life->onDieDelegate.remove(deathSubscription);
    }
}

void Enemy::OnTakeDamage(float, bool didDie, GameFramework::EC::Entity* causer) {
    LifeComponent* life = lifeComponent.get();
    // A lethal hit is left to OnDie, so it does not create the prefab twice.
    if (didDie || !life) return;
    onHit.invoke();
    // Read after onHit, so a hook that changes health also affects which threshold applies.
    const float health = life->Health(), maximum = life->MaximumHealth();
    // The lower threshold is tested first, since health under a third is also under half. With a
    // maximum of 90, 30 takes this branch, 45 takes the next and 46 neither.
    if (health <= maximum / 3.0f) {
        Spawn();
        onHPThird.invoke();
    } else if (health <= maximum / 2.0f) {
        Spawn();
        onHPHalved.invoke();
    }
    if (movable) {
        if (causer)
            PushAwayFrom(causer->transform().position());
        else
            engine::log::warning("Enemy " + sceneObject().name() + " was hit without a damage causer: no knockback. In Enemy.");
    }
    if (GameFramework::EC::AnimationComponent* animation = animationComponent.get()) animation->TransitionTrigger("Hit");
}

void Enemy::OnDie() { Spawn(); }

void Enemy::Spawn() {
    if (!spawnPrefab) return;
    engine::SceneObject* at = spawnTransform.get();
    if (!at) {
        engine::log::error("Enemy " + sceneObject().name() + " has a spawnPrefab but no spawnTransform! In Enemy.");
        return;
    }
    world().instantiate(*spawnPrefab, at->transform().position(), at->transform().rotation());
}

bool Enemy::PushAwayFrom(const glm::vec3& causerPosition) {
    if (!movable || !rb) return false;
    const glm::vec3 away = transform().position() - causerPosition;
    // A causer standing exactly on the dummy gives no direction.
    if (glm::length(away) <= 1e-5f) return false;
    startRoutine(Knockback(glm::normalize(away)));
    return true;
}

// The direction is taken by value because the routine outlives its caller's variables. The body
// turns dynamic before the impulse, as a kinematic one ignores forces, and is looked up again
// after the wait because it may have been destroyed meanwhile.
engine::Routine Enemy::Knockback(glm::vec3 direction) {
    if (engine::Rigidbody* body = rb.get()) {
        body->setKinematic(false);
        body->addForce(direction * kKnockbackImpulse, engine::physics::ForceMode::Impulse);
    }
    co_await engine::wait::seconds(kKnockbackTime);
    if (engine::Rigidbody* body = rb.get()) body->setKinematic(true);
    onKnockbackEnd.invoke();
}
