/*
 * Collects triangles in flat arrays and bakes them into a single Detour tile. The add calls all
 * end in addMesh, which checks its input and tags each triangle with an area code; build reads
 * those arrays without changing them. It clears the code of triangles that are too steep or face
 * down, then runs Recast's stages in a fixed order: voxels, filters, compact field, erosion,
 * regions, outlines, polygons and height detail, each working on what came before. Detour packs
 * the result and the returned NavMesh takes it over. A stage that fails logs its cause and ends
 * the bake with an empty mesh.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/navigation/detail/NavMeshImpl.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace {

constexpr const char* kPrefix = "NavMeshBuilder: ";
// 2048^2 cells is 32 MB of column pointers before any span; an arena needs a few hundred.
constexpr long long kMaxGridCells = 2048LL * 2048LL;
// Detour polygons hold at most 6 vertices (DT_VERTS_PER_POLYGON); with a larger value here
// dtCreateNavMeshData would refuse the mesh.
constexpr int kMaxVertsPerPoly = 6;

// Forwards Recast's own diagnostics ("rcBuildPolyMesh: Too many vertices") to our log.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) {}

protected:
    // The text is built from exactly `len` characters of `msg`. Progress messages match neither
    // branch and are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        const std::string text = std::string(kPrefix) + "Recast: " + std::string(msg, static_cast<std::size_t>(len));
        if (category == RC_LOG_ERROR) log::error(text);
        else if (category == RC_LOG_WARNING) log::warning(text);
    }
};

// Recast objects come from an rcAlloc function and must go back through the matching rcFree one.
// These deleters let unique_ptr do that on each early return of build().
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContoursDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Returns false so that a check can log and leave in one statement; build() ignores the value and
// returns its empty mesh instead.
bool fail(const std::string& why) {
    log::error(kPrefix + why);
    return false;
}

// Stops at the first bad setting. NaN and infinity are refused as well, because build() divides by
// the cell sizes and casts the quotients to int.
bool checkSettings(const NavBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    if (!positive(s.cellSize)) return fail("cellSize must be > 0 metres");
    if (!positive(s.cellHeight)) return fail("cellHeight must be > 0 metres");
    if (!positive(s.agentHeight)) return fail("agentHeight must be > 0 metres");
    if (!nonNegative(s.agentRadius)) return fail("agentRadius must be >= 0 metres");
    if (!nonNegative(s.agentMaxClimb)) return fail("agentMaxClimb must be >= 0 metres");
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. At 90 degrees the cosine limit in build() would reach 0 and let vertical walls count as
    // floor.
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return fail("agentMaxSlope must be in [0, 90) degrees");
    if (!nonNegative(s.minRegionArea) || !nonNegative(s.mergeRegionArea))
        return fail("minRegionArea and mergeRegionArea must be >= 0 square metres");
    if (!nonNegative(s.maxEdgeLength)) return fail("maxEdgeLength must be >= 0 metres");
    if (!positive(s.maxEdgeError)) return fail("maxEdgeError must be > 0 metres");
    if (!nonNegative(s.detailSampleDistance) || !nonNegative(s.detailSampleMaxError))
        return fail("detailSampleDistance and detailSampleMaxError must be >= 0 metres");
    if (!positive(s.queryHalfExtents.x) || !positive(s.queryHalfExtents.y) || !positive(s.queryHalfExtents.z))
        return fail("queryHalfExtents must be > 0 metres on every axis");
    return true;
}

}  // namespace

NavMeshBuilder::NavMeshBuilder(const NavBuildSettings& settings) : settings_(settings) {}

// Empties the geometry but keeps the settings, so the same builder can bake another scene with
// them.
void NavMeshBuilder::clear() {
    vertices_.clear();
    triangles_.clear();
    areas_.clear();
    walkableTriangles_ = 0;
}

// All checks run before the first push_back, so a refused mesh leaves the earlier geometry
// untouched. Empty spans pass and add nothing.
bool NavMeshBuilder::addMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices, int area,
                             bool walkable) {
    if (area < 0 || area >= kNavMaxAreas)
        return fail("addMesh: area " + std::to_string(area) + " is outside 0.." + std::to_string(kNavMaxAreas - 1));
    if (indices.size() % 3 != 0)
        return fail("addMesh: " + std::to_string(indices.size()) + " indices is not a whole number of triangles");
    for (const glm::vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fail("addMesh: a vertex is not finite");
    }
    for (std::uint32_t index : indices) {
        if (index >= vertices.size())
            return fail("addMesh: index " + std::to_string(index) + " is out of range for " +
                        std::to_string(vertices.size()) + " vertices");
    }
    // Indices arrive relative to their own mesh and are shifted by the vertices already stored:
    // after one 8-corner box, index 2 of the next mesh is stored as 10. The limit below keeps the
    // shifted values within int, which Recast takes.
    const std::size_t base = vertices_.size() / 3;
    if (base + vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("addMesh: too many vertices in one bake");

    vertices_.reserve(vertices_.size() + vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        vertices_.push_back(v.x);
        vertices_.push_back(v.y);
        vertices_.push_back(v.z);
    }
    const bool surface = walkable && area != NavAreas::kNotWalkable;
    // The shift by one keeps area 0 apart from RC_NULL_AREA, which is also 0: area 0 is stored as
    // 1, area 5 as 6. build() takes the one off again before Detour sees the areas.
    const unsigned char code = surface ? static_cast<unsigned char>(area + 1) : RC_NULL_AREA;
    triangles_.reserve(triangles_.size() + indices.size());
    areas_.reserve(areas_.size() + indices.size() / 3);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) triangles_.push_back(static_cast<int>(base + indices[i + c]));
        // One code per triangle, in the same order as triangles_; build() relies on this pairing
        // and takes its triangle count from areas_.
        areas_.push_back(code);
        if (surface) ++walkableTriangles_;
    }
    return true;
}

bool NavMeshBuilder::addObstacle(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    return addMesh(vertices, indices, NavAreas::kNotWalkable, false);
}

bool NavMeshBuilder::addBox(const glm::mat4& transform, int area, bool walkable) {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the +x, +y and +z side: corner 6 (binary 110) is (-0.5, 0.5,
        // 0.5). The face table depends on this numbering.
        const glm::vec4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
        corners[i] = glm::vec3(transform * local);
    }
    // Faces wound counter-clockwise seen from outside, so the top (+y) face is the floor.
    static constexpr std::uint32_t kIndices[] = {
        2, 6, 7, 2, 7, 3,  // +y
        0, 1, 5, 0, 5, 4,  // -y
        1, 3, 7, 1, 7, 5,  // +x
        0, 4, 6, 0, 6, 2,  // -x
        4, 5, 7, 4, 7, 6,  // +z
        0, 2, 3, 0, 3, 1,  // -z
    };
    // A mirroring transform flips every face inside out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Without a mirror the table holds as it is: for 2, 6, 7 the edges are (0,0,1) and (1,0,1),
    // whose cross product (0,1,0) points up.
    if (!mirrored) return addMesh(corners, kIndices, area, walkable);
    std::uint32_t flipped[36];
    for (int i = 0; i < 36; i += 3) {
        flipped[i] = kIndices[i];
        // Swapping the last two corners reverses the winding, so 2, 6, 7 becomes 2, 7, 6.
        // Otherwise the top of a mirrored box would face down and be dropped by the slope test.
        flipped[i + 1] = kIndices[i + 2];
        flipped[i + 2] = kIndices[i + 1];
    }
    return addMesh(corners, flipped, area, walkable);
}

NavMesh NavMeshBuilder::build() const {
    NavMesh result;
    // A positive count also guarantees that there are vertices, which the bounds calculation
    // further down needs.
    if (walkableTriangles_ == 0) {
        fail("nothing to bake: the input has no walkable triangles");
        return result;
    }
    if (!checkSettings(settings_)) return result;
    const NavBuildSettings& s = settings_;

    const int vertexCount = static_cast<int>(vertices_.size() / 3);
    const int triangleCount = static_cast<int>(areas_.size());

    // Walkable triangles face up within the slope limit; the rest only fill voxels.
    const float minNormalY = std::cos(glm::radians(s.agentMaxSlope));
    // The slope test works on a copy, because it erases codes. The builder keeps the original ones
    // and can bake again with a gentler or steeper agentMaxSlope.
    std::vector<unsigned char> areas(areas_);
    int surfaces = 0;
    for (int t = 0; t < triangleCount; ++t) {
        const glm::vec3 a = detail::vec(&vertices_[3 * triangles_[3 * t]]);
        const glm::vec3 b = detail::vec(&vertices_[3 * triangles_[3 * t + 1]]);
        const glm::vec3 c = detail::vec(&vertices_[3 * triangles_[3 * t + 2]]);
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length test comes first so that a triangle without area is never divided by its zero
        // length. With a 45 degree limit minNormalY is about 0.707: a flat floor scores 1 and
        // stays, the same floor wound clockwise scores -1 and loses its code.
        if (!(len > 1e-12f) || n.y / len < minNormalY) areas[t] = RC_NULL_AREA;
        if (areas[t] != RC_NULL_AREA) ++surfaces;
    }
    if (surfaces == 0) {
        fail("nothing to bake: no walkable triangle faces up within agentMaxSlope (degenerate, "
             "steep or clockwise-wound geometry)");
        return result;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent, so the voxel grid never promises more than the settings
    // allow. With cells of 0.25 m, a height of 1.8 m needs 8 voxels (7.2 rounded up) and a climb
    // of 0.4 m allows 1 (1.6 rounded down); the radius rounds up like the height.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Recast counts this in cells and splits no long edges at 0, so a length below one cell
    // switches splitting off just as 0 does.
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError / s.cellSize;
    // Square metres become a number of cells: 2 m² with cells of 0.5 m is 2 / 0.25 = 8 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // Recast samples no extra heights inside polygons at 0. Distances under 0.9 of a cell are
    // turned into that, since the voxels hold no finer detail: with 0.3 m cells the limit is 0.27
    // m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    rcCalcBounds(vertices_.data(), vertexCount, cfg.bmin, cfg.bmax);
    // One extra cell of room on every side so obstacles at the edge still erode the floor.
    for (int i = 0; i < 3; ++i) {
        cfg.bmin[i] -= s.cellSize;
        cfg.bmax[i] += s.cellSize;
    }
    const float spanX = cfg.bmax[0] - cfg.bmin[0];
    const float spanZ = cfg.bmax[2] - cfg.bmin[2];
    // Counted in 64 bits and checked before the grid is allocated. A padded span of 100 m by 50 m
    // with 0.25 m cells gives 400 x 200 = 80000 columns.
    const long long cells = static_cast<long long>(std::ceil(spanX / s.cellSize)) *
                            static_cast<long long>(std::ceil(spanZ / s.cellSize));
    if (!(cells > 0) || cells > kMaxGridCells) {
        fail("the input spans " + std::to_string(cells) + " cells of " + std::to_string(s.cellSize) +
             " m, more than " + std::to_string(kMaxGridCells) + ": increase cellSize or bake less geometry");
        return result;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastLog ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        fail("could not allocate the voxel grid");
        return result;
    }
    // Triangles without an area code go in as well, since their voxels are what blocks the floor.
    // Where spans merge with tops no further apart than walkableClimb, the higher code is kept.
    if (!rcRasterizeTriangles(&ctx, vertices_.data(), vertexCount, triangles_.data(), areas.data(), triangleCount,
                              *solid, cfg.walkableClimb)) {
        fail("could not voxelise the input triangles");
        return result;
    }
    // This filter must run first: it makes low steps walkable, while the next two take walkability
    // away from ledges and from floors with too little headroom. Run later, it could undo their
    // work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        fail("could not build the compact heightfield");
        return result;
    }
    // The compact field now holds what the later stages read, so the voxel grid's memory is
    // released before they allocate theirs.
    solid.reset();
    // Pulls the floor back from walls and edges before regions are formed, so the mesh bounds
    // where an agent's centre may be, not its outer edge.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        fail("could not erode the walkable area by agentRadius");
        return result;
    }
    // The watershed partition grows regions from the distance field, so that has to be built
    // first. The border is 0 because the whole bake is one tile without neighbours.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        fail("could not partition the walkable area into regions");
        return result;
    }
    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        fail("could not trace region outlines");
        return result;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        fail("could not build polygons (too many vertices for one tile: increase cellSize)");
        return result;
    }
    // Recast reports success even when no polygon is left, so this case needs its own check and
    // message.
    if (pmesh->npolys == 0) {
        fail("the bake produced no walkable polygons: every surface is narrower than 2 x agentRadius, "
             "lower than agentHeight under an obstacle, or smaller than minRegionArea");
        return result;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Reads heights from the compact field as well as the polygons, which is why chf has to live
    // until this point.
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        fail("could not build the height detail mesh");
        return result;
    }

    // Recast codes are area + 1 (0 is its "no area"); Detour stores our index and its mask bit.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The polygons come from walkable spans only, so the codes start at 1 and the result at 0.
        // This must happen before Detour copies the areas and flags.
        const int area = static_cast<int>(pmesh->areas[i]) - 1;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = detail::polyFlagsOf(navAreaMask(area));
    }

    // The struct only borrows these arrays, so pmesh and dmesh must outlive dtCreateNavMeshData.
    // Agent sizes are given in metres here, not in voxels as in cfg.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
        fail("could not pack the navmesh tile (more than 65535 vertices: increase cellSize)");
        return result;
    }
    auto baked = std::make_shared<detail::NavMeshData>();
    baked->settings = s;
    baked->polygonCount = pmesh->npolys;
    baked->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh once init succeeds; from then on only the
    // mesh may free it.
    if (!baked->mesh || dtStatusFailed(baked->mesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        // A tile Detour refused is not owned by the mesh.
        dtFree(tileData);
        fail("could not create the Detour navmesh");
        return result;
    }
    result.impl_ = std::make_unique<NavMesh::Impl>(std::move(baked));
    // An Impl that could not set up its query shows up as an empty mesh, which is reported like
    // any other failed bake.
    if (result.empty()) {
        fail("could not create the navmesh query");
        return NavMesh();
    }
    log::info(kPrefix + std::string("baked ") + std::to_string(pmesh->npolys) + " polygons from " +
              std::to_string(surfaces) + " walkable triangles");
    return result;
}

}  // namespace engine
