/*
 * Binds a component to its entity and funnels three engine callbacks into OnUpdate, letting
 * through only the one that matches updateMode.
 */
#include "GameFramework/EC/Core/EntityComponent.h"

#include "engine/core/World.h"

namespace GameFramework::EC {

void EntityComponent::Init(Entity* e) {
    // Must precede OnInit, because sibling lookups go through this reference and give nullptr
    // without it.
    entity = engine::Ref<Entity>(e);
    OnInit();
    isInitComplete = true;
    onComponentInitComplete.invoke();
}

Entity* EntityComponent::GetEntity() const { return entity.get(); }

void EntityComponent::tick(UpdateMode tickMode) {
    if (updateMode != tickMode || !isInitComplete || !entity) return;
    OnUpdate(world().time().deltaTime);
}

void EntityComponent::onFrame() { tick(UpdateMode::Normal); }
void EntityComponent::onPhysicsStep() { tick(UpdateMode::Fixed); }
void EntityComponent::onAfterFrame() { tick(UpdateMode::Late); }

}  // namespace GameFramework::EC
