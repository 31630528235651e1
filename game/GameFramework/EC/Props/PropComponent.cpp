/*
 * Holds one prop for its wearer and forwards equip, use and unuse to it, raising the wearer's own
 * event after the prop has reacted. A swap goes through EquipProp, which releases the old prop
 * before attaching the new one and passes on whether the old one was in use. The wearer's death
 * arrives through a subscription to LifeComponent and releases the prop too.
 */
#include "GameFramework/EC/Props/PropComponent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Props/Prop.h"

namespace GameFramework::EC {

void PropComponent::onCreate() {
    // A null argument means the prop already set in equippedProp, so one assigned in advance is
    // attached at creation.
    if (equippedProp) EquipProp(nullptr, false);
}

void PropComponent::OnInit() {
    lifeComponent = GetEntityComponent<LifeComponent>();
    // A nonzero id means already subscribed, so a second initialisation does not add a second
    // handler. The handler holds a checked reference and does nothing once this component is gone.
    if (lifeComponent && dieSubscription == 0) {
        const engine::Ref<PropComponent> self(this);
        dieSubscription = lifeComponent->onDieDelegate.add([self](Entity*, engine::SceneObject*) {
            if (PropComponent* p = self.get()) p->OnDie();
        });
    }
}

void PropComponent::onDestroy() {
    if (LifeComponent* life = lifeComponent.get(); life && dieSubscription != 0) life->onDieDelegate.remove(dieSubscription);
    dieSubscription = 0;
}

void PropComponent::EquipProp(Prop* p, bool unequipPrevious) {
    if (p && p == equippedProp.get()) {
        // Already held. Unequipping it first would detach it (and, with destroyPropOnUnequip,
        // destroy the very prop about to be equipped); equip it only if it is not attached yet.
        if (p->IsEquipped()) return;
        unequipPrevious = false;
    }
    bool previousWasBeingUsed = false;
    if (unequipPrevious) {
        Prop* previous = equippedProp.get();
        // Read before UnequipProp, which empties the reference and may destroy the prop.
        previousWasBeingUsed = previous && previous->IsBeingUsed();
        UnequipProp();
    }
    if (p) equippedProp = p;
    Prop* prop = equippedProp.get();
    if (!prop) {
        engine::log::error("Tried to equip invalid Prop in EquipProp(Prop) in Entity.");
        return;
    }
    prop->GetEquipped(propEquipLocation.get(), this, previousWasBeingUsed);
    onEquipProp.invoke(prop);
    if (startUseAfterEquip) UseProp();
}

void PropComponent::UnequipProp() {
    if (Prop* prop = equippedProp.get()) {
        prop->GetUnequipped();
        // Listeners run before the destroy request and receive the prop already detached.
        onUnequipProp.invoke(prop);
        if (destroyPropOnUnequip) world().destroy(&prop->sceneObject());
    }
    equippedProp.reset();
}

void PropComponent::UseProp() {
    if (Prop* prop = equippedProp.get()) {
        prop->GetUsed(true);
        onUseProp.invoke(prop);
    }
}

void PropComponent::UnuseProp() {
    if (Prop* prop = equippedProp.get()) {
        prop->GetUnused();
        onUnuseProp.invoke(prop);
    }
}

void PropComponent::OnDie() {
    Prop* prop = equippedProp.get();
    // Taken before UnequipProp clears equippedProp, so the object can still be reached for the
    // death mode below.
    const engine::Ref<engine::SceneObject> propObject(prop ? &prop->sceneObject() : nullptr);
    UnequipProp();
    if (propEntityDeathMode != PropEntityDeathMode::DestroyOnDeath) return;
    engine::SceneObject* object = propObject.get();
    // With destroyPropOnUnequip the object's destruction was already requested, so it is not
    // requested twice.
    if (object && !object->isDestroyRequested()) world().destroy(object);
}

}  // namespace GameFramework::EC
