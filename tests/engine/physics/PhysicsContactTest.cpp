// Contact events: trigger and collision Enter / Stay / Exit, removal while touching, layers.

#include "PhysicsTestBodies.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace engine::physics {
namespace {

using testing::addFloor;
using testing::boxDef;
using testing::countEvents;
using testing::kDt;
using testing::sphereDef;
using testing::stepTimes;

/// Records, per step, the phases reported for one pair: "E", "S", "X" or "" for none.
std::vector<std::string> phasesPerStep(PhysicsWorld& world, BodyId x, BodyId y, int steps) {
    std::vector<std::string> result;
    for (int i = 0; i < steps; ++i) {
        world.step(kDt);
        std::string phases;
        for (const ContactEvent& e : world.contactEvents()) {
            if (!((e.bodyA == x && e.bodyB == y) || (e.bodyA == y && e.bodyB == x))) continue;
            phases += e.phase == ContactPhase::Enter ? "E" : e.phase == ContactPhase::Stay ? "S" : "X";
        }
        result.push_back(phases);
    }
    return result;
}

TEST(PhysicsContacts, TriggerReportsEnterStayAndExitOnceEachAsABodyPassesThrough) {
    // A 0.25 m ball at x = -3 moving at 5 m/s (0.1 m per step) through a 2 m trigger cube at
    // the origin. After step n it is at x = -3 + 0.1·n and overlaps while -1.25 < x < 1.25,
    // i.e. after steps 18..42. Step n finds contacts at the poses it starts from (those of step
    // n-1), so: Enter at 19, Stay 20..43, Exit at 44.
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyDef zone = boxDef({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), BodyMotion::Static);
    zone.isTrigger = true;
    zone.userId = 500;
    const BodyId trigger = world.createBody(zone);
    BodyDef ballDef = sphereDef({-3.0f, 0.0f, 0.0f}, 0.25f);
    ballDef.linearVelocity = {5.0f, 0.0f, 0.0f};
    ballDef.angularDrag = 0.0f;
    ballDef.userId = 600;
    const BodyId ball = world.createBody(ballDef);

    std::vector<std::string> expected(60, "");  // [n - 1] for step n
    expected[19 - 1] = "E";
    for (int step = 20; step <= 43; ++step) expected[step - 1] = "S";
    expected[44 - 1] = "X";

    EXPECT_EQ(phasesPerStep(world, trigger, ball, 60), expected);
    // The ball flew straight through: no response from a trigger.
    EXPECT_NEAR(world.linearVelocity(ball).x, 5.0f, 1e-5f);
}

TEST(PhysicsContacts, TriggerEventCarriesBothBodiesAndNoPoints) {
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyDef zone = boxDef({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), BodyMotion::Static);
    zone.isTrigger = true;
    zone.userId = 500;
    const BodyId trigger = world.createBody(zone);
    BodyDef ballDef = sphereDef({0.0f, 0.0f, 0.0f}, 0.25f);
    ballDef.userId = 600;
    const BodyId ball = world.createBody(ballDef);
    world.step(kDt);
    ASSERT_EQ(world.contactEvents().size(), 1u);
    const ContactEvent& e = world.contactEvents()[0];
    EXPECT_EQ(e.phase, ContactPhase::Enter);
    EXPECT_TRUE(e.isTrigger);
    EXPECT_EQ(e.bodyA, trigger);  // lower slot index first
    EXPECT_EQ(e.bodyB, ball);
    EXPECT_EQ(e.userIdA, 500u);
    EXPECT_EQ(e.userIdB, 600u);
    EXPECT_TRUE(world.contactPoints(e).empty());
}

TEST(PhysicsContacts, RestingBoxReportsOneEnterThenStaysWithPointsOnTheFloor) {
    PhysicsWorld world;
    const BodyId floor = addFloor(world);
    const BodyId box = world.createBody(boxDef({2.0f, 0.6f, 1.0f}, glm::vec3(0.5f)));
    int enters = 0, exits = 0, stays = 0;
    for (int i = 0; i < 200; ++i) {  // long enough to settle and fall asleep
        world.step(kDt);
        enters += countEvents(world, floor, box, ContactPhase::Enter);
        exits += countEvents(world, floor, box, ContactPhase::Exit);
        stays += countEvents(world, floor, box, ContactPhase::Stay);
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_GT(stays, 180);

    ASSERT_EQ(world.contactEvents().size(), 1u);
    const ContactEvent& e = world.contactEvents()[0];
    EXPECT_FALSE(e.isTrigger);
    ASSERT_EQ(e.bodyA, floor);
    const auto points = world.contactPoints(e);
    ASSERT_GE(points.size(), 3u);  // a face contact
    for (const ContactPoint& p : points) {
        // Normal from B (the box) toward A (the floor): down.
        EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
        EXPECT_NEAR(std::abs(p.point.x - 2.0f), 0.5f, 0.02f);  // the box's bottom corners
        EXPECT_LT(p.separation, 0.01f);
    }
}

TEST(PhysicsContacts, AMovingTriggerLetsWhatItOverlapsSleepAndStillReportsIt) {
    // A fighter's perception volume: a kinematic trigger sphere moved every step, with a crate
    // resting inside it. Moving the trigger must not keep the crate awake (it pushes nothing),
    // and the sleeping crate is still reported inside.
    PhysicsWorld world;
    addFloor(world);
    const BodyId crate = world.createBody(boxDef({0.0f, 0.5f, 0.0f}, glm::vec3(0.5f)));
    BodyDef volume = sphereDef({0.0f, 1.0f, 0.0f}, 3.0f, BodyMotion::Kinematic);
    volume.isTrigger = true;
    const BodyId trigger = world.createBody(volume);
    for (int i = 0; i < 150; ++i) {
        world.setPose(trigger, {{0.01f * float(i % 10), 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
        world.step(kDt);
    }
    EXPECT_TRUE(world.isSleeping(crate));
    EXPECT_EQ(countEvents(world, trigger, crate, ContactPhase::Stay), 1);
}

TEST(PhysicsContacts, DestroyingATouchingBodyGivesItsExitOnceInTheNextStep) {
    PhysicsWorld world;
    BodyDef zone = boxDef({0.0f, 5.0f, 0.0f}, glm::vec3(1.0f), BodyMotion::Static);
    zone.isTrigger = true;
    const BodyId trigger = world.createBody(zone);
    BodyDef ballDef = sphereDef({0.0f, 5.0f, 0.0f}, 0.25f);
    ballDef.useGravity = false;
    ballDef.userId = 42;
    const BodyId ball = world.createBody(ballDef);
    const BodyId floor = addFloor(world);
    const BodyId box = world.createBody(boxDef({5.0f, 0.5f, 0.0f}, glm::vec3(0.5f)));
    stepTimes(world, 150);  // 3 s: the box settles and falls asleep on the floor
    ASSERT_EQ(countEvents(world, trigger, ball, ContactPhase::Stay), 1);
    ASSERT_EQ(countEvents(world, floor, box, ContactPhase::Stay), 1);
    ASSERT_TRUE(world.isSleeping(box));
    const float restingY = world.pose(box).position.y;

    world.destroyBody(ball);
    world.destroyBody(floor);
    // The events of the last step stay readable until the next one.
    EXPECT_EQ(countEvents(world, trigger, ball, ContactPhase::Stay), 1);
    world.step(kDt);
    EXPECT_EQ(countEvents(world, trigger, ball, ContactPhase::Exit), 1);
    EXPECT_EQ(countEvents(world, floor, box, ContactPhase::Exit), 1);
    for (const ContactEvent& e : world.contactEvents()) {
        if (e.bodyB == ball) {
            EXPECT_EQ(e.userIdB, 42u);  // the owner learns who left
        }
    }
    EXPECT_EQ(world.contactEvents().size(), 2u);
    const int more = 5;
    for (int i = 0; i < more; ++i) {
        world.step(kDt);
        EXPECT_TRUE(world.contactEvents().empty());
    }
    // The box lost its floor and must fall, not hang asleep in the air.
    const int n = more + 1;
    EXPECT_NEAR(world.pose(box).position.y, restingY - 9.81f * kDt * kDt * n * (n + 1) / 2.0f, 1e-3f);
}

TEST(PhysicsContacts, DisablingGivesExitAndEnablingGivesEnterAgain) {
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyDef zone = boxDef({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), BodyMotion::Static);
    zone.isTrigger = true;
    const BodyId trigger = world.createBody(zone);
    const BodyId ball = world.createBody(sphereDef({0.0f, 0.0f, 0.0f}, 0.25f));
    world.step(kDt);
    world.setEnabled(ball, false);
    EXPECT_EQ(phasesPerStep(world, trigger, ball, 3), (std::vector<std::string>{"X", "", ""}));
    world.setEnabled(ball, true);
    EXPECT_EQ(phasesPerStep(world, trigger, ball, 2), (std::vector<std::string>{"E", "S"}));
    // Off and on again between two steps: still touching, so no Exit.
    world.setEnabled(trigger, false);
    world.setEnabled(trigger, true);
    EXPECT_EQ(phasesPerStep(world, trigger, ball, 1), (std::vector<std::string>{"S"}));
}

TEST(PhysicsContacts, TwoTriggersIgnoreEachOtherUnlessAsked) {
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyDef a = sphereDef({0.0f, 0.0f, 0.0f}, 0.5f);
    a.isTrigger = true;
    BodyDef b = boxDef({0.5f, 0.0f, 0.0f}, glm::vec3(0.5f), BodyMotion::Kinematic);
    b.isTrigger = true;
    const BodyId first = world.createBody(a);
    const BodyId second = world.createBody(b);
    stepTimes(world, 2);
    EXPECT_TRUE(world.contactEvents().empty());
    world.setTriggersDetectTriggers(true);
    world.step(kDt);
    EXPECT_EQ(countEvents(world, first, second, ContactPhase::Enter), 1);
}

TEST(PhysicsContacts, MovingTriggerDetectsStaticColliders) {
    // A kinematic hit-box trigger swept into a static wall, the way an attack finds scenery.
    PhysicsWorld world;
    const BodyId wall = world.createBody(boxDef({3.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 2.0f}, BodyMotion::Static));
    BodyDef hitDef = sphereDef({0.0f, 0.0f, 0.0f}, 0.5f, BodyMotion::Kinematic);
    hitDef.isTrigger = true;
    const BodyId hitBox = world.createBody(hitDef);
    world.step(kDt);
    EXPECT_TRUE(world.contactEvents().empty());
    world.movePosition(hitBox, {2.2f, 0.0f, 0.0f});
    world.step(kDt);
    EXPECT_EQ(countEvents(world, wall, hitBox, ContactPhase::Enter), 1);
}

TEST(PhysicsContacts, NonDynamicPairsNeitherCollideNorReport) {
    PhysicsWorld world;
    world.createBody(boxDef({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), BodyMotion::Static));
    const BodyId kinematic = world.createBody(boxDef({0.5f, 0.0f, 0.0f}, glm::vec3(1.0f), BodyMotion::Kinematic));
    world.createBody(boxDef({-0.5f, 0.0f, 0.0f}, glm::vec3(1.0f), BodyMotion::Kinematic));
    world.movePosition(kinematic, {0.6f, 0.0f, 0.0f});
    stepTimes(world, 3);
    EXPECT_TRUE(world.contactEvents().empty());
}

TEST(PhysicsContacts, CollisionMatrixStopsTwoLayersColliding) {
    constexpr int kFloorLayer = 8, kPropLayer = 9, kFighterLayer = 10;
    PhysicsWorld world;
    const BodyId floor = addFloor(world, kFloorLayer);
    BodyDef propDef = boxDef({0.0f, 1.0f, 0.0f}, glm::vec3(0.25f));
    propDef.layer = kPropLayer;
    const BodyId prop = world.createBody(propDef);
    BodyDef fighterDef = boxDef({3.0f, 1.0f, 0.0f}, glm::vec3(0.25f));
    fighterDef.layer = kFighterLayer;
    const BodyId fighter = world.createBody(fighterDef);

    world.setLayersCollide(kPropLayer, kFloorLayer, false);
    EXPECT_FALSE(world.layersCollide(kFloorLayer, kPropLayer));  // symmetric
    int propEvents = 0;
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
        propEvents += countEvents(world, floor, prop, ContactPhase::Enter);
    }
    EXPECT_EQ(propEvents, 0);
    EXPECT_LT(world.pose(prop).position.y, -1.0f);            // fell through
    EXPECT_NEAR(world.pose(fighter).position.y, 0.25f, 0.02f);  // other layers still stand

    // Switching a touching pair off: Exit in the next step, and the fighter drops.
    world.setLayersCollide(kFighterLayer, kFloorLayer, false);
    world.step(kDt);
    EXPECT_EQ(countEvents(world, floor, fighter, ContactPhase::Exit), 1);
    stepTimes(world, 30);
    EXPECT_LT(world.pose(fighter).position.y, 0.0f);
}

}  // namespace
}  // namespace engine::physics

namespace engine::physics {
namespace {

/// A handle's place in event order: slot first, then generation (a freed slot's old pairs
/// come before its new body's).
std::pair<uint32_t, uint32_t> rank(BodyId id) { return {id.index, id.generation}; }

/// Whether the last step's events name each pair once, lower slot first, in ascending order.
::testing::AssertionResult inPairOrder(const PhysicsWorld& world) {
    const auto events = world.contactEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        if (e.bodyA.index >= e.bodyB.index)
            return ::testing::AssertionFailure() << "event " << i << " names slot " << e.bodyA.index << " before "
                                                 << e.bodyB.index;
        if (i == 0) continue;
        const ContactEvent& p = events[i - 1];
        if (std::pair(rank(p.bodyA), rank(p.bodyB)) >= std::pair(rank(e.bodyA), rank(e.bodyB)))
            return ::testing::AssertionFailure() << "event " << i << " (" << e.bodyA.index << ", " << e.bodyB.index
                                                 << ") follows (" << p.bodyA.index << ", " << p.bodyB.index << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(PhysicsContacts, EventsNameEachPairOnceInSlotOrderHoweverCrowdedTheWorldIs) {
    struct Case {
        const char* what;
        int farStatics;  // bodies far away that touch nothing, to make contacts few per slot
    };
    for (const Case c : {Case{"a crowded pile", 0}, Case{"a few contacts among many bodies", 400}}) {
        SCOPED_TRACE(c.what);
        PhysicsWorld world;
        for (int i = 0; i < c.farStatics; ++i)
            world.createBody(boxDef({1000.0f + 3.0f * float(i), 0.0f, 1000.0f}, glm::vec3(0.5f), BodyMotion::Static));
        addFloor(world);
        std::vector<BodyId> bodies;
        for (int i = 0; i < 24; ++i)
            bodies.push_back(world.createBody(sphereDef({0.3f * float(i % 5), 0.5f + 0.6f * float(i / 5), 0.0f}, 0.3f)));
        BodyDef dumbbell = boxDef({3.0f, 0.6f, 0.0f}, glm::vec3(0.25f));
        dumbbell.shapes.push_back(ShapeDef::box(glm::vec3(0.25f), {1.0f, 0.0f, 0.0f}));
        world.createBody(dumbbell);  // one pair with the floor through two manifolds
        world.createBody(sphereDef({0.6f, 3.0f, 0.0f}, 1.0f, BodyMotion::Kinematic));
        for (int step = 0; step < 60; ++step) {
            if (step == 20) {
                // Freed slots are taken again by new bodies: slot order is not creation order.
                for (int i = 0; i < 24; i += 3) world.destroyBody(bodies[size_t(i)]);
                for (int i = 0; i < 6; ++i) world.createBody(sphereDef({0.5f * float(i), 4.0f, 0.0f}, 0.3f));
            }
            world.step(kDt);
            ASSERT_TRUE(inPairOrder(world)) << "step " << step;
        }
        EXPECT_GT(world.contactEvents().size(), 10u);
    }
}

}  // namespace engine::physics

namespace engine::physics {

TEST(PhysicsContacts, TeleportingASupportWakesWhatRestsOnItAtOnce) {
    struct Case {
        const char* what;
        bool bodyLeftSinceTheStep;  // the manifolds changed after the last step
    };
    for (const Case c : {Case{"straight after a step", false}, Case{"after another body left", true}}) {
        SCOPED_TRACE(c.what);
        PhysicsWorld world;
        addFloor(world);
        const BodyId plank = world.createBody(boxDef({0.0f, 0.25f, 0.0f}, {2.0f, 0.25f, 1.0f}));
        const BodyId crate = world.createBody(boxDef({0.0f, 1.0f, 0.0f}, glm::vec3(0.5f)));
        const BodyId bystander = world.createBody(boxDef({10.0f, 0.5f, 0.0f}, glm::vec3(0.5f)));
        stepTimes(world, 250);  // 5 s: everything settles and falls asleep
        ASSERT_TRUE(world.isSleeping(plank));
        ASSERT_TRUE(world.isSleeping(crate));
        if (c.bodyLeftSinceTheStep) world.destroyBody(bystander);
        world.setPosition(plank, {0.0f, 0.25f, 20.0f});
        EXPECT_FALSE(world.isSleeping(crate)) << "left in the air with nothing under it";
        const float before = world.pose(crate).position.y;
        world.step(kDt);
        EXPECT_LT(world.pose(crate).position.y, before);
    }
}

}  // namespace engine::physics
