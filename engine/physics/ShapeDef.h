#pragma once
// One collider of a body: its kind, size and place relative to the body origin.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

/// Triangle soup for static or kinematic mesh colliders. Shared so several bodies can use one
/// mesh; the world keeps it alive as long as a body built from it exists.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;  // metres, in the collider's local space
    std::vector<uint32_t> indices;    // three per triangle, each < vertices.size()
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };
enum class Axis { X, Y, Z };

struct ShapeDef {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 halfExtents{0.5f};  // Box: metres, each > 0
    float radius = 0.5f;          // Sphere, Capsule: metres, > 0
    float height = 2.0f;          // Capsule: metres, end to end including both caps (>= 2·radius)
    Axis axis = Axis::Y;          // Capsule: the local axis the capsule runs along
    std::shared_ptr<const TriangleMesh> mesh;  // Mesh: never on a dynamic body
    glm::vec3 centre{0.0f};                    // metres, offset from the body origin
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // relative to the body

    static ShapeDef box(glm::vec3 halfExtents, glm::vec3 centre = glm::vec3(0.0f));
    static ShapeDef sphere(float radius, glm::vec3 centre = glm::vec3(0.0f));
    static ShapeDef capsule(float radius, float height, Axis axis = Axis::Y,
                            glm::vec3 centre = glm::vec3(0.0f));
    static ShapeDef triangleMesh(std::shared_ptr<const TriangleMesh> mesh);
};

}  // namespace engine::physics
