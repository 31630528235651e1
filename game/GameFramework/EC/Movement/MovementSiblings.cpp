/*
 * Connects movement to the animation and life components on the same object. A component
 * implementing the hooks interface takes precedence over the framework's own one. The animation
 * link is resolved once in Find and then kept, while the life link is looked up at each call.
 */
#include "GameFramework/EC/Movement/MovementSiblings.h"

#include "engine/core/SceneObject.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Core/EntityComponent.h"
#include "GameFramework/EC/Movement/IMovementAnimationHooks.h"
#include "GameFramework/EC/Movement/IMovementLifeHooks.h"
#include "GameFramework/EC/Life/LifeComponent.h"

namespace GameFramework::EC {

namespace {
template <class Hooks>
Hooks* FindHooks(const engine::SceneObject& object) {
    // The first match in component order wins; components already marked for destruction are
    // passed over.
    for (const auto& c : object.components())
        if (auto* h = dynamic_cast<Hooks*>(c.get()); h && !c->isDestroyRequested()) return h;
    return nullptr;
}
}  // namespace

void MovementAnimationLink::Find(const EntityComponent& owner) {
    hooks.reset();
    animation.reset();
    if (auto* h = FindHooks<IMovementAnimationHooks>(owner.sceneObject())) {
        // The hooks interface is cast across to Component because that is the type the reference
        // holds. Returning here leaves `animation` empty, so if the hooks component later goes
        // away, the calls do nothing until Find runs again.
        hooks = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(h));
        return;
    }
    // By the object, not the entity: at creation the entity may not have gathered its components.
    animation = engine::Ref<engine::Component>(owner.sceneObject().getComponentExact<AnimationComponent>());
}

bool MovementAnimationLink::Exists() const { return static_cast<bool>(hooks) || static_cast<bool>(animation); }

void MovementAnimationLink::SetMovingState(bool moving) const {
    // A dynamic_cast of null gives null, so an empty reference simply falls through to the next
    // branch.
    if (auto* h = dynamic_cast<IMovementAnimationHooks*>(hooks.get()))
        h->SetMovingState(moving);
    else if (auto* a = dynamic_cast<AnimationComponent*>(animation.get()))
        a->Transition(moving ? AnimState::Moving : AnimState::Idling);
}

void MovementAnimationLink::SetFalling(bool falling) const {
    if (auto* h = dynamic_cast<IMovementAnimationHooks*>(hooks.get()))
        h->SetFalling(falling);
    else if (auto* a = dynamic_cast<AnimationComponent*>(animation.get()))
        a->TransitionVariableBool("Falling", falling);
}

bool MovementLifeLink::DieFallenOut(const EntityComponent& owner) {
    if (auto* h = FindHooks<IMovementLifeHooks>(owner.sceneObject())) {
        h->DieFallenOut();
        return true;
    }
    LifeComponent* life = owner.GetEntityComponent<LifeComponent>();
    if (!life) return false;
    // A fallen entity stays where it fell, neither hidden nor destroyed.
    life->SetObjectToHideOnDestroy(nullptr);
    // Both settings are made before Die so that they already hold when the death is handled.
    life->SetDestroyOnDeath(false);
    life->Die(nullptr);
    return true;
}

}  // namespace GameFramework::EC
