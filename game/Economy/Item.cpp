/*
 * Moves a loose item onto the stack of a player who touches it, provided the stack has space and
 * accepts the item.
 */
#include "Economy/Item.h"

#include "Economy/Stack.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void Item::Consume() {
    consumed = true;
    world().destroy(&sceneObject());
}

void Item::onTriggerEnter(engine::Collider& other) {
    if (consumed || other.isTrigger) return;
    engine::SceneObject& player = other.sceneObject();
    if (!player.compareTag("Player")) return;
    Stack* stack = player.getComponent<Stack>();
    if (!stack || !stack->HasSpace() || !stack->CanPush(itemDesc.get())) return;
    // Consumed only after a successful push, so a refused item stays in the world.
    if (stack->Push(itemDesc)) Consume();
}
