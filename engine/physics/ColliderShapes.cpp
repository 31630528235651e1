// Shapes, bounds and triangles of the concrete collider components.

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/ColliderGeometry.h"

namespace engine {

namespace {

float maxOf(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

int axisIndex(physics::Axis axis) { return axis == physics::Axis::X ? 0 : axis == physics::Axis::Y ? 1 : 2; }

/// The larger of the scales of the two axes other than `axis`.
float crossScale(const glm::vec3& scale, physics::Axis axis) {
    // The modulo wraps to the other two axes: for Y, a is 1 and the scales read are those of Z (2)
    // and X (0).
    const int a = axisIndex(axis);
    return std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
}

Bounds sphereBounds(const glm::vec3& centre, float radius) {
    return Bounds{centre - glm::vec3(radius), centre + glm::vec3(radius)};
}

}  // namespace

// ---- Box ---------------------------------------------------------------------------------------

physics::ShapeDef BoxCollider::shapeDef(const glm::vec3& scale) const {
    // The shape takes half extents, and abs() keeps them non-negative for a negative size. Size
    // (2, 4, 6) at scale (1, 2, 1) gives (1, 4, 3).
    return physics::ShapeDef::box(glm::abs(size) * 0.5f * scale, centre * scale);
}

void BoxCollider::localBox(glm::vec3& min, glm::vec3& max) const {
    min = centre - glm::abs(size) * 0.5f;
    max = centre + glm::abs(size) * 0.5f;
}

void BoxCollider::appendWorldTriangles(std::vector<glm::vec3>& out, std::vector<uint32_t>& indices) const {
    glm::vec3 lo, hi;
    localBox(lo, hi);
    // Uses the object's full matrix, so the triangles keep its rotation, where the base version
    // would emit the world-aligned bounding box.
    physics::detail::appendBoxTriangles(transform().localToWorldMatrix() * physics::detail::boxMatrix(lo, hi), out,
                                        indices);
}

// ---- Sphere ------------------------------------------------------------------------------------

physics::ShapeDef SphereCollider::shapeDef(const glm::vec3& scale) const {
    // A sphere cannot stretch per axis, so the largest scale wins: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5. The centre still scales per axis.
    return physics::ShapeDef::sphere(radius * maxOf(scale), centre * scale);
}

void SphereCollider::localBox(glm::vec3& min, glm::vec3& max) const {
    min = centre - glm::vec3(radius);
    max = centre + glm::vec3(radius);
}

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    // Built straight from the world radius, because boxing the eight corners of a rotated local
    // box would give a looser result. The scale is made absolute so that a mirrored object does
    // not get a negative radius.
    return sphereBounds(t.transformPoint(centre), radius * maxOf(glm::abs(t.lossyScale())));
}

// ---- Capsule -----------------------------------------------------------------------------------

physics::ShapeDef CapsuleCollider::shapeDef(const glm::vec3& scale) const {
    const float r = radius * crossScale(scale, direction);
    // The scaled radius must be known first, as the height may not fall below two radii. Radius
    // 0.5 and height 2 along Y at scale (2, 1, 1) give r = 1 and h = 2, which is just a sphere.
    const float h = std::max(height * scale[axisIndex(direction)], 2.0f * r);
    return physics::ShapeDef::capsule(r, h, direction, centre * scale);
}

float CapsuleCollider::worldRadius() const {
    // Applies the same rule as shapeDef(), with the absolute scale that shapeDef() expects from
    // its caller, so both agree on the radius.
    return radius * crossScale(glm::abs(transform().lossyScale()), direction);
}

void CapsuleCollider::capCentres(glm::vec3& point0, glm::vec3& point1) const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const float r = worldRadius();
    // Distance from the middle to each cap centre. Radius 0.5 and height 2 at unit scale give 1 -
    // 0.5 = 0.5; when the height is clamped to two radii this is 0 and both points coincide.
    const float half = std::max(height * scale[axisIndex(direction)], 2.0f * r) * 0.5f - r;
    glm::vec3 axis(0.0f);
    axis[axisIndex(direction)] = 1.0f;
    const glm::vec3 c = t.transformPoint(centre);
    // Only the rotation is applied to the axis, because the length already includes the scale; the
    // full matrix would scale it twice.
    const glm::vec3 along = t.rotation() * axis * half;
    point0 = c - along;
    point1 = c + along;
}

void CapsuleCollider::localBox(glm::vec3& min, glm::vec3& max) const {
    glm::vec3 half(radius);
    // The long axis reaches at least one radius, the unscaled form of the clamp in shapeDef().
    half[axisIndex(direction)] = std::max(height * 0.5f, radius);
    min = centre - half;
    max = centre + half;
}

