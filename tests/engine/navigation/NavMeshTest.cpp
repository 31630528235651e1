/*
 * Bakes small scenes into navigation meshes with the real builder and checks what queries on the
 * result return: nearest-point sampling, path finding, raycasts and the triangle dump. The tests
 * build their own meshes, feeding geometry to a NavMeshBuilder directly or through the test::
 * scene helpers, so they share only the constants below. Refused input shows up as a false return
 * or an empty mesh plus an error text, which is why those tests hold a LogCapture around the call.
 * Position tolerances come from the default build settings and do not suit a mesh baked with
 * coarser ones.
 */
#include "engine/navigation/NavMesh.h"

#include "NavTestScenes.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::addBoxObstacle;
using test::addFloor;
using test::kFloorHalf;

// Must stay above kCell and kEdgeSlack: namespace-scope objects in one file are initialised in
// order of definition, and both are computed from this one.
const NavBuildSettings kDefaults;
// Voxels quantise every border to whole cells; contour simplification moves edges by up to
// maxEdgeError. Position expectations allow for both.
const float kCell = kDefaults.cellSize;
const float kEdgeSlack = kDefaults.cellSize + kDefaults.maxEdgeError;

// With a start position of 0, rfind can match only at index 0, so this compares the prefix without
// scanning the rest of the text.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Holds an empty mesh to the distinct "nothing" answer of each query. The 100 m sampling radius
// rules out distance as the cause of the miss, and the path must be NotFound with no corners, not
// Partial.
void expectFindsNothing(const NavMesh& mesh) {
    EXPECT_TRUE(mesh.empty());
    EXPECT_EQ(mesh.polygonCount(), 0);
    EXPECT_FALSE(mesh.samplePosition({0.0f, 0.0f, 0.0f}, 100.0f, kNavAllAreas).has_value());
    const NavPath path = mesh.findPath({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, kNavAllAreas);
    EXPECT_EQ(path.status, NavPathStatus::NotFound);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(mesh.raycast({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, kNavAllAreas).outcome, NavRaycastOutcome::NoStart);
}

TEST(NavMeshBuilder, EmptyInputLogsAndGivesAMeshThatFindsNothing) {
    LogCapture log;
    const NavMesh mesh = NavMeshBuilder().build();
    EXPECT_TRUE(log.contains(LogLevel::Error, "NavMeshBuilder: nothing to bake: the input has no walkable triangles"));
    expectFindsNothing(mesh);
    // A default-constructed mesh has to answer like a failed bake, so callers can query it before
    // anything is built.
    expectFindsNothing(NavMesh());
}

// These inputs pass the checks made while adding geometry and fail only in build(), in contrast to
// the bad data test below.
TEST(NavMeshBuilder, UnbakeableGeometryLogsAndGivesAnEmptyMesh) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        const char* errorStart;
    };
    // In the clockwise case the edges (10, 0, 10) and (0, 0, 10) have the cross product (0, -100,
    // 0), so the face points down. The collinear triangles use only the three points on the x axis
    // and have no area. The narrow floor is 0.6 m wide and is used up once the agent radius is
    // taken off both sides.
    const Case cases[] = {
        {"collinear triangles",
         {{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}},
         {0, 1, 2, 2, 1, 0},
         "NavMeshBuilder: nothing to bake: no walkable triangle faces up"},
        {"a floor wound clockwise seen from above",
         {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}},
         {0, 2, 1},
         "NavMeshBuilder: nothing to bake: no walkable triangle faces up"},
        {"a floor narrower than the agent",
         {{-0.3f, 0, -0.3f}, {-0.3f, 0, 0.3f}, {0.3f, 0, 0.3f}, {0.3f, 0, -0.3f}},
         {0, 1, 2, 0, 2, 3},
         "NavMeshBuilder: the bake produced no walkable polygons"},
        {"only obstacles", {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}}, {}, "NavMeshBuilder: nothing to bake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshBuilder builder;
        // An empty index list marks the obstacle-only case: the triangle goes in through
        // addObstacle, so the builder holds geometry but nothing walkable.
        if (c.indices.empty()) {
            const std::uint32_t tri[] = {0, 1, 2};
            ASSERT_TRUE(builder.addObstacle(c.vertices, tri));
        } else {
            ASSERT_TRUE(builder.addMesh(c.vertices, c.indices));
        }
        // Starts after the geometry is added, so the captured errors come from build() alone.
        LogCapture log;
        const NavMesh mesh = builder.build();
        const std::vector<std::string> errors = log.texts(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        // Only the last error is compared, which leaves the bake free to log others before it.
        EXPECT_TRUE(startsWith(errors.back(), c.errorStart)) << errors.back();
        expectFindsNothing(mesh);
    }
}

