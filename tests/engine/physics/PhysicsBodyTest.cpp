// Bodies: integration, forces, drag, constraints, kinematic moves, handles, bad data.

#include "PhysicsTestBodies.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine::physics {
namespace {

using testing::boxDef;
using testing::kDt;
using testing::sphereDef;
using testing::stepTimes;

TEST(PhysicsWorld, BodyFallsTheFreeFallDistance) {
    // Semi-implicit Euler: v_n = v_{n-1} + g·dt, y_n = y_{n-1} + v_n·dt, so after n steps from
    // rest y_n = y_0 + g·dt²·n(n+1)/2 (half a step ahead of the exact g·t²/2).
    PhysicsWorld world;
    const BodyId ball = world.createBody(sphereDef({0.0f, 100.0f, 0.0f}, 0.5f));
    const int n = 50;
    stepTimes(world, n);
    const float g = -9.81f;
    // With n = 50 the factor n(n+1)/2 is 1275, so the ball drops 1275·9.81·dt², against 1250 for
    // the exact formula and 1225 if the position were moved before the velocity. There is no drag
    // term here, so sphereDef has to give a body without linear drag.
    const float expectedY = 100.0f + g * kDt * kDt * n * (n + 1) / 2.0f;
    EXPECT_NEAR(world.pose(ball).position.y, expectedY, 1e-3f);
    EXPECT_NEAR(world.linearVelocity(ball).y, g * kDt * n, 1e-4f);
    EXPECT_EQ(world.pose(ball).position.x, 0.0f);
    EXPECT_EQ(world.stepCount(), uint64_t(n));
}

TEST(PhysicsWorld, GravitySwitchAndWorldGravityApplyToEveryBody) {
    PhysicsWorld world;
    BodyDef floating = sphereDef({0.0f, 10.0f, 0.0f}, 0.5f);
    floating.useGravity = false;
    const BodyId still = world.createBody(floating);
    const BodyId falling = world.createBody(sphereDef({5.0f, 10.0f, 0.0f}, 0.5f));
    // Gravity changes after both bodies exist, so it has to be read while stepping rather than
    // copied into a body when it is created. Pointing it along z also lets the y check below show
    // that the earlier gravity is replaced, not added to.
    world.setGravity({0.0f, 0.0f, 2.0f});
    stepTimes(world, 10);
    EXPECT_EQ(world.pose(still).position, glm::vec3(0.0f, 10.0f, 0.0f));
    EXPECT_NEAR(world.linearVelocity(falling).z, 2.0f * kDt * 10, 1e-5f);
    EXPECT_NEAR(world.linearVelocity(falling).y, 0.0f, 1e-6f);

    world.setUseGravity(still, true);
    world.step(kDt);
    EXPECT_NEAR(world.linearVelocity(still).z, 2.0f * kDt, 1e-6f);
}

// One row of the table below. The two velocities tell the modes apart in time: Force and
// Acceleration leave the velocity alone until the next step, while Impulse and VelocityChange act
// inside the call itself.
struct ForceCase {
    ForceMode mode;
    float amount;        // along +x, in the mode's unit
    float mass;          // kg
    float immediateDv;   // m/s, right after the call
    float afterStepDv;   // m/s, after one step of kDt
};

TEST(PhysicsWorld, ForceModesChangeVelocityAsComputed) {
    // Force and Impulse divide by mass, the other two do not: 10 on 2 kg gives 5·dt for Force and
    // 5 m/s for Impulse, but 10·dt and 10 m/s for the others. The last row repeats VelocityChange
    // with 50 kg to show that the result stays at 10.
    const ForceCase cases[] = {
        {ForceMode::Force, 10.0f, 2.0f, 0.0f, 10.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 10.0f, 2.0f, 0.0f, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f, 2.0f, 5.0f, 5.0f},
        {ForceMode::VelocityChange, 10.0f, 2.0f, 10.0f, 10.0f},
        {ForceMode::VelocityChange, 10.0f, 50.0f, 10.0f, 10.0f},
    };
    for (const ForceCase& c : cases) {
        PhysicsWorld world;
        world.setGravity(glm::vec3(0.0f));
        BodyDef def = sphereDef({0.0f, 0.0f, 0.0f}, 0.5f);
        def.mass = c.mass;
        def.angularDrag = 0.0f;
        const BodyId body = world.createBody(def);
        world.addForce(body, {c.amount, 0.0f, 0.0f}, c.mode);
        EXPECT_NEAR(world.linearVelocity(body).x, c.immediateDv, 1e-5f) << "mode " << int(c.mode);
        world.step(kDt);
        EXPECT_NEAR(world.linearVelocity(body).x, c.afterStepDv, 1e-5f) << "mode " << int(c.mode);
        // Forces last one step only.
        world.step(kDt);
        // A force left in the accumulator would bring the Force row to 10·dt here instead of 5·dt.
        // For the immediate modes the same check shows that the velocity is kept from step to
        // step.
        EXPECT_NEAR(world.linearVelocity(body).x, c.afterStepDv, 1e-5f) << "mode " << int(c.mode);
    }
}

// The unequal half extents and the 7 kg mass keep the inertia well away from 1. For a solid box it
// is 7/3·(0.25 + 4) ≈ 9.9 about y, so a change wrongly divided by it would give about 0.3 rad/s
// where 3 is expected.
TEST(PhysicsWorld, AngularAccelerationIgnoresInertia) {
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyDef def = boxDef({0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 2.0f});
    def.mass = 7.0f;
    def.angularDrag = 0.0f;
    const BodyId body = world.createBody(def);
    world.addTorque(body, {0.0f, 3.0f, 0.0f}, ForceMode::VelocityChange);
    EXPECT_NEAR(world.angularVelocity(body).y, 3.0f, 1e-4f);
    world.addTorque(body, {0.0f, 50.0f, 0.0f}, ForceMode::Acceleration);
    world.step(kDt);
    EXPECT_NEAR(world.angularVelocity(body).y, 3.0f + 50.0f * kDt, 1e-3f);
}

TEST(PhysicsWorld, LinearDragDividesVelocityEveryStep) {
    // v_n = v_0 / (1 + k·dt)^n and x_n = Σ v_i·dt.
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyDef def = sphereDef({0.0f, 0.0f, 0.0f}, 0.5f);
    def.linearDrag = 2.0f;
    def.linearVelocity = {10.0f, 0.0f, 0.0f};
    const BodyId body = world.createBody(def);
    float v = 10.0f, x = 0.0f;
    // The expected values are built in the order the integrator uses: drag first, then the
    // position moves with the reduced velocity. Moving x before dividing would make it larger by
    // the factor 1 + 2·dt.
    for (int i = 0; i < 25; ++i) {
        v /= 1.0f + 2.0f * kDt;
        x += v * kDt;
    }
    stepTimes(world, 25);
    EXPECT_NEAR(world.linearVelocity(body).x, v, 1e-4f);
    EXPECT_NEAR(world.pose(body).position.x, x, 1e-4f);

    world.setDrag(body, 0.0f, 0.0f);
    const float before = world.linearVelocity(body).x;
    world.step(kDt);
    EXPECT_FLOAT_EQ(world.linearVelocity(body).x, before);
}

TEST(PhysicsWorld, FrozenAxesTakeNoMotion) {
    PhysicsWorld world;
    BodyDef def = boxDef({0.0f, 5.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    def.freezePosition = AxisLock{false, true, false};
    def.freezeRotation = AxisLock{true, true, true};
    const BodyId body = world.createBody(def);
    world.addForce(body, {4.0f, 4.0f, 0.0f}, ForceMode::VelocityChange);
    world.addTorque(body, {0.0f, 0.0f, 9.0f}, ForceMode::VelocityChange);
    stepTimes(world, 10);
    const BodyPose pose = world.pose(body);
    EXPECT_FLOAT_EQ(pose.position.y, 5.0f);                    // neither gravity nor the push
    EXPECT_NEAR(pose.position.x, 4.0f * kDt * 10, 1e-4f);      // x is free
    EXPECT_NEAR(glm::angle(pose.rotation), 0.0f, 1e-5f);

    world.setFreeze(body, AxisLock{}, AxisLock{});
    world.step(kDt);
    // This also shows that the blocked push was dropped rather than stored: a kept 4 m/s upwards
    // would outweigh the gravity of one short step and lift the box above 5.
    EXPECT_LT(world.pose(body).position.y, 5.0f);
}

TEST(PhysicsWorld, KinematicMovePositionPushesADynamicBox) {
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    const BodyId pusher = world.createBody(boxDef({0.0f, 0.0f, 0.0f}, glm::vec3(0.5f), BodyMotion::Kinematic));
    BodyDef boxDefinition = boxDef({1.5f, 0.0f, 0.0f}, glm::vec3(0.5f));
    // Without rotation the box stays face on to the pusher, which the gap computed at the end
    // relies on when it uses 0.5 as the distance from centre to face.
    boxDefinition.freezeRotation = AxisLock{true, true, true};
    const BodyId box = world.createBody(boxDefinition);

    const float speed = 2.5f;  // m/s
    // Enter is reported for the step in which contact begins, so it has to be looked for after
    // each step and remembered. The faces start 0.5 m apart (1.5 - 0.5 - 0.5), so the boxes do not
    // touch at the start.
    bool entered = false;
    for (int i = 1; i <= 40; ++i) {
        world.movePosition(pusher, {speed * kDt * i, 0.0f, 0.0f});
        // Until the step, the kinematic body stays where it was.
        EXPECT_NEAR(world.pose(pusher).position.x, speed * kDt * (i - 1), 1e-5f);
        world.step(kDt);
        entered = entered || testing::countEvents(world, pusher, box, ContactPhase::Enter) == 1;
    }
    const float pusherX = world.pose(pusher).position.x;
    EXPECT_NEAR(pusherX, speed * kDt * 40, 1e-4f);
    EXPECT_NEAR(world.linearVelocity(pusher).x, speed, 1e-3f);
    // The box is ahead of the pusher, touching it (within solver penetration), not left behind.
    const float gap = world.pose(box).position.x - 0.5f - (pusherX + 0.5f);
    EXPECT_GT(gap, -0.05f);
    EXPECT_LT(gap, 0.2f);
    EXPECT_TRUE(entered);
}

TEST(PhysicsWorld, KinematicBodyWithoutAMoveHasNoVelocityAndTeleportGivesNone) {
    PhysicsWorld world;
    const BodyId body = world.createBody(boxDef({0.0f, 0.0f, 0.0f}, glm::vec3(0.5f), BodyMotion::Kinematic));
    // The quaternion takes w first, so this is the identity rotation. If the 3 m jump counted as a
    // move, the velocity after the step would be 3/dt instead of zero.
    world.setPose(body, BodyPose{{3.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
    world.step(kDt);
    EXPECT_EQ(world.linearVelocity(body), glm::vec3(0.0f));
    EXPECT_EQ(world.pose(body).position, glm::vec3(3.0f, 0.0f, 0.0f));
    world.moveRotation(body, glm::angleAxis(0.1f, glm::vec3(0.0f, 1.0f, 0.0f)));
    world.step(kDt);
    EXPECT_NEAR(world.angularVelocity(body).y, 0.1f / kDt, 1e-2f);
    world.step(kDt);
    EXPECT_NEAR(world.angularVelocity(body).y, 0.0f, 1e-6f);
}

TEST(PhysicsWorld, SwitchingKinematicKeepsThePoseAndRestoresGravity) {
    PhysicsWorld world;
    const BodyId body = world.createBody(boxDef({0.0f, 5.0f, 0.0f}, glm::vec3(0.5f), BodyMotion::Kinematic));
    stepTimes(world, 5);
    EXPECT_EQ(world.pose(body).position.y, 5.0f);
    world.setKinematic(body, false);
    EXPECT_EQ(world.motion(body), BodyMotion::Dynamic);
    world.step(kDt);
    EXPECT_NEAR(world.pose(body).position.y, 5.0f - 9.81f * kDt * kDt, 1e-5f);
}

TEST(PhysicsWorld, CapsuleWithACentreOffsetStandsOnItsOrigin) {
    // A fighter-style capsule: 1.8 m end to end, centred 0.9 m above the body origin (the feet),
    // rotation frozen. Dropped from 1 m it must come to rest with the origin on the floor.
    PhysicsWorld world;
    testing::addFloor(world);
    BodyDef def;
    def.shapes = {ShapeDef::capsule(0.4f, 1.8f, Axis::Y, {0.0f, 0.9f, 0.0f})};
    def.freezeRotation = AxisLock{true, true, true};
    def.pose.position = {0.0f, 1.0f, 0.0f};
    const BodyId fighter = world.createBody(def);
    stepTimes(world, 100);
    EXPECT_NEAR(world.pose(fighter).position.y, 0.0f, 0.02f);
    // Lying along x, the same capsule is 0.8 m tall: its axis rests at the radius.
    BodyDef lying;
    lying.shapes = {ShapeDef::capsule(0.4f, 1.8f, Axis::X)};
    lying.freezeRotation = AxisLock{true, true, true};
    lying.pose.position = {5.0f, 1.0f, 0.0f};
    const BodyId log = world.createBody(lying);
    stepTimes(world, 100);
    EXPECT_NEAR(world.pose(log).position.y, 0.4f, 0.02f);
    // The capsule spans x = 4.1 to 5.9, so the ray at 5.85 comes down just inside the tip. Had the
    // axis setting been ignored, an upright capsule would end at x = 5.4 and the ray would pass
    // it.
    auto top = world.rayCast({5.85f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(top);  // the cap reaches x = 5 + 0.9
    EXPECT_EQ(top->body, log);
}

TEST(PhysicsWorld, InterpolatedPoseBlendsThePreviousAndCurrentStep) {
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyDef def = sphereDef({0.0f, 0.0f, 0.0f}, 0.5f);
    def.linearVelocity = {5.0f, 0.0f, 0.0f};
    const BodyId body = world.createBody(def);
    world.step(kDt);
    EXPECT_NEAR(world.interpolatedPose(body, 0.0f).position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(world.interpolatedPose(body, 0.5f).position.x, 5.0f * kDt / 2.0f, 1e-6f);
    EXPECT_NEAR(world.interpolatedPose(body, 1.0f).position.x, 5.0f * kDt, 1e-6f);
    // A teleport does not smear across the jump.
    world.setPosition(body, {10.0f, 0.0f, 0.0f});
    // At factor 0 the previous pose is returned unblended, so this reads 10 only if the teleport
    // overwrites the stored previous pose as well as the current one.
    EXPECT_EQ(world.interpolatedPose(body, 0.0f).position.x, 10.0f);
}

TEST(PhysicsWorld, DisabledBodyIsNotSimulatedUntilEnabled) {
    PhysicsWorld world;
    BodyDef def = sphereDef({0.0f, 10.0f, 0.0f}, 0.5f);
    def.enabled = false;
    const BodyId body = world.createBody(def);
    stepTimes(world, 5);
    EXPECT_EQ(world.pose(body).position.y, 10.0f);
    EXPECT_FALSE(world.isEnabled(body));
    world.setEnabled(body, true);
    world.step(kDt);
    EXPECT_LT(world.pose(body).position.y, 10.0f);
}

TEST(PhysicsWorld, StaleHandlesAreSafe) {
    PhysicsWorld world;
    BodyDef def = sphereDef({1.0f, 2.0f, 3.0f}, 0.5f);
    def.userId = 77;
    const BodyId old = world.createBody(def);
    world.destroyBody(old);
    world.destroyBody(old);  // deferred double destruction is harmless
    EXPECT_FALSE(world.isValid(old));
    EXPECT_FALSE(world.isValid(BodyId{}));
    EXPECT_FALSE(world.isValid(BodyId{12345, 1}));
    EXPECT_EQ(world.bodyCount(), 0);

    // The slot is reused under a new generation; the old handle must not reach the new body.
    def.userId = 88;
    const BodyId fresh = world.createBody(def);
    // The slot is free again straight after destroyBody, with no step in between. Index alone
    // would make old and fresh equal, so the generation is what tells them apart.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh.generation, old.generation);

    LogCapture log;
    // Reads through a stale handle give zero or false and log no warning, while each of the six
    // writes that follow logs one; that is where the count of 6 below comes from.
    EXPECT_EQ(world.userId(old), 0u);
    EXPECT_EQ(world.pose(old).position, glm::vec3(0.0f));
    EXPECT_EQ(world.linearVelocity(old), glm::vec3(0.0f));
    EXPECT_EQ(world.mass(old), 0.0f);
    EXPECT_FALSE(world.isEnabled(old));
    world.setPose(old, BodyPose{{9.0f, 9.0f, 9.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
    world.addForce(old, {100.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    world.movePosition(old, {5.0f, 5.0f, 5.0f});
    world.setEnabled(old, false);
    world.setKinematic(old, true);
    world.setLayer(BodyId{}, 3);
    EXPECT_EQ(log.count(LogLevel::Warning, "PhysicsWorld.setPose: stale body handle (index 0, generation 1)"), 1);
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 6u);

    // The step gives queued commands, such as movePosition on the old handle, a chance to reach
    // the new body in the same slot. The new body falls under gravity, so x is compared and y is
    // left out.
    world.step(kDt);
    EXPECT_EQ(world.userId(fresh), 88u);
    EXPECT_TRUE(world.isEnabled(fresh));
    EXPECT_EQ(world.motion(fresh), BodyMotion::Dynamic);
    EXPECT_EQ(world.pose(fresh).position.x, 1.0f);
    EXPECT_EQ(world.linearVelocity(fresh).x, 0.0f);
}

TEST(PhysicsWorld, BadBodyDataIsLoggedAndReplaced) {
    PhysicsWorld world;
    LogCapture log;
    // Four fields are bad here: a negative half extent, zero mass, layer 40 and negative drag.
    // Each is logged once and replaced on its own, so the body is still created and the count of
    // errors below is 4.
    BodyDef def = boxDef({0.0f, 0.0f, 0.0f}, {-1.0f, 0.5f, 0.5f});
    def.mass = 0.0f;
    def.layer = 40;
    def.linearDrag = -3.0f;
    const BodyId body = world.createBody(def);
    EXPECT_TRUE(world.isValid(body));
    EXPECT_EQ(world.mass(body), 1.0f);
    EXPECT_EQ(world.layer(body), 0);
    EXPECT_EQ(world.linearDrag(body), 0.0f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "PhysicsWorld.createBody: mass must be > 0 kg, got 0.000000; using 1 kg"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "PhysicsWorld.createBody: layer must be 0..31, got 40; using 0"));
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 4u);

    log.clear();
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->indices = {0, 1, 5};
    BodyDef meshDef;
    meshDef.motion = BodyMotion::Static;
    meshDef.shapes = {ShapeDef::triangleMesh(mesh)};
    world.createBody(meshDef);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "PhysicsWorld.createBody: mesh collider index 5 is out of range (3 vertices); collider skipped"));
    // The indices are repaired through the shared pointer before the second attempt, so that the
    // Dynamic motion is the one remaining reason to refuse the mesh.
    mesh->indices = {0, 1, 2};
    meshDef.motion = BodyMotion::Dynamic;
    world.createBody(meshDef);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "PhysicsWorld.createBody: mesh colliders need a static or kinematic body; collider skipped"));

    // Clearing first makes the count of 2 cover just the zero time step and the NaN position. Both
    // are refused outright: the step counter stays at 0 and the body keeps its finite position.
    log.clear();
    world.step(0.0f);
    world.setPosition(body, {NAN, 0.0f, 0.0f});
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 2u);
    EXPECT_EQ(world.stepCount(), 0u);
    EXPECT_TRUE(std::isfinite(world.pose(body).position.x));
}

TEST(PhysicsWorld, SameInputsGiveBitIdenticalResults) {
    auto run = [](std::vector<BodyPose>& poses) {
        PhysicsWorld world;
        testing::addFloor(world);
        std::vector<BodyId> bodies;
        for (int i = 0; i < 12; ++i) {
            // Odd numbers are boxes, even ones spheres. Going up 0.9 m per body leaves neighbours
            // apart at the start: a turned box reaches at most 0.3·√3 ≈ 0.52 from its centre and a
            // sphere 0.3, together 0.82. Contacts between them come from the fall, not from the
            // set-up.
            BodyDef def = i % 2 ? boxDef({0.3f * i, 1.0f + 0.9f * i, 0.1f * i}, glm::vec3(0.3f))
                                : sphereDef({0.2f * i, 1.0f + 0.9f * i, -0.1f * i}, 0.3f);
            def.pose.rotation = glm::angleAxis(0.3f * i, glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f)));
            bodies.push_back(world.createBody(def));
        }
        for (int s = 0; s < 150; ++s) {
            if (s == 30) world.addForce(bodies[3], {5.0f, 2.0f, 0.0f}, ForceMode::Impulse);
            world.step(kDt);
        }
        poses.clear();
        for (BodyId id : bodies) poses.push_back(world.pose(id));
    };
    std::vector<BodyPose> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: a difference in the last bit, or 0.0
    // against -0.0, fails. It would also compare padding, so BodyPose needs to stay free of
    // padding bytes.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(BodyPose)), 0);
}

}  // namespace
}  // namespace engine::physics
