#pragma once
// What a step reports about pairs of bodies that touch (collisions) or overlap (triggers).

#include "engine/physics/BodyId.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine::physics {

enum class ContactPhase : uint8_t {
    Enter,  // touching this step, not the step before
    Stay,   // touching this step and the step before
    Exit,   // touching the step before, not this one (or one body was destroyed / disabled)
};

struct ContactPoint {
    glm::vec3 point{0.0f};   // metres, world space: midway between the two surfaces
    glm::vec3 normal{0.0f};  // unit, world space: points from body B toward body A
    float separation = 0.0f; // metres, < 0 when the surfaces overlap
    float impulse = 0.0f;    // N·s the solver applied at this point during the step
};

/// One pair in one step. A is the body with the lower slot index; the pair is reported once,
/// and the receiver dispatches it to both sides.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    /// At least one body is a trigger: no contact points, no response.
    bool isTrigger = false;
    BodyId bodyA;
    BodyId bodyB;
    uint64_t userIdA = 0;
    uint64_t userIdB = 0;
    /// Range in PhysicsWorld::contactPoints(); empty for triggers and Exit events.
    uint32_t firstPoint = 0;
    uint32_t pointCount = 0;
};

}  // namespace engine::physics
