/*
 * Gives colliders their shared behaviour: world bounds computed from a subclass's local box, a
 * fallback triangle surface, and registration with the physics system. Enabling stores the system
 * pointer and adds the collider; disabling removes it and clears the pointer, so refresh() has an
 * effect only in between. The free functions at the end turn a min/max pair into a matrix and a
 * matrix into box triangles.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/ColliderGeometry.h"

namespace engine {

bool Bounds::contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

float Bounds::distanceTo(const glm::vec3& p) const {
    // A point inside clamps to itself and gives 0. For a box from 0 to 1 on each axis, (4, 5, 0.5)
    // clamps to (1, 1, 0.5), a distance of 5.
    const glm::vec3 nearest = glm::clamp(p, min, max);
    return glm::length(p - nearest);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (system_) system_->flush();
    return attached_;
}

Bounds Collider::bounds() const {
    glm::vec3 lo, hi;
    localBox(lo, hi);
    const glm::mat4 m = transform().localToWorldMatrix();
    // Starts inverted so that the first corner sets both ends. All eight corners are tested
    // because a rotation can make any of them the extreme one.
    Bounds b{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

void Collider::setTrigger(bool trigger) {
    // An unchanged flag returns early, since a rebuild would end the current contacts.
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    refresh();
}

void Collider::refresh() {
    if (system_) system_->refreshCollider(*this);
}

void Collider::appendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) const {
    const Bounds b = bounds();
    physics::detail::appendBoxTriangles(physics::detail::boxMatrix(b.min, b.max), vertices, indices);
}

void Collider::onEnable() {
    system_ = &world().getOrAddSystem<PhysicsSystem>();
    system_->addCollider(*this);
}

void Collider::onDisable() {
    // The removal goes through the pointer, so it must come before the reset.
    if (system_) system_->removeCollider(*this);
    system_ = nullptr;
}

namespace physics::detail {

glm::mat4 boxMatrix(const glm::vec3& min, const glm::vec3& max) {
    // Maps the unit cube centred on the origin onto the box: min 0 and max (2, 4, 6) give scale
    // (2, 4, 6) and translation (1, 2, 3), so corner +0.5 lands on max.
    return glm::scale(glm::translate(glm::mat4(1.0f), (min + max) * 0.5f), max - min);
}

void appendBoxTriangles(const glm::mat4& transform, std::vector<glm::vec3>& vertices,
                        std::vector<uint32_t>& indices) {
    // Corner i of the unit cube: bit 0 = +x, bit 1 = +y, bit 2 = +z. Each face lists its four
    // corners around its edge; the winding is fixed below against the outward direction.
    static constexpr std::array<std::array<uint32_t, 4>, 6> kFaces{{
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
    }};
    // Taken before the corners are pushed, so the indices stay right when the buffers already hold
    // other geometry.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners[i] = glm::vec3(transform * glm::vec4(c, 1.0f));
        vertices.push_back(corners[i]);
    }
    const glm::vec3 centre = glm::vec3(transform * glm::vec4(0, 0, 0, 1));
    for (const auto& f : kFaces) {
        const glm::vec3 faceCentre = (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) * 0.25f;
        const glm::vec3 normal = glm::cross(corners[f[1]] - corners[f[0]], corners[f[2]] - corners[f[0]]);
        // A mirroring transform (negative scale) turns the table's winding inward; swapping the
        // second and fourth corners reverses both triangles. A box flattened to zero thickness
        // gives 0 here and keeps the table order.
        const bool outward = glm::dot(normal, faceCentre - centre) >= 0.0f;
        const uint32_t a = base + f[0], b = base + (outward ? f[1] : f[3]), c = base + f[2],
                       d = base + (outward ? f[3] : f[1]);
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
}

}  // namespace physics::detail

}  // namespace engine
