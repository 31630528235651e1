#pragma once
// How PhysicsWorld::addForce / addTorque interpret their vector.

namespace engine::physics {

enum class ForceMode {
    /// Newtons (or N·m for torque). Accumulated and applied over the next step: Δv = F/m·dt.
    Force,
    /// m/s² (rad/s²). Like Force, but mass (inertia) is ignored: Δv = a·dt over the next step.
    Acceleration,
    /// N·s (N·m·s). Changes the velocity at once: Δv = J/m.
    Impulse,
    /// m/s (rad/s). Changes the velocity at once, whatever the mass: Δv = v.
    VelocityChange,
};

}  // namespace engine::physics
