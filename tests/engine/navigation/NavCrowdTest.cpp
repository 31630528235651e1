/*
 * Walks agents over small baked floors and checks when they arrive, how fast they go and where
 * they stop. A test bakes a NavMesh, adds agents to a NavCrowd, gives them destinations and then
 * calls update, mostly in fixed steps; walkUntilArrived does the stepping for one agent and
 * records the walk. Agents are reached through the ids that addAgent returns, which go stale on
 * removal. Time limits and distance bounds are worked out from speeds and from the default bake
 * settings, with some slack for turning and braking.
 */
#include "engine/navigation/NavCrowd.h"

#include "NavTestScenes.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;  // seconds per frame
// Source of the tolerances below: radius, cell sizes and edge error set how far the baked border
// may lie from the drawn geometry.
const NavBuildSettings kDefaults;

float horizontalSpeed(const glm::vec3& v) { return std::hypot(v.x, v.z); }

struct Walk {
    bool arrived = false;
    float seconds = 0.0f;         // until arrival, or the limit
    float fastest = 0.0f;         // highest speed seen, m/s
    float remainingAtArrival = 0.0f;
    bool enteredBox = false;      // centre came within radius - slack of the box footprint
};

// Steps the crowd until `id` reports arrival or `limit` seconds pass.
Walk walkUntilArrived(NavCrowd& crowd, NavAgentId id, float limit, float boxMargin = -1.0f) {
    Walk walk;
    // The crowd is stepped before arrival is read, so seconds counts that step too, and a walk
    // that never arrives leaves remainingAtArrival at 0.
    while (walk.seconds < limit) {
        crowd.update(kDt);
        walk.seconds += kDt;
        walk.fastest = std::max(walk.fastest, horizontalSpeed(crowd.velocity(id)));
        // A negative boxMargin, the default, switches the footprint check off, for meshes without
        // the box.
        if (boxMargin >= 0.0f && test::insideFootprint(crowd.position(id), boxMargin)) walk.enteredBox = true;
        if (crowd.hasArrived(id)) {
            walk.arrived = true;
            walk.remainingAtArrival = crowd.remainingDistance(id);
            break;
        }
    }
    return walk;
}

