/*
 * Hides the wearer while the hat is held, drops mounds at the wearer's position, and on release
 * requests an attack whose hit damages the entities around the hat. spawnDirtMounds marks the time
 * under ground and isPerformingJump the wait for the hit; GetUsed does nothing while either is
 * set. Release clears the first and sets the second only if the attack was accepted, and OnAttack
 * clears the second. A subscription to the wearer's onDeath, made on equip and dropped on unequip,
 * lets OnDie end the time under ground.
 */
#include "Arena/DigHat.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/EC/Presentation/VisualComponent.h"

using GameFramework::EC::DamageParams;
using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;

void DigHat::OnHatCreate() {
    Hat::OnHatCreate();
    digParams = DamageParams{HatType::DigHat};
    overlapScratch.reserve(16);
    struckScratch.reserve(8);
}

void DigHat::GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                         bool previousPropWasBeingUsed) {
    Hat::GetEquipped(attachmentTo, propComponent, previousPropWasBeingUsed);
    if (!isEquipped) return;
    Entity* wearer = thisEntity.get();
    LifeComponent* life = wearer ? wearer->GetEntityComponent<LifeComponent>() : nullptr;
    // On a second equip with no unequip between, overwriting the id would leave the old listener
    // attached with no way to remove it.
    if (LifeComponent* old = wearerLife.get(); old && deathSubscription != 0) old->onDeath.removeListener(deathSubscription);
    deathSubscription = 0;
    wearerLife = life;
    if (!life) return;
    const engine::Ref<DigHat> self(this);
    deathSubscription = life->onDeath.addListener([self] {
        if (DigHat* hat = self.get()) hat->OnDie();
    });
}

void DigHat::GetUnequipped() {
    Hat::GetUnequipped();
    SetWearerVisible(true);
    // A dropped hat must not answer its former wearer's death.
    if (LifeComponent* life = wearerLife.get(); life && deathSubscription != 0) life->onDeath.removeListener(deathSubscription);
    deathSubscription = 0;
    spawnDirtMounds = false;
}

void DigHat::SetWearerVisible(bool visible) {
    if (Entity* wearer = thisEntity.get())
        if (auto* visual = wearer->GetEntityComponent<GameFramework::EC::VisualComponent>())
            visual->SetVisibility(visible, GameFramework::EC::HideMode::Components);
    // The hat's first child is switched even when there is no wearer or the wearer has no
    // VisualComponent.
    if (engine::Transform* shape = transform().child(0)) shape->sceneObject().setActive(visible);
}

void DigHat::SetRootMotion(bool on) {
    if (engine::anim::Animator* animator = thisEntityAnimator.get()) animator->setApplyRootMotion(on);
}

void DigHat::GetUsed(bool invokeUseEvent) {
    if (!isEquipped || spawnDirtMounds || isPerformingJump) return;
    Hat::GetUsed(invokeUseEvent);
    spawnDirtMounds = true;
    dirtMoundSpawnTimer = 0.0f;
    SetWearerVisible(false);
}

void DigHat::OnHatFrame(float dt) {
    Hat::OnHatFrame(dt);
    if (!spawnDirtMounds || !isEquipped) return;
    dirtMoundSpawnTimer += dt;
    // The timer restarts from zero and drops the excess, so one frame leaves at most one mound.
    // With 0.1 s frames and the default 0.25 s, the test first passes at 0.3 s, and mounds come
    // 0.3 s apart.
    if (dirtMoundSpawnTimer > dirtMoundSpawnTime) {
        if (Entity* wearer = thisEntity.get(); wearer && dirtMoundPrefab)
            world().instantiate(*dirtMoundPrefab, wearer->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        dirtMoundSpawnTimer = 0.0f;
    }
}

void DigHat::GetUnused() {
    if (!isEquipped) return;
    // Cleared before the base release, so a value left by an earlier release cannot pass for this
    // one's answer.
    attackRequestAccepted = false;
    Hat::GetUnused();  // a DiscreenOnUnUse hat requests its emerging attack here
    spawnDirtMounds = false;
    SetWearerVisible(true);
    // Only an accepted attack brings the emerging hit that ends the jump; waiting for one that
    // never comes would leave the hat unable to burrow again.
    isPerformingJump = attackRequestAccepted;
    // Root motion is on for the jump alone; a refused attack switches it off here, an accepted one
    // in OnAttack.
    SetRootMotion(isPerformingJump);
}

void DigHat::OnAttack(bool wasContinuous) {
    Hat::OnAttack(wasContinuous);
    DamageInRadius();
    if (smashFXPrefab) SpawnEffectAtWearer(*smashFXPrefab, kFXHeight, kFXSeconds);
    SetRootMotion(false);
    isPerformingJump = false;
}

void DigHat::DamageInRadius() {
    auto* physics = world().system<engine::PhysicsSystem>();
    // Without physics the strike hurts nobody, but OnAttack still plays the effect and ends the
    // jump.
    if (!physics) return;
    Entity* wearer = thisEntity.get();
    physics->overlapSphere(transform().position(), kDamageRadius, overlapScratch, hitLayers, engine::QueryTriggers::Ignore);
    struckScratch.clear();
    for (engine::Collider* collider : overlapScratch) {
        if (!collider || collider->isTrigger) continue;
        Entity* e = collider->sceneObject().getComponent<Entity>();
        if (!e || e == wearer) continue;
        LifeComponent* life = e->GetEntityComponent<LifeComponent>();
        // The search is by life component, so a fighter with two colliders in range is listed once
        // and takes 50 at the default damage, not 100.
        if (!life || std::find(struckScratch.begin(), struckScratch.end(), life) != struckScratch.end()) continue;
        struckScratch.push_back(life);
    }
    // Dealt after the query: a death may destroy colliders the list still names.
    for (LifeComponent* life : struckScratch) life->TakeDamage(digHatDamage, wearer, digParams);
}

void DigHat::OnDie() {
    spawnDirtMounds = false;
    SetWearerVisible(true);
}
