#pragma once
// What a collision hook (onCollisionEnter/Stay/Exit) receives: the other side of the contact.

#include <span>

#include <glm/vec3.hpp>

#include "engine/physics/ContactEvent.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// Valid only during the hook call: copy what you need, hold Refs across frames.
struct Collision {
    /// The other body's collider (its first shape when it is a compound).
    Collider* collider = nullptr;
    /// The other body's Rigidbody, nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The object that owns the other body: the Rigidbody's object, or the static collider's.
    SceneObject* sceneObject = nullptr;
    /// Velocity of the other body relative to the receiver before the step that found the
    /// contact (other's minus receiver's), m/s: its length is the impact speed on Enter.
    glm::vec3 relativeVelocity{0.0f};
    /// Total impulse the solver applied over the contact points in the step, N·s, along the
    /// normals (pushing the receiver).
    glm::vec3 impulse{0.0f};
    /// Contact points of the step, world space; each normal points from the other body toward
    /// the receiver. Empty for Exit.
    std::span<const physics::ContactPoint> contacts;
};

}  // namespace engine
