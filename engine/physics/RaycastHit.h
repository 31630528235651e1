#pragma once
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// One hit of a PhysicsSystem ray cast or sweep. The pointers are valid for the frame of the
/// query; hold Refs beyond it.
struct RaycastHit {
    Collider* collider = nullptr;      // the collider hit (for a compound: the shape nearest the point)
    SceneObject* sceneObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the collider's body, nullptr when static
    glm::vec3 point{0.0f};   // metres, world space
    glm::vec3 normal{0.0f};  // unit, world space, facing back along the query
    /// Metres along the direction before the hit; 0 for a sweep that starts overlapping.
    float distance = 0.0f;
};

}  // namespace engine
