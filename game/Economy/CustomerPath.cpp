/*
 * Plans a walk as a list of corners with the distance to each, and turns a fraction of the length
 * into a point and a heading. PointAt relies on the distances matching the corners, so a change to
 * the corners has to be followed by Measure.
 */
#include "Economy/CustomerPath.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

void CustomerPath::Straight(const glm::vec3& from, const glm::vec3& to) {
    corners.clear();
    corners.push_back(from);
    corners.push_back(to);
}

void CustomerPath::Plan(engine::World& world, const glm::vec3& from, const glm::vec3& to) {
    // The straight line is the fallback that stands unless a complete mesh path with corners in
    // between replaces it.
    Straight(from, to);
    auto* navigation = world.system<engine::NavigationSystem>();
    if (navigation) {
        navigation->ensureBaked();
        engine::NavPath path;
        navigation->mesh().findPath(from, to, engine::navAreas().mask("Walkable"), path);
        if (path.status == engine::NavPathStatus::Complete && path.corners.size() > 2) {
            // The mesh's own first and last corners are its points nearest the ends; the walk
            // starts and stops at the ends themselves.
            corners.assign(path.corners.begin(), path.corners.end());
            corners.front() = from;
            corners.back() = to;
        }
    }
    Measure();
    // Heights follow the walk linearly from start to end (the mesh surface's height is not the
    // customer's).
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        // The distances used here come from the first measurement: on a 12 metre path rising from
        // 0 to 2, a corner 3 metres along gets height 0.5.
        const float t = length > 0.0f ? cumulative[i] / length : 0.0f;
        corners[i].y = from.y + (to.y - from.y) * t;
    }
    // New heights change the segment lengths; a two-corner path had none changed.
    if (corners.size() > 2) Measure();
}

void CustomerPath::Measure() {
    cumulative.assign(corners.size(), 0.0f);
    for (size_t i = 1; i < corners.size(); ++i)
        cumulative[i] = cumulative[i - 1] + glm::length(corners[i] - corners[i - 1]);
    length = cumulative.empty() ? 0.0f : cumulative.back();
}

glm::vec3 CustomerPath::PointAt(float fraction, glm::vec3& heading) const {
    heading = glm::vec3(0.0f);
    if (corners.empty()) return glm::vec3(0.0f);
    if (corners.size() == 1 || length <= 0.0f) return corners.back();
    const float along = std::clamp(fraction, 0.0f, 1.0f) * length;
    // Segment n runs from corner n - 1 to corner n. With distances 0, 4 and 10, a fraction of 0.7
    // lies 7 metres along, in segment 2 at t = 0.5.
    size_t segment = 1;
    while (segment + 1 < corners.size() && cumulative[segment] < along) ++segment;
    const glm::vec3& a = corners[segment - 1];
    const glm::vec3& b = corners[segment];
    const float span = cumulative[segment] - cumulative[segment - 1];
    // Coinciding corners have no span, and dividing by it would spoil the position.
    const float t = span > 0.0f ? (along - cumulative[segment - 1]) / span : 1.0f;
    const glm::vec3 flat = Flat(b - a);
    if (glm::length(flat) > 1e-5f) heading = glm::normalize(flat);
    return a + (b - a) * t;
}