// One builder takes all the bad meshes in turn. A triangle count of 0 afterwards shows that a
// refused mesh leaves no partial data behind, and the good floor then has to bake as if nothing
// had happened.
TEST(NavMeshBuilder, BadMeshDataIsRefusedAndTheRestStillBakes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        int area;
    };
    // Faces up, since (0, 0, 1) x (1, 0, 0) = (0, 1, 0), so a case that uses it is refused only
    // for the reason it names.
    const std::vector<glm::vec3> tri{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // The values sit just outside the valid range: three vertices make 2 the highest index, so 3
    // is refused, and kNavMaxAreas is one past the last area.
    const Case cases[] = {
        {"index out of range", tri, {0, 1, 3}, NavAreas::kWalkable},
        {"index count not a multiple of 3", tri, {0, 1}, NavAreas::kWalkable},
        {"non-finite vertex", {{0, 0, 0}, {0, nan, 1}, {1, 0, 0}}, {0, 1, 2}, NavAreas::kWalkable},
        {"area past the last index", tri, {0, 1, 2}, kNavMaxAreas},
        {"negative area", tri, {0, 1, 2}, -1},
    };
    NavMeshBuilder builder;
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(builder.addMesh(c.vertices, c.indices, c.area)) << c.what;
        EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u) << c.what;
    }
    EXPECT_EQ(builder.triangleCount(), 0);
    ASSERT_TRUE(addFloor(builder, -kFloorHalf, kFloorHalf, -kFloorHalf, kFloorHalf));
    EXPECT_FALSE(builder.build().empty());
}

TEST(NavMeshBuilder, BadSettingsLogTheSettingAndGiveAnEmptyMesh) {
    struct Case {
        // A lambda without captures converts to a plain function pointer, so each row can change
        // one setting and leave the rest at their defaults.
        void (*apply)(NavBuildSettings&);
        const char* error;
    };
    // A cell of 0.001 m is a valid size by itself, but the 10 m floor would need 10 / 0.001 =
    // 10000 cells per side, so the error is about the span. Its expected text stops before the
    // figures.
    const Case cases[] = {
        {[](NavBuildSettings& s) { s.cellSize = 0.0f; }, "NavMeshBuilder: cellSize must be > 0 metres"},
        {[](NavBuildSettings& s) { s.agentHeight = -1.0f; }, "NavMeshBuilder: agentHeight must be > 0 metres"},
        {[](NavBuildSettings& s) { s.agentMaxSlope = 90.0f; },
         "NavMeshBuilder: agentMaxSlope must be in [0, 90) degrees"},
        {[](NavBuildSettings& s) { s.cellSize = 0.001f; }, "NavMeshBuilder: the input spans"},
    };
    for (const Case& c : cases) {
        NavBuildSettings settings;
        c.apply(settings);
        LogCapture log;
        const NavMesh mesh = test::bakeOpenFloor(settings);
        const std::vector<std::string> errors = log.texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_TRUE(startsWith(errors[0], c.error)) << errors[0];
        EXPECT_TRUE(mesh.empty());
    }
}

