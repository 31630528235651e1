#pragma once
// Result types and options for the world's ray, overlap and sweep queries.

#include "engine/physics/BodyId.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine::physics {

/// Whether trigger bodies can be hit by a query.
enum class QueryTriggers { Ignore, Collide };

/// Longest distance a query travels (metres); longer requests, including infinity, are clamped.
inline constexpr float kMaxQueryDistance = 10000.0f;

struct QueryHit {
    BodyId body;
    uint64_t userId = 0;
    glm::vec3 point{0.0f};   // metres, world space
    glm::vec3 normal{0.0f};  // unit, world space, facing back along the query
    /// Metres travelled along the direction before the hit; 0 for a sweep that starts overlapping
    /// the body (then point is the sweep's start and normal is minus the direction).
    float distance = 0.0f;
};

struct OverlapHit {
    BodyId body;
    uint64_t userId = 0;
};

}  // namespace engine::physics
