/*
 * Runs a thrown saw from growth through flight and rest to its end, hurting fighters that enter
 * its trigger. Throw launches it and makes opponents avoid it, onPhysicsStep freezes it when it
 * stops, and onFrame counts down to CompleteSaw. The completed flag stops all of these at the end.
 * Because the trigger is rebuilt after growth, the list of fighters inside separates real entries
 * from contacts the rebuild repeats.
 */
#include "Arena/Saw.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "Arena/HatAIComponent.h"
#include "Arena/HatType.h"
#include "Arena/MaterialChanger.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "Widgets/Transformer.h"

using GameFramework::EC::DamageParams;
using GameFramework::EC::DirectionalMovementMode;
using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;
using GameFramework::EC::MovementComponent;

void Saw::onCreate() {
    sawParams = DamageParams{HatType::SawsHat};
    rb = getComponent<engine::Rigidbody>();
    transformer = getComponent<Transformer>();
    inside.reserve(8);
    if (Transformer* grow = transformer.get()) {
        // Without a Transformer the saw takes full size at once and counts as grown, so onFrame
        // never rebuilds the trigger.
        grow->MoveToTransform(false, false, true, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f), kGrowSeconds, false);
    } else {
        transform().setLocalScale(glm::vec3(1.0f));
        grown = true;
    }
}

void Saw::Throw(Entity* by) {
    // Stored before NotifyAvoidable, which reads it to leave the thrower out.
    thrower = by;
    if (!by) {
        engine::log::error("Saw " + sceneObject().name() + " was thrown without a thrower; it stays where it is.");
        return;
    }
    if (by->sceneObject().getComponent<HatAIComponent>())
        if (MaterialChanger* changer = sawMatChanger.get()) changer->SetMaterial(materialToChangeTo);
    NotifyAvoidable(true);
    if (engine::Rigidbody* body = rb.get()) {
        body->setKinematic(false);
        body->setUseGravity(false);
        body->setDrag(kThrowDrag);
        const glm::vec3 away = transform().position() - by->transform().position();
        const float length = glm::length(away);
        // The guard avoids dividing by zero when saw and thrower share a position. For an offset
        // of (0, 3, 4), length 5, the velocity becomes (0, 0.06, 0.08).
        body->setVelocity(length > 0.0f ? away / length * kInitialSpeed : glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
        body->addForce(by->transform().forward() * kThrowImpulse, engine::ForceMode::Impulse);
    } else {
        engine::log::warning("Saw " + sceneObject().name() + " has no Rigidbody: it hurts where it was spawned.");
    }
    // Set with or without a body, as onTriggerEnter ignores contacts until then.
    beingThrown = true;
}

void Saw::onPhysicsStep() {
    engine::Rigidbody* body = rb.get();
    if (completed || !beingThrown || !body || body->isKinematic) return;
    const glm::vec3 v = body->velocity();
    // Compares squares to spare a root: 1e-10 corresponds to 0.00001 m/s, while the starting 0.1
    // m/s squares to 0.01 and so doesn't count as rest.
    if (glm::dot(v, v) < kRestSqrSpeed) body->setKinematic(true);  // rests where it stopped
}

void Saw::onFrame() {
    if (completed) return;
    // A Transformer that has vanished counts as finished too, so the trigger is still rebuilt. The
    // grown flag makes this happen once.
    if (!grown && !(transformer && transformer->IsTransforming())) {
        grown = true;
        RefreshHitZone();
    }
    // Counts from creation, so growth and flight use up part of sawDestroyTime.
    sawDestroyTimer += world().time().deltaTime;
    if (sawDestroyTimer >= sawDestroyTime) CompleteSaw();
}

void Saw::RefreshHitZone() {
    // While the flag is up, onTriggerExit keeps the list intact, so a fighter standing in the
    // trigger is found there and not hit twice.
    rebuildingHitZone = true;
    for (engine::Collider* c : sceneObject().getComponents<engine::Collider>())
        if (c->isTrigger) c->refresh();
    rebuildingHitZone = false;
}

void Saw::CompleteSaw() {
    if (completed) return;
    // Set before the hook runs, so a listener that calls CompleteSaw again returns at once.
    completed = true;
    if (engine::SceneObject* fx = sawCompleteFXGO.get()) fx->setActive(true);
    // The blade is taken to be the first child; the effect must be a different object to stay
    // visible.
    if (engine::Transform* blade = transform().child(0))
        if (auto* renderer = blade->sceneObject().getComponent<engine::render::MeshRenderer>()) renderer->setEnabled(false);
    // Done at the end of the hazard, not at removal, so opponents stop steering around a saw that
    // only shows its effect.
    NotifyAvoidable(false);
    onSawComplete.invoke();
    world().destroy(&sceneObject(), sawCompleteFXGOTime);
}

void Saw::onTriggerEnter(engine::Collider& other) {
    if (completed || !beingThrown || other.isTrigger) return;
    Entity* e = other.sceneObject().getComponent<Entity>();
    Entity* by = thrower.get();
    if (!e || e == by) return;
    LifeComponent* life = e->GetEntityComponent<LifeComponent>();
    if (!life) return;
    const bool wasInside = std::any_of(inside.begin(), inside.end(), [e](const auto& r) { return r.get() == e; });
    if (wasInside) return;  // the hit zone's rebuild, not a new entry
    // Recorded before the damage is dealt, so a contact reported again during TakeDamage finds the
    // fighter already listed.
    inside.emplace_back(e);
    life->TakeDamage(sawDamage, by, sawParams);
}

void Saw::onTriggerExit(engine::Collider& other) {
    if (rebuildingHitZone) return;
    const Entity* e = other.sceneObject().getComponent<Entity>();
    // Also drops entries whose fighter no longer exists. Removing the leaver is what lets a later
    // entry hurt again.
    std::erase_if(inside, [e](const auto& r) { return !r.get() || r.get() == e; });
}

void Saw::NotifyAvoidable(bool add) {
    const Entity* by = thrower.get();
    for (MovementComponent* movement : world().findObjectsOfType<MovementComponent>()) {
        Entity* e = movement->GetEntity();
        // Only opponents carry a HatAIComponent, so the player's movement is left alone. The
        // search covers those present at the moment of the call.
        if (!e || e == by || !e->sceneObject().getComponent<HatAIComponent>()) continue;
        auto* directional = movement->GetMovementMode<DirectionalMovementMode>(true);
        if (!directional) continue;
        directional->SetAvoidance(true);
        if (add)
            directional->AddAvoidanceTarget(&sceneObject());
        else
            directional->RemoveAvoidanceTarget(&sceneObject());
    }
}