TEST(NavMesh, PathAcrossTheFloorGoesAroundTheBox) {
    const NavMesh mesh = test::bakeFloorWithBox();
    ASSERT_FALSE(mesh.empty());
    const glm::vec3 from(-4.0f, 0.0f, 0.0f);
    const glm::vec3 to(4.0f, 0.0f, 0.0f);
    const NavPath path = mesh.findPath(from, to, kNavAllAreas);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The straight line from start to goal runs through the box, so a valid path needs at least
    // one corner between its two ends.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0.0f, 0.05f);

    const float r = kDefaults.agentRadius;
    // Corners are outline vertices, so they keep the agent radius (to a cell) from the box.
    for (const glm::vec3& corner : path.corners) {
        // One cell is taken off the radius because the baked outline may sit that much closer to
        // the box than the exact offset.
        EXPECT_FALSE(test::insideFootprint(corner, r - kCell)) << corner.x << ", " << corner.z;
    }
    // No segment cuts through the box itself.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        // Probes 21 points per segment, both ends included. The footprint test is strict, so a
        // point exactly on the box border passes.
        for (int k = 0; k <= 20; ++k) {
            const glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], static_cast<float>(k) / 20.0f);
            EXPECT_FALSE(test::insideFootprint(p, 0.0f)) << "segment " << i << " at " << p.x << ", " << p.z;
        }
    }
    // The shortest way round the box grown by r: to one grown corner, along the side, and on.
    const float grown = test::kBoxHalf.x + r;
    // Distance from (-4, 0) to the grown corner at (-grown, grown). With a radius of 0.5, for
    // example, grown is 1.5, leg is hypot(2.5, 1.5) = 2.92 and the whole way is 5.83 + 3 = 8.83 m,
    // against 8 m straight through.
    const float leg = std::hypot(4.0f - grown, grown);
    const float shortest = 2.0f * leg + 2.0f * grown;
    EXPECT_GT(path.length(), glm::distance(from, to));
    // The lower bound lets simplified corners cut in slightly at both ends of the side; the upper
    // bound catches a path that takes a needless detour.
    EXPECT_GT(path.length(), shortest - 2.0f * kEdgeSlack);
    EXPECT_LT(path.length(), shortest + 1.0f);
}

TEST(NavMesh, SamplePositionSnapsToTheFloorWithinMaxDistance) {
    const NavMesh mesh = test::bakeOpenFloor();
    const float r = kDefaults.agentRadius;
    struct Case {
        glm::vec3 point;
        float maxDistance;
        NavAreaMask mask;
        bool found;
        glm::vec3 expected;  // when found
    };
    // maxDistance limits the full 3D distance: a point 0.5 m above the floor is found within 1 m
    // but not within 0.4 m. The point 1 m past the floor edge is 1 + agentRadius from the mesh, so
    // 2 m reaches it and 1 m does not. A mask of 0 allows no area at all.
    const Case cases[] = {
        {{1.0f, 0.5f, 2.0f}, 1.0f, kNavAllAreas, true, {1.0f, 0.0f, 2.0f}},
        {{1.0f, 0.5f, 2.0f}, 1.0f, navAreaMask(NavAreas::kWalkable), true, {1.0f, 0.0f, 2.0f}},
        {{1.0f, -0.3f, 2.0f}, 1.0f, kNavAllAreas, true, {1.0f, 0.0f, 2.0f}},
        {{1.0f, 2.0f, 2.0f}, 1.0f, kNavAllAreas, false, {}},
        {{1.0f, 0.5f, 2.0f}, 0.4f, kNavAllAreas, false, {}},
        {{1.0f, 0.5f, 2.0f}, 0.0f, kNavAllAreas, false, {}},
        // Past the edge: the nearest point is on the border, agentRadius inside the floor edge.
        {{kFloorHalf + 1.0f, 0.0f, 0.0f}, 2.0f, kNavAllAreas, true, {kFloorHalf - r, 0.0f, 0.0f}},
        {{kFloorHalf + 1.0f, 0.0f, 0.0f}, 1.0f, kNavAllAreas, false, {}},
        {{1.0f, 0.5f, 2.0f}, 1.0f, navAreaMask(NavAreas::kJump), false, {}},
        {{1.0f, 0.5f, 2.0f}, 1.0f, 0u, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << ", " << c.point.y << ", " << c.point.z
                                        << " within " << c.maxDistance << " mask " << c.mask);
        const std::optional<NavHit> hit = mesh.samplePosition(c.point, c.maxDistance, c.mask);
        ASSERT_EQ(hit.has_value(), c.found);
        // An expected miss ends here, because there is no position to compare.
        if (!hit) continue;
        EXPECT_NEAR(hit->position.x, c.expected.x, kEdgeSlack);
        EXPECT_NEAR(hit->position.y, c.expected.y, kDefaults.cellHeight);
        EXPECT_NEAR(hit->position.z, c.expected.z, kEdgeSlack);
        // Measured against the returned position, not the expected one, so voxel error plays no
        // part and the tolerance can be tight.
        EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.point), 1e-4f);
        EXPECT_LE(hit->distance, c.maxDistance);
        EXPECT_EQ(hit->area, NavAreas::kWalkable);
    }
}

