#pragma once
// Everything needed to create a body, with defaults for a one-kilogram dynamic box.

#include "engine/physics/BodyPose.h"
#include "engine/physics/ShapeDef.h"

#include <cstdint>
#include <vector>

namespace engine::physics {

enum class BodyMotion {
    /// Never moves by simulation; infinite mass. Pose can still be set (teleport).
    Static,
    /// Moved by forces, gravity and contacts.
    Dynamic,
    /// Moved only by the caller (movePosition / moveRotation); pushes dynamic bodies as if of
    /// infinite mass, and takes no contact response itself.
    Kinematic,
};

/// Per-axis lock, in world axes: a locked axis takes no linear (or angular) motion.
struct AxisLock {
    bool x = false;
    bool y = false;
    bool z = false;
    bool operator==(const AxisLock&) const = default;
};

struct BodyDef {
    /// Colliders, each with its offset from the body origin. Several make a compound body.
    /// An empty list gives a body that moves but touches nothing.
    std::vector<ShapeDef> shapes;
    BodyMotion motion = BodyMotion::Dynamic;
    float mass = 1.0f;  // kg, > 0; only dynamic bodies use it
    /// No contact response: the body passes through others but still reports overlaps.
    bool isTrigger = false;
    bool useGravity = true;
    float linearDrag = 0.0f;   // 1/s, >= 0: each step v ← v / (1 + linearDrag·dt)
    float angularDrag = 0.05f; // 1/s, >= 0: the same rule for angular velocity
    float friction = 0.5f;     // Coulomb coefficient, >= 0
    float restitution = 0.0f;  // 0 (no bounce) .. 1
    /// Swept collision against fast motion (projectiles): stops a small fast body tunnelling
    /// through thin colliders, at some cost per step.
    bool continuousCollision = false;
    int layer = 0;             // 0..31
    AxisLock freezePosition;
    AxisLock freezeRotation;
    BodyPose pose;             // initial pose
    glm::vec3 linearVelocity{0.0f};   // m/s, initial
    glm::vec3 angularVelocity{0.0f};  // rad/s, initial
    /// Opaque to physics; reported back with every event and query hit (the owner's handle).
    uint64_t userId = 0;
    /// A disabled body exists (its handle is live) but is not in the simulation or queries.
    bool enabled = true;
};

}  // namespace engine::physics
