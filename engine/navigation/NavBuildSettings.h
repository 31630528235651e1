#pragma once
// How a navmesh is baked. The defaults suit a small arena (tens of metres across) walked by
// human-sized fighters.

#include <glm/vec3.hpp>

namespace engine {

struct NavBuildSettings {
    /// Horizontal voxel size, metres, > 0. Smaller follows obstacles more tightly but costs
    /// memory and bake time quadratically; the bake refuses grids above 2048 x 2048 cells.
    float cellSize = 0.15f;
    /// Vertical voxel size, metres, > 0. Climb and height are rounded to whole cells of it.
    float cellHeight = 0.1f;

    /// Agent radius, metres, >= 0: the mesh keeps this far from walls and obstacles.
    float agentRadius = 0.4f;
    /// Agent height, metres, > 0: lower clearances (under tables, ramps) are not walkable.
    float agentHeight = 1.8f;
    /// Highest step an agent walks up or down, metres, >= 0.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable surface, degrees, [0, 90).
    float agentMaxSlope = 45.0f;

    /// Islands smaller than this are dropped, square metres, >= 0.
    float minRegionArea = 1.0f;
    /// Regions smaller than this are merged into neighbours when possible, square metres, >= 0.
    float mergeRegionArea = 4.0f;
    /// Longest polygon edge along a wall, metres; 0 = unlimited.
    float maxEdgeLength = 6.0f;
    /// How far a simplified wall outline may stray from the voxel outline, metres, > 0.
    float maxEdgeError = 0.2f;
    /// Height detail: sampling distance (metres, 0 = none) and largest height error (metres).
    float detailSampleDistance = 0.9f;
    float detailSampleMaxError = 0.1f;

    /// Half size of the box, metres, in which path end points, raycast starts and agent
    /// positions are looked up on the mesh.
    glm::vec3 queryHalfExtents{1.0f, 2.0f, 1.0f};
};

}  // namespace engine
