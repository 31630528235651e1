#pragma once
// Internal to engine/navigation: the baked Detour mesh shared by NavMesh and NavCrowd.
// Includes Detour headers, so only .cpp files of this folder include it.

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavBuildSettings.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <glm/vec3.hpp>

#include <memory>

namespace engine::detail {

/// Immutable once baked; shared (never copied) between a NavMesh and its crowds.
struct NavMeshData {
    dtNavMesh* mesh = nullptr;  // owned; holds one tile with DT_TILE_FREE_DATA
    NavBuildSettings settings;
    int polygonCount = 0;

    NavMeshData() = default;
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    ~NavMeshData() { dtFreeNavMesh(mesh); }
};

/// Our area masks live in the polygon flags: polygon flags = navAreaMask(area).
inline unsigned short polyFlagsOf(NavAreaMask mask) { return static_cast<unsigned short>(mask & 0xFFFFu); }

inline const float* ptr(const glm::vec3& v) { return &v.x; }
inline glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace engine::detail
