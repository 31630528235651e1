/*
 * Turns a view-projection matrix into six inward-facing planes and rejects a sphere once it lies
 * wholly behind one of them; boxes are tested through a sphere drawn around them in world space.
 */
#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major: m[column][row]).
    const auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (glm::vec4& p : planes_) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

bool Frustum::intersectsBounds(const Bounds& bounds, const glm::mat4& model) const {
    const glm::vec3 centre = glm::vec3(model * glm::vec4(bounds.centre(), 1.0f));
    // The largest axis scale keeps the sphere big enough under uneven scaling: a 2 x 2 x 2 box
    // scaled by (1, 2, 3) gets radius 1.73 * 3 = 5.2.
    const float stretch = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
    return intersectsSphere(centre, glm::length(bounds.size()) * 0.5f * stretch);
}

}  // namespace engine::render
