/*
 * Takes a thrown bomb from its impulse to a single explosion. The fuse in onFrame and a contact in
 * onTriggerEnter both lead to Explode, which deals the damage and then sets completed, the flag
 * that shuts both paths. Victim decides who counts for the contact and for the blast alike, so the
 * thrower neither sets the bomb off nor is hurt by it.
 */
#include "Arena/Bomb.h"

#include "Arena/HatType.h"
#include "Arena/ProjectileBody.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"

using GameFramework::EC::DamageParams;
using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;

void Bomb::onCreate() {
    rb = sceneObject().getComponent<engine::Rigidbody>();
    bombParams = DamageParams{HatType::BombsRollHat};
    overlapScratch.reserve(16);
}

void Bomb::Throw(Entity* newThrower) {
    thrower = newThrower;
    ProjectileBody::Throw(*this, rb.get(), newThrower, kThrowImpulse);
}

void Bomb::onFrame() {
    if (completed) return;
    bombDestroyTimer += world().time().deltaTime;
    if (bombDestroyTimer >= bombDestroyTime) Explode();
}

Entity* Bomb::Victim(const engine::Collider& collider) const {
    Entity* e = collider.sceneObject().getComponent<Entity>();
    // With no thrower set the comparison excludes nobody, since e is known to be non-null by then.
    if (!e || e == thrower.get() || !e->GetEntityComponent<LifeComponent>()) return nullptr;
    return e;
}

void Bomb::onTriggerEnter(engine::Collider& other) {
    if (completed || other.isTrigger) return;
    if (Victim(other)) Explode();
}

void Bomb::Explode() {
    DamageInRadius();
    CompleteBomb();
}

void Bomb::DamageInRadius() {
    auto* physics = world().system<engine::PhysicsSystem>();
    engine::SphereCollider* blast = trigger.get();
    // Only the damage is skipped here: Explode still goes on to CompleteBomb, so the bomb ends
    // instead of logging this again every frame.
    if (!physics || !blast) {
        engine::log::error("Bomb " + sceneObject().name() +
                           " cannot explode: it needs its trigger SphereCollider in a world with physics. In DamageInRadius in Bomb.");
        return;
    }
    physics->overlapSphere(transform().position(), blast->radius, overlapScratch, engine::LayerMask::all(),
                           engine::QueryTriggers::Ignore);
    // Per collider, not per entity: a fighter with two colliders in the blast is hit twice.
    // Colliders stay valid through the hits (destruction waits for the end of the frame).
    for (engine::Collider* collider : overlapScratch) {
        if (!collider || collider->isTrigger) continue;
        if (Entity* e = Victim(*collider))
            if (LifeComponent* life = e->GetEntityComponent<LifeComponent>()) life->TakeDamage(bombDamage, thrower.get(), bombParams);
    }
}

void Bomb::CompleteBomb() {
    if (completed) return;  // the fuse and a contact in the same frame explode it once
    // Set before End, so a listener on onBombComplete that calls CompleteBomb again returns at
    // once.
    completed = true;
    ProjectileBody::End(*this, rb.get(), explosionFXGO.get(), onBombComplete, explosionFXGOTime);
}