Bounds CapsuleCollider::bounds() const {
    glm::vec3 p0, p1;
    capCentres(p0, p1);
    const float r = worldRadius();
    // The box around the two cap spheres encloses the whole capsule at any rotation. The
    // per-component min and max are needed because either point can be the lower one on a given
    // axis.
    return Bounds{glm::min(p0, p1) - glm::vec3(r), glm::max(p0, p1) + glm::vec3(r)};
}

// ---- Mesh --------------------------------------------------------------------------------------

std::shared_ptr<const physics::TriangleMesh> MeshCollider::localMesh() const {
    // Builds a new mesh on every call, without centre or scale; the callers below add those
    // themselves. Each call therefore costs allocations and sees the current field values.
    auto mesh = std::make_shared<physics::TriangleMesh>();
    switch (shape) {
    case MeshShape::Plane: {
        // The plane lies at y = 0 and ignores size.y.
        const float x = std::abs(size.x) * 0.5f, z = std::abs(size.z) * 0.5f;
        mesh->vertices = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
        mesh->indices = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from above: faces +Y
        break;
    }
    case MeshShape::Box: {
        std::vector<glm::vec3> v;
        std::vector<uint32_t> i;
        physics::detail::appendBoxTriangles(physics::detail::boxMatrix(-glm::abs(size) * 0.5f, glm::abs(size) * 0.5f),
                                            v, i);
        mesh->vertices = std::move(v);
        mesh->indices = std::move(i);
        break;
    }
    case MeshShape::Custom: {
        // All vertices are copied, even unreferenced ones, so the indices need no remapping.
        // localBox() consequently counts unreferenced vertices too.
        mesh->vertices = vertices;
        // Rounds down to complete triangles: 10 indices give 9, and the last one is reported and
        // ignored.
        const size_t whole = indices.size() - indices.size() % 3;
        if (whole != indices.size())
            log::error("MeshCollider on " + sceneObject().name() + ": " + std::to_string(indices.size()) +
                       " indices is not a whole number of triangles; the last " +
                       std::to_string(indices.size() - whole) + " are ignored");
        mesh->indices.reserve(whole);
        int dropped = 0;
        for (size_t t = 0; t < whole; t += 3) {
            bool ok = true;
            for (size_t k = 0; k < 3; ++k) {
                const int index = indices[t + k];
                ok = ok && index >= 0 && static_cast<size_t>(index) < vertices.size();
            }
            // One bad index drops the whole triangle, which keeps the remaining indices in groups
            // of three. With 4 vertices, {0, 1, 2, 0, 2, 4} keeps only the first triangle.
            if (!ok) {
                ++dropped;
                continue;
            }
            for (size_t k = 0; k < 3; ++k) mesh->indices.push_back(static_cast<uint32_t>(indices[t + k]));
        }
        if (dropped > 0)
            log::error("MeshCollider on " + sceneObject().name() + ": " + std::to_string(dropped) +
                       " triangles index past the " + std::to_string(vertices.size()) + " vertices and are ignored");
        break;
    }
    }
    return mesh;
}

physics::ShapeDef MeshCollider::shapeDef(const glm::vec3& scale) const {
    auto local = localMesh();
    auto scaled = std::make_shared<physics::TriangleMesh>(*local);
    // The centre is added before scaling so that the offset scales with the object, as in the
    // other shapes: v (1, 0, 0) with centre (0, 1, 0) at scale (2, 3, 2) becomes (2, 3, 0). The
    // work is done on a copy because localMesh() returns a const mesh.
    for (glm::vec3& v : scaled->vertices) v = (v + centre) * scale;
    return physics::ShapeDef::triangleMesh(std::move(scaled));
}

void MeshCollider::localBox(glm::vec3& min, glm::vec3& max) const {
    auto mesh = localMesh();
    // Without vertices the loop below would leave infinite, inverted bounds, so an empty mesh
    // becomes a zero-size box at the centre.
    if (mesh->vertices.empty()) {
        min = max = centre;
        return;
    }
    min = glm::vec3(INFINITY);
    max = glm::vec3(-INFINITY);
    for (const glm::vec3& v : mesh->vertices) {
        min = glm::min(min, v + centre);
        max = glm::max(max, v + centre);
    }
}

void MeshCollider::appendWorldTriangles(std::vector<glm::vec3>& out, std::vector<uint32_t>& indicesOut) const {
    auto mesh = localMesh();
    const Transform& t = transform();
    // Must be read before the vertices are appended: with 100 vertices already in the buffer,
    // local index 2 is written as 102.
    const uint32_t base = static_cast<uint32_t>(out.size());
    for (const glm::vec3& v : mesh->vertices) out.push_back(t.transformPoint(v + centre));
    for (uint32_t i : mesh->indices) indicesOut.push_back(base + i);
}

}  // namespace engine
