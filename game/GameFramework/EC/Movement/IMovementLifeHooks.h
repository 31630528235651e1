#pragma once
// What movement asks of an entity's life when it falls out of the arena. A component on the
// entity's object that implements this is used in place of the life component (tests use it
// as a double).

namespace GameFramework::EC {

class IMovementLifeHooks {
public:
    virtual ~IMovementLifeHooks() = default;
    /// Kills the entity with no causer, so that it is neither hidden nor destroyed on death.
    virtual void DieFallenOut() = 0;
};

}  // namespace GameFramework::EC
