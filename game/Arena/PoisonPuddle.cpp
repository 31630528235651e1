/*
 * Poisons whatever fighter enters the puddle and removes the puddle once its time is up. Contacts
 * and ageing share the destroyed flag, so no one is poisoned after the end. The owner given to
 * SetOwner decides both the colour shown and who is exempt.
 */
#include "Arena/PoisonPuddle.h"

#include "Arena/HatAIComponent.h"
#include "Arena/HatType.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"

using GameFramework::EC::Entity;

void PoisonPuddle::onCreate() { poisonParams = GameFramework::EC::DamageParams{HatType::PoisonBottleHat}; }

void PoisonPuddle::SetOwner(Entity* value) {
    owner = value;
    const bool opponents = value && value->sceneObject().getComponent<HatAIComponent>();
    if (engine::SceneObject* red = redPuddleFXGO.get()) red->setActive(opponents);
    if (engine::SceneObject* green = greenPuddleFXGO.get()) green->setActive(!opponents);
}

void PoisonPuddle::onFrame() {
    if (destroyed) return;
    // The age is tested before it grows: with puddleTime 5, the frame that brings the timer to 5
    // still returns, and the next one ends the puddle.
    if (timer < puddleTime) {
        timer += world().time().deltaTime;
        return;
    }
    destroyed = true;
    world().destroy(&sceneObject());
}

void PoisonPuddle::onTriggerEnter(engine::Collider& other) {
    if (destroyed || other.isTrigger) return;
    Entity* victim = other.sceneObject().getComponent<Entity>();
    // Without an owner no fighter is exempt, since a found victim never equals null.
    if (!victim || victim == owner.get()) return;
    auto* life = victim->GetEntityComponent<GameFramework::EC::LifeComponent>();
    if (!life) return;
    life->TakeOvertimeDamage(kPoisonSlot, damagePerSecond, overtimeDamageTime, owner.get(), false, poisonParams);
    onDamage.invoke();
}
