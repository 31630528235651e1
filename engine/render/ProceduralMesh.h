#pragma once
// Procedural meshes with normals, all centred on the origin with Y up. Sizes in metres.
// Segment counts are clamped to sane minimums (3 around, 2 along) so bad data still gives a mesh.

#include "engine/render/MeshData.h"

namespace engine::render {

/// The shapes every renderer keeps uploaded once (Renderer::primitive), at the default sizes below.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Count };
const char* primitiveShapeName(PrimitiveShape shape);

namespace mesh {

/// Box with flat faces (24 vertices), side lengths `size`.
MeshData box(const glm::vec3& size = glm::vec3(1.0f));
/// UV sphere; `segments` around Y, `rings` from pole to pole.
MeshData sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// Capsule along Y; `height` is the whole length including both caps (>= 2 * radius).
MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
/// Cylinder along Y with flat caps.
MeshData cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// Cone along Y: base disc at -height/2, apex at +height/2.
MeshData cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// Plane in XZ facing +Y, `subdivisions` quads along each side.
MeshData plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);

MeshData primitive(PrimitiveShape shape);

}  // namespace mesh
}  // namespace engine::render