TEST(NavMesh, QueriesKeepToTheAreasInTheMask) {
    // Has to differ from kWalkable, or the masks below could not tell the two halves apart.
    constexpr int kGrass = 3;
    const NavMesh mesh = test::bakeSplitFloor(kGrass);
    ASSERT_FALSE(mesh.empty());
    const glm::vec3 onGrass(2.0f, 0.0f, 1.0f);

    const std::optional<NavHit> grass = mesh.samplePosition(onGrass, 0.5f, navAreaMask(kGrass));
    ASSERT_TRUE(grass.has_value());
    EXPECT_EQ(grass->area, kGrass);
    EXPECT_NEAR(grass->distance, 0.0f, kDefaults.cellHeight);

    // Walkable only: the nearest allowed point is across the area border at x = 0.
    const std::optional<NavHit> walkable = mesh.samplePosition(onGrass, 5.0f, navAreaMask(NavAreas::kWalkable));
    ASSERT_TRUE(walkable.has_value());
    EXPECT_EQ(walkable->area, NavAreas::kWalkable);
    // The expected x is 0, not -agentRadius: the radius is taken off at floor edges, not where two
    // areas meet.
    EXPECT_NEAR(walkable->position.x, 0.0f, kEdgeSlack);
    EXPECT_NEAR(walkable->position.z, onGrass.z, kEdgeSlack);
    // The border is 2 m away, so a 1 m search misses even though there is floor directly under the
    // point.
    EXPECT_FALSE(mesh.samplePosition(onGrass, 1.0f, navAreaMask(NavAreas::kWalkable)).has_value());

    const glm::vec3 left(-3.0f, 0.0f, 0.0f);
    const glm::vec3 right(3.0f, 0.0f, 0.0f);
    EXPECT_EQ(mesh.findPath(left, right, kNavAllAreas).status, NavPathStatus::Complete);
    // The goal lies on an area the mask excludes, which gives NotFound; a goal on allowed but
    // disconnected floor gives Partial, as the next test shows.
    EXPECT_EQ(mesh.findPath(left, right, navAreaMask(NavAreas::kWalkable)).status, NavPathStatus::NotFound);
    EXPECT_EQ(mesh.findPath(left, {-0.5f, 0.0f, 0.0f}, navAreaMask(NavAreas::kWalkable)).status,
              NavPathStatus::Complete);
    // An area outside the mask stops the ray at the border just as a wall would.
    const NavRaycastHit ray = mesh.raycast(left, right, navAreaMask(NavAreas::kWalkable));
    EXPECT_EQ(ray.outcome, NavRaycastOutcome::Blocked);
    EXPECT_NEAR(ray.position.x, 0.0f, kEdgeSlack);
}

