#pragma once
// A triangle-mesh collider for static level geometry (floors, ramps, walls). It is never a shape
// of a dynamic body: under a non-kinematic Rigidbody it is left out of the body, with an error.
//
// Its mesh comes from data in one of two forms:
//   { "type": "MeshCollider", "shape": "Plane", "size": [10, 0, 10] }   (procedural)
//   { "type": "MeshCollider", "vertices": [[0,0,0], [0,0,1], [1,0,0]], "indices": [0, 1, 2] }
// Procedural shapes: "Plane" (size.x by size.z on the local XZ plane, facing up) and "Box"
// (size on each axis). Triangles are wound counter-clockwise seen from their front.

#include <memory>
#include <string>

#include "engine/physics/Collider.h"

namespace engine {

enum class MeshShape { Custom, Plane, Box };

class MeshCollider : public Collider {
public:
    MeshShape shape = MeshShape::Custom;
    glm::vec3 size{1.0f};                 // metres, for procedural shapes
    std::vector<glm::vec3> vertices;      // metres, local frame, for Custom
    std::vector<int> indices;             // three per triangle, each < vertices.size()

    /// The local-frame mesh (before scale and centre) of the current fields; built on demand.
    std::shared_ptr<const physics::TriangleMesh> localMesh() const;

    physics::ShapeDef shapeDef(const glm::vec3& scale) const override;
    void appendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) const override;

protected:
    void localBox(glm::vec3& min, glm::vec3& max) const override;
};

}  // namespace engine
