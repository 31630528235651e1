#pragma once
// A player controller that carries items on a stack: every frame `isCarrying` follows whether the
// stack holds anything, and the animation component's bool "Carrying" with it.

#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/PlayerController.h"

namespace GameFramework {

class ICarryStack;

class IdleArcadeController : public PlayerController {
public:
    engine::Ref<EC::AnimationComponent> animationComponent;  ///< found on creation from the entity
    engine::Ref<EC::FightingComponent1> fightingComponent;   ///< found on creation from the entity
    /// The object carrying the stack (its component implementing ICarryStack); editor-set.
    engine::Ref<engine::SceneObject> stack;
    bool isCarrying = false;

    void onCreate() override;
    void onFrame() override;

    bool IsCarrying() const { return isCarrying; }
    void SetIsCarrying(bool value) { isCarrying = value; }

    /// The first component of `stack` implementing ICarryStack, or null.
    ICarryStack* Stack() const;
};

}  // namespace GameFramework