TEST(NavMesh, PathToAnUnreachableFloorIsPartialAndEndsAtTheNearestReachablePoint) {
    // Two floors with a 2 m gap between x = -1 and x = 1 and nothing to join them. The goal's z
    // differs from the start's, so the path should end opposite the goal, not straight across from
    // the start.
    NavMeshBuilder builder;
    addFloor(builder, -kFloorHalf, -1.0f, -kFloorHalf, kFloorHalf);
    addFloor(builder, 1.0f, kFloorHalf, -kFloorHalf, kFloorHalf);
    const NavMesh mesh = builder.build();
    const NavPath path = mesh.findPath({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.5f}, kNavAllAreas);
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    // The gap edge at x = -1, eroded by the agent radius.
    EXPECT_NEAR(path.corners.back().x, -1.0f - kDefaults.agentRadius, kEdgeSlack);
    EXPECT_NEAR(path.corners.back().z, 0.5f, kEdgeSlack);
}

TEST(NavMesh, RaycastStopsAtTheBoxAndPassesBesideIt) {
    const NavMesh mesh = test::bakeFloorWithBox();
    const float r = kDefaults.agentRadius;
    const NavRaycastHit blocked = mesh.raycast({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, kNavAllAreas);
    ASSERT_EQ(blocked.outcome, NavRaycastOutcome::Blocked);
    EXPECT_NEAR(blocked.position.x, -test::kBoxHalf.x - r, kEdgeSlack);
    // The ray starts at x = -4 and the grown box face is at -1 - r, which leaves 3 - r metres.
    EXPECT_NEAR(blocked.distance, 4.0f - test::kBoxHalf.x - r, kEdgeSlack);
    // The normal points back towards the start of the ray, away from the box.
    EXPECT_NEAR(blocked.normal.x, -1.0f, 0.05f);

    // At z = 3 the ray runs outside the box's side at z = 1 plus the agent radius, and a clear ray
    // reports its full 8 m length.
    const NavRaycastHit clear = mesh.raycast({-4.0f, 0.0f, 3.0f}, {4.0f, 0.0f, 3.0f}, kNavAllAreas);
    EXPECT_EQ(clear.outcome, NavRaycastOutcome::Clear);
    EXPECT_NEAR(clear.distance, 8.0f, 0.05f);
}

TEST(NavMeshBuilder, SurfacesSteeperThanTheSlopeLimitAreNotWalkable) {
    struct Case {
        float degrees;
        bool walkable;
    };
    // 30 and 60 degrees lie on either side of the default slope limit; a default outside that
    // range would break this table.
    for (const Case c : {Case{0.0f, true}, Case{30.0f, true}, Case{60.0f, false}}) {
        // A 4 x 4 m plate tilted about the z axis, centred on the origin.
        const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), glm::radians(c.degrees), glm::vec3(0, 0, 1));
        NavMeshBuilder builder;
        // Scaling is applied to the box first and the tilt second; the other order would shear the
        // plate. Rotation keeps the origin in place, so one sample point serves all three angles.
        builder.addBox(glm::scale(tilt, glm::vec3(4.0f, 0.02f, 4.0f)));
        LogCapture log;
        const NavMesh mesh = builder.build();
        EXPECT_EQ(mesh.samplePosition({0.0f, 0.0f, 0.0f}, 0.3f, kNavAllAreas).has_value(), c.walkable)
            << c.degrees << " degrees";
    }
}

TEST(NavMesh, DebugTrianglesCoverTheErodedFloor) {
    const NavMesh mesh = test::bakeOpenFloor();
    std::vector<glm::vec3> vertices;
    std::vector<int> areas;
    mesh.collectTriangles(vertices, areas);
    ASSERT_EQ(vertices.size(), areas.size() * 3);
    float area = 0.0f;
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
        // Half the cross product's length is the triangle's area. Overlapping triangles would be
        // counted twice and push the sum over the expected value.
        area += 0.5f * glm::length(glm::cross(vertices[i + 1] - vertices[i], vertices[i + 2] - vertices[i]));
    }
    const float side = 2.0f * kFloorHalf - 2.0f * kDefaults.agentRadius;
    // If the whole border moves by kEdgeSlack, the area changes by about the perimeter, 4 * side,
    // times that shift.
    EXPECT_NEAR(area, side * side, 4.0f * side * kEdgeSlack);
}

}  // namespace
}  // namespace engine