TEST(NavCrowd, AgentArrivesInTheTimeItsSpeedAllows) {
    struct Case {
        float speed;             // m/s
        float stoppingDistance;  // m
    };
    const NavMesh mesh = test::bakeOpenFloor();
    for (const Case c : {Case{3.5f, 0.0f}, Case{1.5f, 0.0f}, Case{3.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " stopping distance " << c.stoppingDistance);
        NavCrowd crowd(mesh);
        NavAgentParams params;
        params.position = {-4.0f, 0.0f, 0.0f};
        params.speed = c.speed;
        params.acceleration = 8.0f;
        params.stoppingDistance = c.stoppingDistance;
        const NavAgentId id = crowd.addAgent(params);
        ASSERT_FALSE(id.isNull());
        const glm::vec3 goal(4.0f, 0.0f, 0.0f);
        ASSERT_TRUE(crowd.setDestination(id, goal));
        EXPECT_FALSE(crowd.hasArrived(id));

        const float distance = 8.0f - c.stoppingDistance;
        // At top speed all the way it cannot be quicker; reaching top speed costs speed / (2 a),
        // and the crowd's slow-down inside two radii of the goal costs at most about a second.
        const float quickest = distance / c.speed;
        // At 3.5 m/s with no stopping distance: 8 / 3.5 = 2.29 s, plus 3.5 / 8 = 0.44 s, plus 1.5
        // s, so 4.22 s at most.
        const float limit = quickest + c.speed / params.acceleration + 1.5f;
        const Walk walk = walkUntilArrived(crowd, id, limit);
        ASSERT_TRUE(walk.arrived) << "still " << crowd.remainingDistance(id) << " m away after " << limit << " s";
        EXPECT_GE(walk.seconds, quickest - kDt);
        EXPECT_LE(walk.fastest, c.speed * 1.01f);
        EXPECT_LE(walk.remainingAtArrival, c.stoppingDistance + NavCrowd::kArrivalTolerance);
        // Two frames of travel may pass before arrival is noticed: 1 - 3.5 / 60 * 2 = 0.88 m for
        // the last case. With no stopping distance the bound is negative and holds by itself.
        EXPECT_GE(walk.remainingAtArrival, c.stoppingDistance - c.speed * kDt * 2.0f);
        EXPECT_FALSE(crowd.pathPending(id));

        // Arrival sticks while the agent brakes to a halt.
        for (int i = 0; i < 120; ++i) crowd.update(kDt);
        // 120 frames are 2 s, well over the 0.44 s needed to brake from 3.5 m/s at 8 m/s^2.
        EXPECT_TRUE(crowd.hasArrived(id));
        EXPECT_LT(horizontalSpeed(crowd.velocity(id)), 0.01f);
        EXPECT_LT(glm::distance(crowd.position(id), goal), c.stoppingDistance + 0.1f);
    }
}

TEST(NavCrowd, AgentWalksAroundTheBoxToReachTheFarSide) {
    const NavMesh mesh = test::bakeFloorWithBox();
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.position = {-4.0f, 0.0f, 0.0f};
    const NavAgentId id = crowd.addAgent(params);
    ASSERT_TRUE(crowd.setDestination(id, {4.0f, 0.0f, 0.0f}));
    // The way round is under 9 m (see the path test); allow for turns and braking.
    const float margin = kDefaults.agentRadius - kDefaults.maxEdgeError - kDefaults.cellSize;
    // The margin is the agent radius less the edge error and one cell, which the baked border may
    // lose to rounding, so only a real cut towards the box sets enteredBox.
    const Walk walk = walkUntilArrived(crowd, id, 9.0f / params.speed + 3.0f, margin);
    EXPECT_TRUE(walk.arrived);
    EXPECT_FALSE(walk.enteredBox);
    // The straight line through the box is 8 m, so a quicker arrival would mean it was not walked
    // around.
    EXPECT_GT(walk.seconds, 8.0f / params.speed);
}

TEST(NavCrowd, StopHaltsTheAgentShortOfItsDestination) {
    const NavMesh mesh = test::bakeOpenFloor();
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.position = {-4.0f, 0.0f, 0.0f};
    const NavAgentId id = crowd.addAgent(params);
    const glm::vec3 goal(4.0f, 0.0f, 0.0f);
    ASSERT_TRUE(crowd.setDestination(id, goal));
    for (int i = 0; i < 60; ++i) crowd.update(kDt);
    ASSERT_GT(horizontalSpeed(crowd.velocity(id)), 1.0f);

    crowd.stop(id);
    // Stopping the crowd's agent drops its goal, unlike stop() on the NavMeshAgent component,
    // which keeps the path for resuming.
    EXPECT_FALSE(crowd.destination(id).has_value());
    // Braking from 3.5 m/s at 8 m/s^2 takes under half a second.
    for (int i = 0; i < 60; ++i) crowd.update(kDt);
    const glm::vec3 halted = crowd.position(id);
    for (int i = 0; i < 60; ++i) crowd.update(kDt);
    EXPECT_LT(glm::distance(crowd.position(id), halted), 0.001f);
    EXPECT_LT(horizontalSpeed(crowd.velocity(id)), 0.01f);
    EXPECT_FALSE(crowd.hasArrived(id));
    // One second at 3.5 m/s plus 0.77 m of braking is at most 4.27 of the 8 m, so over 3 m are
    // left.
    EXPECT_GT(glm::distance(crowd.position(id), goal), 2.0f);
    // 0 here means no goal, not arrival; hasArrived tells the two apart.
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
}

TEST(NavCrowd, SetSpeedCapsTheAgentsVelocity) {
    const NavMesh mesh = test::bakeOpenFloor();
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.position = {-4.0f, 0.0f, -4.0f};
    const NavAgentId id = crowd.addAgent(params);
    // The diagonal is about 11.3 m and the test covers at most about 6.3 m, so the agent is still
    // walking when its speed is measured.
    ASSERT_TRUE(crowd.setDestination(id, {4.0f, 0.0f, 4.0f}));
    for (int i = 0; i < 60; ++i) crowd.update(kDt);
    crowd.setSpeed(id, 1.0f);
    EXPECT_EQ(crowd.speed(id), 1.0f);
    // Braking from 3.5 to 1 m/s at 8 m/s^2 takes about 0.3 s.
    for (int i = 0; i < 30; ++i) crowd.update(kDt);
    float fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        crowd.update(kDt);
        fastest = std::max(fastest, horizontalSpeed(crowd.velocity(id)));
    }
    EXPECT_LE(fastest, 1.01f);
    EXPECT_GT(fastest, 0.9f);
}

