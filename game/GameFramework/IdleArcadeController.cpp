/*
 * Keeps a player's carrying flag and its animation in step with a stack object. Both hooks run the
 * PlayerController part first, and onFrame looks the stack up afresh through Stack().
 */
#include "GameFramework/IdleArcadeController.h"

#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/FundsDisplay.h"
#include "engine/core/SceneObject.h"

namespace GameFramework {

void IdleArcadeController::onCreate() {
    PlayerController::onCreate();
    // The entity's components live on the entity's object; looked up there directly, since the
    // entity may gather its own list after this hook.
    if (EC::Entity* e = entity.get()) {
        // Only empty references are filled, so one that is already set is kept.
        if (!animationComponent.get()) animationComponent = e->sceneObject().getComponent<EC::AnimationComponent>();
        if (!fightingComponent.get()) fightingComponent = e->sceneObject().getComponent<EC::FightingComponent1>();
    }
}

ICarryStack* IdleArcadeController::Stack() const {
    engine::SceneObject* object = stack.get();
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (auto* s = dynamic_cast<ICarryStack*>(c.get()); s && !c->isDestroyRequested()) return s;
    return nullptr;
}

void IdleArcadeController::onFrame() {
    PlayerController::onFrame();
    ICarryStack* carried = Stack();
    // Without a stack the flag keeps its last value, so one given through SetIsCarrying stands;
    // with a stack it is overwritten on the next frame.
    if (!carried) return;
    isCarrying = !carried->IsStackEmpty();
    if (EC::AnimationComponent* anim = animationComponent.get()) anim->TransitionVariableBool("Carrying", isCarrying);
}

}  // namespace GameFramework
