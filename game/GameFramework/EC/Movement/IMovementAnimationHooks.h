#pragma once
// The two things movement asks of an entity's animation: the idle / moving state and the
// "Falling" flag. A component on the entity's object that implements this is used in place of
// the animation component (tests use it as a double).

namespace GameFramework::EC {

class IMovementAnimationHooks {
public:
    virtual ~IMovementAnimationHooks() = default;
    /// The animator's moving state when `moving`, else its idle state.
    virtual void SetMovingState(bool moving) = 0;
    /// The animator bool "Falling".
    virtual void SetFalling(bool falling) = 0;
};

}  // namespace GameFramework::EC