TEST(NavCrowd, RemovedAgentsIdGoesStaleAndLeavesTheSlotsNextOwnerAlone) {
    const NavMesh mesh = test::bakeOpenFloor();
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.position = {-4.0f, 0.0f, 0.0f};
    const NavAgentId first = crowd.addAgent(params);
    crowd.removeAgent(first);
    EXPECT_FALSE(crowd.contains(first));
    EXPECT_EQ(crowd.agentCount(), 0);

    params.position = {2.0f, 0.0f, 2.0f};
    const NavAgentId second = crowd.addAgent(params);
    // The slot is reused, so the index alone cannot tell the two agents apart; the ids must still
    // differ.
    ASSERT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    // Gives the new agent a goal first, so that a stale stop or setSpeed hitting its slot would
    // spoil the walk at the end.
    ASSERT_TRUE(crowd.setDestination(second, {-2.0f, 0.0f, 2.0f}));

    // Every use of the stale id is neutral.
    EXPECT_EQ(crowd.position(first), glm::vec3(0.0f));
    EXPECT_EQ(crowd.velocity(first), glm::vec3(0.0f));
    EXPECT_FALSE(crowd.setDestination(first, {4.0f, 0.0f, 4.0f}));
    EXPECT_FALSE(crowd.warp(first, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(crowd.hasArrived(first));
    EXPECT_FALSE(crowd.destination(first).has_value());
    crowd.stop(first);
    crowd.setSpeed(first, 0.0f);
    crowd.removeAgent(first);
    // A null id, and an index that no agent here was given, must be as harmless as a stale id.
    crowd.removeAgent(NavAgentId{});
    crowd.removeAgent(NavAgentId{999, 1});

    EXPECT_TRUE(crowd.contains(second));
    EXPECT_EQ(crowd.agentCount(), 1);
    EXPECT_EQ(crowd.speed(second), params.speed);
    EXPECT_TRUE(walkUntilArrived(crowd, second, 4.0f / params.speed + 2.5f).arrived);
}

TEST(NavCrowd, BadPlacementsAndDestinationsLogAndAreRefused) {
    const NavMesh mesh = test::bakeOpenFloor();
    NavCrowdSettings settings;
    settings.maxAgents = 2;
    NavCrowd crowd(mesh, settings);
    NavAgentParams params;

    LogCapture log;
    params.position = {20.0f, 0.0f, 0.0f};
    EXPECT_TRUE(crowd.addAgent(params).isNull());
    params.position = {0.0f, 0.0f, 0.0f};
    // The floor has no Jump area, so a mask of that alone leaves the agent no ground, even at the
    // centre.
    params.areaMask = navAreaMask(NavAreas::kJump);
    EXPECT_TRUE(crowd.addAgent(params).isNull());
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 2u);

    // Both adds must succeed with only two slots, which shows the two refusals above used none up.
    params.areaMask = kNavAllAreas;
    const NavAgentId a = crowd.addAgent(params);
    params.position = {2.0f, 0.0f, 0.0f};
    const NavAgentId b = crowd.addAgent(params);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    log.clear();
    EXPECT_TRUE(crowd.addAgent(params).isNull());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "NavCrowd: cannot add an agent: all 2 slots are in use (raise maxAgents)"));

    ASSERT_TRUE(crowd.setDestination(a, {3.0f, 0.0f, 3.0f}));
    log.clear();
    EXPECT_FALSE(crowd.setDestination(a, {30.0f, 0.0f, 3.0f}));
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    // The old goal stands.
    ASSERT_TRUE(crowd.destination(a).has_value());
    EXPECT_NEAR(crowd.destination(a)->x, 3.0f, 0.01f);
}

