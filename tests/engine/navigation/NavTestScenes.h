#pragma once
// Small baked scenes shared by the navigation tests.

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cmath>
#include <cstdint>

namespace engine::test {

/// A horizontal rectangle at height `y`, wound counter-clockwise seen from above.
inline bool addFloor(NavMeshBuilder& builder, float minX, float maxX, float minZ, float maxZ, float y = 0.0f,
                     int area = NavAreas::kWalkable) {
    const std::array<glm::vec3, 4> v{glm::vec3(minX, y, minZ), glm::vec3(minX, y, maxZ), glm::vec3(maxX, y, maxZ),
                                     glm::vec3(maxX, y, minZ)};
    static constexpr std::uint32_t kIndices[] = {0, 1, 2, 0, 2, 3};
    return builder.addMesh(v, kIndices, area);
}

/// An axis-aligned box obstacle standing on y = 0.
inline bool addBoxObstacle(NavMeshBuilder& builder, glm::vec3 centre, glm::vec3 halfExtents) {
    const glm::mat4 transform = glm::scale(glm::translate(glm::mat4(1.0f), centre), halfExtents * 2.0f);
    return builder.addBox(transform, NavAreas::kNotWalkable, false);
}

/// The 10 x 10 m floor centred on the origin.
inline constexpr float kFloorHalf = 5.0f;
/// The box in the middle of the arena: 2 x 1 x 2 m, taller than the agent can climb.
inline constexpr glm::vec3 kBoxCentre{0.0f, 0.5f, 0.0f};
inline constexpr glm::vec3 kBoxHalf{1.0f, 0.5f, 1.0f};

inline NavMesh bakeOpenFloor(const NavBuildSettings& settings = {}) {
    NavMeshBuilder builder(settings);
    addFloor(builder, -kFloorHalf, kFloorHalf, -kFloorHalf, kFloorHalf);
    return builder.build();
}

inline NavMesh bakeFloorWithBox(const NavBuildSettings& settings = {}) {
    NavMeshBuilder builder(settings);
    addFloor(builder, -kFloorHalf, kFloorHalf, -kFloorHalf, kFloorHalf);
    addBoxObstacle(builder, kBoxCentre, kBoxHalf);
    return builder.build();
}

/// The 10 x 10 m floor whose x < 0 half is Walkable and x > 0 half `rightArea`.
inline NavMesh bakeSplitFloor(int rightArea) {
    NavMeshBuilder builder;
    addFloor(builder, -kFloorHalf, 0.0f, -kFloorHalf, kFloorHalf, 0.0f, NavAreas::kWalkable);
    addFloor(builder, 0.0f, kFloorHalf, -kFloorHalf, kFloorHalf, 0.0f, rightArea);
    return builder.build();
}

/// True if (x, z) lies strictly inside the box footprint grown by `margin` metres.
inline bool insideFootprint(const glm::vec3& p, float margin) {
    return std::abs(p.x - kBoxCentre.x) < kBoxHalf.x + margin && std::abs(p.z - kBoxCentre.z) < kBoxHalf.z + margin;
}

}  // namespace engine::test
