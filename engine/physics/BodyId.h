#pragma once
// A value handle to a body in one PhysicsWorld.

#include <cstdint>

namespace engine::physics {

/// Names a body by slot index and the slot's generation at creation. Destroying the body bumps
/// the slot's generation, so every copy of the old handle goes stale at once: the world answers
/// a stale handle with a no-op or a neutral value (zero vector, identity pose, false), never UB.
/// Generation 0 is never issued, so a default-constructed handle is the null handle.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool isNull() const { return generation == 0; }
    bool operator==(const BodyId&) const = default;
};

}  // namespace engine::physics