TEST(NavCrowd, CrowdOnAnEmptyNavMeshRefusesAgents) {
    LogCapture log;
    const NavMesh empty;
    NavCrowd crowd(empty);
    const NavAgentId id = crowd.addAgent({});
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "NavCrowd: cannot add an agent: the navmesh is empty"));
    crowd.update(kDt);
    EXPECT_FALSE(crowd.setDestination(id, {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(crowd.agentCount(), 0);
}

TEST(NavCrowd, CrowdKeepsWalkingAfterItsNavMeshIsDestroyed) {
    // On the heap so that the mesh can be destroyed while the crowd lives on; the reset comes
    // before the first update, so the whole walk runs without it.
    auto mesh = std::make_unique<NavMesh>(test::bakeOpenFloor());
    NavCrowd crowd(*mesh);
    NavAgentParams params;
    params.position = {-2.0f, 0.0f, 0.0f};
    const NavAgentId id = crowd.addAgent(params);
    ASSERT_TRUE(crowd.setDestination(id, {2.0f, 0.0f, 0.0f}));
    mesh.reset();
    EXPECT_TRUE(walkUntilArrived(crowd, id, 4.0f / params.speed + 2.5f).arrived);
}

TEST(NavCrowd, WarpPlacesTheAgentAtRestWithoutAGoal) {
    const NavMesh mesh = test::bakeOpenFloor();
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.position = {-4.0f, 0.0f, 0.0f};
    const NavAgentId id = crowd.addAgent(params);
    ASSERT_TRUE(crowd.setDestination(id, {4.0f, 0.0f, 0.0f}));
    // Half a second gets the agent moving, so the zero velocity after the warp is a real change.
    for (int i = 0; i < 30; ++i) crowd.update(kDt);

    // 0.7 m above the floor: the warp must snap down to the surface at y = 0, within one cell
    // height.
    ASSERT_TRUE(crowd.warp(id, {1.0f, 0.7f, 3.0f}));
    EXPECT_NEAR(glm::distance(crowd.position(id), glm::vec3(1.0f, 0.0f, 3.0f)), 0.0f, kDefaults.cellHeight);
    EXPECT_EQ(crowd.velocity(id), glm::vec3(0.0f));
    for (int i = 0; i < 30; ++i) crowd.update(kDt);
    EXPECT_NEAR(glm::distance(crowd.position(id), glm::vec3(1.0f, 0.0f, 3.0f)), 0.0f, kDefaults.cellHeight);

    // From the new spot it walks to a new goal as usual.
    ASSERT_TRUE(crowd.setDestination(id, {1.0f, 0.0f, -3.0f}));
    EXPECT_TRUE(walkUntilArrived(crowd, id, 6.0f / params.speed + 2.5f).arrived);
}

TEST(NavCrowd, AgentsSwappingPlacesKeepApartAndBothArrive) {
    const NavMesh mesh = test::bakeOpenFloor();
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.position = {-3.0f, 0.0f, 0.0f};
    const NavAgentId a = crowd.addAgent(params);
    params.position = {3.0f, 0.0f, 0.0f};
    const NavAgentId b = crowd.addAgent(params);
    // The two paths are the same line in opposite directions, so without avoidance the agents
    // would meet head-on at x = 0.
    ASSERT_TRUE(crowd.setDestination(a, {3.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(crowd.setDestination(b, {-3.0f, 0.0f, 0.0f}));
    float closest = 100.0f;
    float seconds = 0.0f;
    while (seconds < 6.0f && !(crowd.hasArrived(a) && crowd.hasArrived(b))) {
        crowd.update(kDt);
        seconds += kDt;
        closest = std::min(closest, glm::distance(crowd.position(a), crowd.position(b)));
    }
    EXPECT_TRUE(crowd.hasArrived(a));
    EXPECT_TRUE(crowd.hasArrived(b));
    // Touching is 2 radii apart; avoidance may let them brush but not pass through each other.
    EXPECT_GT(closest, params.radius * 1.5f);
}

TEST(NavCrowd, AgentSentAcrossAGapStopsAtTheNearEdgeAndArrives) {
    NavMeshBuilder builder;
    test::addFloor(builder, -test::kFloorHalf, -1.0f, -test::kFloorHalf, test::kFloorHalf);
    test::addFloor(builder, 1.0f, test::kFloorHalf, -test::kFloorHalf, test::kFloorHalf);
    const NavMesh mesh = builder.build();
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.position = {-4.0f, 0.0f, 0.0f};
    const NavAgentId id = crowd.addAgent(params);
    ASSERT_TRUE(crowd.setDestination(id, {3.0f, 0.0f, 0.0f}));
    // Arrival here is reaching the end of a path that stops short of the goal; the near edge is
    // under 3 m away, hence 3 / speed plus slack.
    EXPECT_TRUE(walkUntilArrived(crowd, id, 3.0f / params.speed + 2.5f).arrived);
    // The gap edge at x = -1, eroded by the agent radius.
    const float edge = -1.0f - kDefaults.agentRadius;
    EXPECT_NEAR(crowd.position(id).x, edge, kDefaults.cellSize + kDefaults.maxEdgeError);
    // Remaining distance counts to where the path ends, not across the gap.
    EXPECT_LE(crowd.remainingDistance(id), NavCrowd::kArrivalTolerance);
    // The goal asked for is kept, snapped to the far floor.
    ASSERT_TRUE(crowd.destination(id).has_value());
    EXPECT_NEAR(crowd.destination(id)->x, 3.0f, 0.01f);
}

TEST(NavCrowd, AgentKeepsToTheAreasInItsMask) {
    constexpr int kGrass = 3;
    const NavMesh mesh = test::bakeSplitFloor(kGrass);
    NavCrowd crowd(mesh);
    NavAgentParams params;
    // The starts are 2 m apart in z, so the agents walk side by side without getting in each
    // other's way.
    params.position = {-3.0f, 0.0f, 1.0f};
    params.areaMask = navAreaMask(NavAreas::kWalkable);
    const NavAgentId walker = crowd.addAgent(params);
    params.position = {-3.0f, 0.0f, -1.0f};
    params.areaMask = kNavAllAreas;
    const NavAgentId roamer = crowd.addAgent(params);

    LogCapture log;
    EXPECT_FALSE(crowd.setDestination(walker, {3.0f, 0.0f, 1.0f}));  // deep in the grass
    // Just inside the grass: the walker's goal snaps back to the area border at x = 0.
    ASSERT_TRUE(crowd.setDestination(walker, {0.5f, 0.0f, 1.0f}));
    ASSERT_TRUE(crowd.setDestination(roamer, {3.0f, 0.0f, -1.0f}));
    float walkerFurthest = -10.0f;
    // 240 frames are 4 s: the roamer needs 6 / 3.5 = 1.7 s plus braking. The walker is tracked
    // throughout, since a step into the grass counts even if it turned back.
    for (int i = 0; i < 240; ++i) {
        crowd.update(kDt);
        walkerFurthest = std::max(walkerFurthest, crowd.position(walker).x);
    }
    EXPECT_TRUE(crowd.hasArrived(walker));
    EXPECT_TRUE(crowd.hasArrived(roamer));
    // The border at x = 0 is only as sharp as the baked grid, so one cell is allowed.
    EXPECT_LE(walkerFurthest, kDefaults.cellSize);
    EXPECT_NEAR(crowd.position(roamer).x, 3.0f, 0.1f);
}

TEST(NavCrowd, LongFrameIsSteppedWithoutOvershootingTheGoal) {
    const NavMesh mesh = test::bakeOpenFloor();
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.position = {-1.0f, 0.0f, 0.0f};
    const NavAgentId id = crowd.addAgent(params);
    const glm::vec3 goal(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(crowd.setDestination(id, goal));
    // One call for 3 s: taken as a single step at 3.5 m/s it could carry the agent 10.5 m, far
    // past a goal 2 m away.
    crowd.update(3.0f);
    EXPECT_TRUE(crowd.hasArrived(id));
    EXPECT_LT(glm::distance(crowd.position(id), goal), 0.5f);
}

}  // namespace
}  // namespace engine
