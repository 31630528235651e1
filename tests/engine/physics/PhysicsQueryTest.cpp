// Queries: rays, sphere overlap, sphere and capsule sweeps, masks and triggers.

#include "PhysicsTestBodies.h"

#include "engine/core/Log.h"
#include "engine/core/Layers.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine::physics {
namespace {

using testing::addFloor;
using testing::boxDef;
using testing::sphereDef;

// Static, so the sphere stays where a test puts it. The tests query bodies straight after creating
// them, without a step in between, so createBody alone must make a body visible to queries.
BodyId addStaticSphere(PhysicsWorld& world, glm::vec3 centre, float radius, int layer = 0, bool trigger = false) {
    BodyDef def = sphereDef(centre, radius, BodyMotion::Static);
    def.layer = layer;
    def.isTrigger = trigger;
    return world.createBody(def);
}

TEST(PhysicsQueries, RayCastReportsTheNearestHitWithPointNormalAndDistance) {
    PhysicsWorld world;
    const BodyId floor = addFloor(world);
    BodyDef crateDef = boxDef({3.0f, 1.0f, 0.0f}, glm::vec3(0.5f), BodyMotion::Static);
    crateDef.userId = 9;
    const BodyId crate = world.createBody(crateDef);

    auto hit = world.rayCast({1.0f, 10.0f, 2.0f}, {0.0f, -1.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, floor);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

    // The crate's top (y = 1.5) is nearer than the floor under it; the direction need not be unit.
    hit = world.rayCast({3.0f, 10.0f, 0.0f}, {0.0f, -4.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, crate);
    EXPECT_EQ(hit->userId, 9u);
    // 10 - 1.5 = 8.5 m. The distance is in metres, not in multiples of the direction: with the
    // direction's length of 4 left in, it would come out as 2.125.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);

    // The 8 m ray ends at y = 2, half a metre above the crate's top.
    EXPECT_FALSE(world.rayCast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 8.0f).has_value());  // too short
    EXPECT_FALSE(world.rayCast({3.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 100.0f).has_value());  // away
}

TEST(PhysicsQueries, AFreeBoxAnswersRaysAsBulletsCastAnswersTheSameBoxInACompound) {
    // The free box is answered by the slab test, the compound's by Bullet's general convex cast
    // (the second child lies far off every ray): both must agree on what is hit and where.
    const glm::quat turned = glm::angleAxis(0.6f, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
    const glm::vec3 half(1.0f, 0.5f, 2.0f);
    // One world per variant, since both boxes stand at the same place and would otherwise hide
    // each other from the rays.
    PhysicsWorld freeWorld, compoundWorld;
    BodyDef freeBox = boxDef({0.0f, 1.0f, 0.0f}, half, BodyMotion::Static);
    freeBox.pose.rotation = turned;
    freeWorld.createBody(freeBox);
    BodyDef pair = freeBox;
    // The copy keeps the pose and the static motion and changes only the shapes. The first child
    // has no offset, so it fills exactly the same space as the free box. The second serves only to
    // make the body a compound; at 500 m from the body's origin it is out of reach of rays at most
    // 100 m long.
    pair.shapes = {ShapeDef::box(half, {0.0f, 0.0f, 0.0f}), ShapeDef::box(glm::vec3(0.1f), {0.0f, 500.0f, 0.0f})};
    compoundWorld.createBody(pair);
    struct Ray {
        const char* what;
        glm::vec3 origin, direction;
        float length;
    };
    const Ray rays[] = {
        {"down onto the top", {0.2f, 8.0f, 0.3f}, {0.0f, -1.0f, 0.0f}, 100.0f},
        {"up into the bottom", {-0.1f, -6.0f, 0.4f}, {0.0f, 1.0f, 0.0f}, 100.0f},
        {"sideways", {-9.0f, 1.1f, 0.2f}, {1.0f, 0.0f, 0.0f}, 100.0f},
        {"slanted", {4.0f, 6.0f, -5.0f}, {-0.5f, -0.7f, 0.6f}, 100.0f},
        {"along the long side", {0.0f, 1.0f, -12.0f}, {0.0f, 0.0f, 1.0f}, 100.0f},
        {"stopping short", {0.2f, 8.0f, 0.3f}, {0.0f, -1.0f, 0.0f}, 2.0f},
        {"pointing away", {0.2f, 8.0f, 0.3f}, {0.0f, 1.0f, 0.0f}, 100.0f},
        {"passing by", {9.0f, 8.0f, 9.0f}, {0.0f, -1.0f, 0.0f}, 100.0f},
        {"from inside", {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f},
    };
    for (const Ray& ray : rays) {
        const auto exact = freeWorld.rayCast(ray.origin, ray.direction, ray.length);
        const auto cast = compoundWorld.rayCast(ray.origin, ray.direction, ray.length);
        // Hit or miss is compared before anything is dereferenced. No expected result is written
        // down for a ray, so the one from inside may hit or miss as long as both worlds say the
        // same.
        ASSERT_EQ(exact.has_value(), cast.has_value()) << ray.what;
        // Rays that miss in both worlds are done here. The one stopping short, for example, ends
        // at y = 6, while no corner of the turned box is higher than about 3.3 (centre at 1, half
        // diagonal 2.29).
        if (!exact) continue;
        EXPECT_NEAR(exact->distance, cast->distance, 2e-3f) << ray.what;
        EXPECT_NEAR(glm::length(exact->point - cast->point), 0.0f, 2e-3f) << ray.what;
        // Both normals are unit length, so a dot product above 0.999 means they differ by less
        // than about 2.6 degrees.
        EXPECT_GT(glm::dot(exact->normal, cast->normal), 0.999f) << ray.what;
        std::vector<QueryHit> all;
        // The list query has to agree with the single ray on the same box: this world holds one
        // body, so a hit means a count of exactly 1.
        EXPECT_EQ(freeWorld.rayCastAll(ray.origin, ray.direction, ray.length, all), 1) << ray.what;
    }
}

TEST(PhysicsQueries, RayCastAllReportsEachBodyOnceSortedByDistance) {
    PhysicsWorld world;
    const BodyId floor = addFloor(world);
    // A compound of two stacked boxes on the ray: hit twice by Bullet, reported once.
    BodyDef stack;
    stack.motion = BodyMotion::Static;
    stack.pose.position = {0.0f, 2.0f, 0.0f};
    // Child offsets are relative to the body's pose at y = 2, so the boxes span y 1.75 to 2.25 and
    // 2.75 to 3.25, with a gap between them.
    stack.shapes = {ShapeDef::box(glm::vec3(0.25f), {0.0f, 0.0f, 0.0f}), ShapeDef::box(glm::vec3(0.25f), {0.0f, 1.0f, 0.0f})};
    const BodyId tower = world.createBody(stack);
    const BodyId ball = addStaticSphere(world, {0.0f, 6.0f, 0.0f}, 0.5f);

    std::vector<QueryHit> hits;
    // ASSERT rather than EXPECT, because the lines below index three entries.
    ASSERT_EQ(world.rayCastAll({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hits), 3);
    EXPECT_EQ(hits[0].body, ball);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
    EXPECT_EQ(hits[1].body, tower);
    // Of the two hits on the tower the nearer one must be kept: 6.75 m for the upper child, not
    // 7.75 m for the lower child's top at y = 2.25.
    EXPECT_NEAR(hits[1].distance, 10.0f - 3.25f, 1e-3f);  // the upper child's top
    EXPECT_EQ(hits[2].body, floor);
    EXPECT_NEAR(hits[2].distance, 10.0f, 1e-3f);
}

TEST(PhysicsQueries, LayerMaskExcludesWhatItShould) {
    PhysicsWorld world;
    // The names must be set before fromName and maskOf look them up below.
    layers::setName(8, "Floor");
    layers::setName(9, "Fighter");
    layers::setName(10, "Prop");
    const BodyId floor = addFloor(world, layers::fromName("Floor"));
    const BodyId fighter = addStaticSphere(world, {0.0f, 3.0f, 0.0f}, 0.5f, layers::fromName("Fighter"));
    const BodyId prop = addStaticSphere(world, {0.0f, 6.0f, 0.0f}, 0.5f, layers::fromName("Prop"));

    // Going down from y = 10 the ray meets the prop at 3.5 m, the fighter at 6.5 m and the floor
    // at 10 m. Each expected list is that order with the masked-out bodies removed. No body is on
    // layer 3, so that mask finds nothing.
    struct Case {
        LayerMask mask;
        std::vector<BodyId> expected;  // nearest first
    };
    const Case cases[] = {
        {LayerMask::all(), {prop, fighter, floor}},
        {LayerMask{layers::maskOf({"Floor"})}, {floor}},
        {LayerMask{layers::maskOf({"Floor", "Fighter"})}, {fighter, floor}},
        {LayerMask::all().without(layers::fromName("Fighter")), {prop, floor}},
        {LayerMask::only(3), {}},
        {LayerMask::none(), {}},
    };
    // Shared by all cases on purpose: each query must replace what the previous one left. If it
    // appended, the "Floor" case would still contain the three bodies of the first case.
    std::vector<QueryHit> hits;
    std::vector<OverlapHit> overlaps;
    for (const Case& c : cases) {
        world.rayCastAll({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hits, c.mask);
        std::vector<BodyId> found;
        for (const QueryHit& h : hits) found.push_back(h.body);
        EXPECT_EQ(found, c.expected) << "mask " << c.mask.bits;

        // The single ray must apply the mask while searching, not to its final answer: without the
        // fighter and the prop it has to carry on to the floor instead of reporting a miss.
        auto nearest = world.rayCast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, c.mask);
        EXPECT_EQ(nearest.has_value(), !c.expected.empty());
        if (nearest) {
            EXPECT_EQ(nearest->body, c.expected.front());
        }

        // A sphere big enough to touch all three, through the same mask, in slot order.
        world.overlapSphere({0.0f, 3.0f, 0.0f}, 3.2f, overlaps, c.mask);
        // From y = 3 the floor's surface is 3 m away and the prop's underside 2.5 m, both within
        // 3.2. Only the count is compared, since slot order (floor, fighter, prop) is the reverse
        // of the nearest-first lists.
        EXPECT_EQ(overlaps.size(), c.expected.size()) << "mask " << c.mask.bits;
    }
}

TEST(PhysicsQueries, TriggersAreHitOnlyWhenAsked) {
    PhysicsWorld world;
    const BodyId zone = addStaticSphere(world, {0.0f, 0.0f, 0.0f}, 1.0f, 0, true);
    const BodyId solid = addStaticSphere(world, {0.0f, -3.0f, 0.0f}, 1.0f);
    // The zone's top at y = 1 comes before the solid's at y = -2. By default the ray must pass
    // through the trigger and go on to the body behind it, not stop there with no hit.
    auto hit = world.rayCast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, solid);
    hit = world.rayCast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::all(), QueryTriggers::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, zone);

    std::vector<OverlapHit> overlaps;
    // The probe lies wholly inside the zone and 1.9 m short of the solid sphere, so the change
    // from 0 to 1 comes from the trigger alone.
    EXPECT_EQ(world.overlapSphere({0.0f, 0.0f, 0.0f}, 0.1f, overlaps), 0);
    EXPECT_EQ(world.overlapSphere({0.0f, 0.0f, 0.0f}, 0.1f, overlaps, LayerMask::all(), QueryTriggers::Collide), 1);
}

TEST(PhysicsQueries, OverlapSphereFindsEveryBodyWithinTheRadius) {
    PhysicsWorld world;
    // Unit spheres at 2, 3.4 and 3.6 m from the origin: a 2.5 m probe reaches surfaces at
    // 1 and 2.4 m, not the one at 2.6 m.
    const BodyId near = addStaticSphere(world, {2.0f, 0.0f, 0.0f}, 1.0f);
    const BodyId edge = addStaticSphere(world, {0.0f, 3.4f, 0.0f}, 1.0f);
    addStaticSphere(world, {0.0f, 0.0f, -3.6f}, 1.0f);
    // The face toward the origin is at x = -2.4, just inside the 2.5 m probe. The box is not
    // static, but no step runs, so it does not fall.
    const BodyId box = world.createBody(boxDef({-2.9f, 0.0f, 0.0f}, glm::vec3(0.5f)));
    // A disabled body in the middle of the probe: it would be a fourth result if queries did not
    // skip it.
    BodyDef off = sphereDef({0.0f, 0.0f, 0.0f}, 1.0f);
    off.enabled = false;
    world.createBody(off);

    std::vector<OverlapHit> overlaps;
    ASSERT_EQ(world.overlapSphere({0.0f, 0.0f, 0.0f}, 2.5f, overlaps), 3);
    // Results come in slot order, which here is creation order, not by distance.
    EXPECT_EQ(overlaps[0].body, near);
    EXPECT_EQ(overlaps[1].body, edge);
    EXPECT_EQ(overlaps[2].body, box);
    // A teleport is seen by the next query, before any step.
    world.setPosition(box, {-3.1f, 0.0f, 0.0f});
    // The move puts the box's near face at x = -2.6, out of reach, which leaves the two spheres.
    EXPECT_EQ(world.overlapSphere({0.0f, 0.0f, 0.0f}, 2.5f, overlaps), 2);
}

TEST(PhysicsQueries, CapsuleCastFindsEveryBodyInItsPathAndNoneOutside) {
    // A standing capsule (radius 0.5, cap centres at y 0.5 and 1.5) swept 10 m along +x past
    // spheres of radius 0.3. A sphere at height 1 and side offset z is hit when the axis comes
    // within 0.8 m: at travel x - sqrt(0.8² - z²).
    PhysicsWorld world;
    const float reach = 0.8f;
    // The offset must not exceed reach, or the root is of a negative number and gives NaN; targets
    // that are missed therefore carry a plain 0. Example: travel(4, 0.6) = 4 - sqrt(0.64 - 0.36),
    // about 3.47.
    auto travel = [&](float x, float offset) { return x - std::sqrt(reach * reach - offset * offset); };
    struct Target {
        glm::vec3 centre;
        bool inPath;
        float distance;
    };
    // Targets in the path must stay listed by growing distance (0, 1.2, 3.47, 7.61, 8.61), because
    // the expected hits are built in this order and compared by index with the sorted results. For
    // the top cap the offset is vertical: 2.2 - 1.5 = 0.7. The sphere at x = 11 would need 10.2 m
    // of travel.
    const Target targets[] = {
        {{0.5f, 1.0f, 0.0f}, true, 0.0f},                 // overlapping at the start
        {{2.0f, 1.0f, 0.0f}, true, travel(2.0f, 0.0f)},
        {{4.0f, 1.0f, 0.6f}, true, travel(4.0f, 0.6f)},
        {{6.0f, 1.0f, 0.9f}, false, 0.0f},                // passes beside
        {{8.0f, 1.0f, -0.7f}, true, travel(8.0f, 0.7f)},
        {{9.0f, 2.2f, 0.0f}, true, travel(9.0f, 0.7f)},   // met by the top cap
        {{5.0f, 2.7f, 0.0f}, false, 0.0f},                // above the top cap
        {{11.0f, 1.0f, 0.0f}, false, 0.0f},               // beyond the distance
        {{-3.0f, 1.0f, 0.0f}, false, 0.0f},               // behind
    };
    std::vector<BodyId> ids;
    for (const Target& t : targets) ids.push_back(addStaticSphere(world, t.centre, 0.3f));
    // The capsule's lowest point runs along y = 0, level with the floor's surface, so without the
    // mask the floor could show up as an extra hit.
    addFloor(world, 5);  // under the capsule's path, excluded by the mask

    std::vector<QueryHit> hits;
    const int count = world.capsuleCastAll({0.0f, 0.5f, 0.0f}, {0.0f, 1.5f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 10.0f,
                                           hits, LayerMask::only(0));
    std::vector<QueryHit> expected;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Only body and distance are compared, so user id, point and normal are left blank.
        if (targets[i].inPath) expected.push_back(QueryHit{ids[i], 0, {}, {}, targets[i].distance});
    }
    ASSERT_EQ(count, int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(hits[i].body, expected[i].body) << "hit " << i;
        EXPECT_NEAR(hits[i].distance, expected[i].distance, 2e-3f) << "hit " << i;
    }
    // The head-on hit: touching the sphere's near side, normal facing back along the sweep.
    EXPECT_NEAR(hits[1].point.x, 1.7f, 2e-3f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-3f);
}

TEST(PhysicsQueries, SphereCastAllMatchesTheCapsuleWithCoincidentEnds) {
    PhysicsWorld world;
    const BodyId a = addStaticSphere(world, {3.0f, 0.0f, 0.0f}, 0.5f);
    const BodyId b = addStaticSphere(world, {6.0f, 0.0f, 0.4f}, 0.5f);
    addStaticSphere(world, {6.0f, 0.0f, 1.2f}, 0.5f);
    std::vector<QueryHit> hits;
    // The radii add up to 1 m, so the sweep hits the first sphere after 3 - 1 = 2 m and the second
    // after 6 - sqrt(1 - 0.4²), about 5.08 m. The third is 1.2 m to the side and is missed.
    ASSERT_EQ(world.sphereCastAll({0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 10.0f, hits), 2);
    EXPECT_EQ(hits[0].body, a);
    EXPECT_NEAR(hits[0].distance, 2.0f, 2e-3f);
    EXPECT_EQ(hits[1].body, b);
    EXPECT_NEAR(hits[1].distance, 6.0f - std::sqrt(1.0f - 0.16f), 2e-3f);
    std::vector<QueryHit> capsuleHits;
    // Both cap centres are the same point. A capsule of zero length must be accepted and act as a
    // sphere, not be refused as bad input.
    world.capsuleCastAll({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 10.0f, capsuleHits);
    ASSERT_EQ(capsuleHits.size(), hits.size());
    EXPECT_EQ(capsuleHits[1].body, b);
}

TEST(PhysicsQueries, MeshCollidersAreHitByRaysAndSweeps) {
    PhysicsWorld world;
    auto ramp = std::make_shared<TriangleMesh>();
    ramp->vertices = {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f}};
    // Two triangles form a flat 10 m square, wound so that their normals point up (+y). Reversing
    // the index order would turn the surface to face down, away from the rays and the ball.
    ramp->indices = {0, 2, 1, 0, 3, 2};
    BodyDef def;
    def.motion = BodyMotion::Static;
    def.shapes = {ShapeDef::triangleMesh(ramp)};
    def.pose.position = {0.0f, 1.0f, 0.0f};
    const BodyId ground = world.createBody(def);
    auto hit = world.rayCast({1.0f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, ground);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    std::vector<QueryHit> hits;
    // The sphere touches when its centre is 0.5 m above the surface at y = 1: 5 - 1.5 = 3.5 m. It
    // comes down on the diagonal shared by both triangles and must still count as one hit.
    ASSERT_EQ(world.sphereCastAll({0.0f, 5.0f, 0.0f}, 0.5f, {0.0f, -1.0f, 0.0f}, 10.0f, hits), 1);
    EXPECT_NEAR(hits[0].distance, 3.5f, 2e-3f);

    // A dynamic ball dropped on it comes to rest on the surface.
    const BodyId ball = world.createBody(sphereDef({0.0f, 3.0f, 0.0f}, 0.5f));
    // 100 steps are 2 s, plenty for a fall of 1.5 m. The ball is created after the queries because
    // it would otherwise be in the sweep's way.
    testing::stepTimes(world, 100);
    EXPECT_NEAR(world.pose(ball).position.y, 1.5f, 0.02f);
}

TEST(PhysicsQueries, BadQueryInputGivesNoHitsAndAWarning) {
    PhysicsWorld world;
    addFloor(world);
    // Created after the floor, so that only messages from the queries below are captured and the
    // count of warnings is theirs alone.
    LogCapture log;
    // Both lists start with a stale entry, to show that a refused query also clears its output.
    std::vector<QueryHit> hits{QueryHit{}};
    std::vector<OverlapHit> overlaps{OverlapHit{}};
    EXPECT_FALSE(world.rayCast({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f), 10.0f));
    EXPECT_EQ(world.rayCastAll({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, -1.0f, hits), 0);
    EXPECT_EQ(world.sphereCastAll({0.0f, 1.0f, 0.0f}, -0.5f, {0.0f, -1.0f, 0.0f}, 5.0f, hits), 0);
    EXPECT_EQ(world.overlapSphere({NAN, 0.0f, 0.0f}, 1.0f, overlaps), 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(overlaps.empty());
    // One warning for each refused call: zero direction, negative distance, negative radius and a
    // NaN centre. A new bad call above this line changes the count.
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 4u);
    // The exact text is checked, so rewording the warning in PhysicsWorld means changing it here
    // too.
    EXPECT_TRUE(log.contains(LogLevel::Warning, "PhysicsWorld.rayCast: zero or non-finite direction; no hits"));
    // An infinite distance is clamped, not refused.
    EXPECT_TRUE(world.rayCast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, INFINITY));
}

}  // namespace
}  // namespace engine::physics
