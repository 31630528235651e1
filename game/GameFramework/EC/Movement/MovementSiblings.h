#pragma once
// The animation and life siblings of a MovementComponent, held weakly and reached only through
// the few operations movement needs. Each resolves, in order, to a component on the entity's
// object implementing the matching hooks interface, else to the framework's own sibling
// component; with neither, the calls do nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace GameFramework::EC {

class EntityComponent;

class MovementAnimationLink {
public:
    /// Looks the sibling up on `owner`'s object; called at the owner's creation.
    void Find(const EntityComponent& owner);
    bool Exists() const;
    void SetMovingState(bool moving) const;
    void SetFalling(bool falling) const;

private:
    engine::Ref<engine::Component> hooks;      // implements IMovementAnimationHooks
    engine::Ref<engine::Component> animation;  // the framework's animation component
};

class MovementLifeLink {
public:
    /// Kills the entity found on `owner`'s object with no causer, neither hidden nor destroyed.
    /// Returns false when the entity has no life to end.
    static bool DieFallenOut(const EntityComponent& owner);
};

}  // namespace GameFramework::EC
