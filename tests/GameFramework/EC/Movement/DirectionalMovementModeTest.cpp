/*
 * Drives a DirectionalMovementMode through its MovementComponent and compares position, facing,
 * speed and logged warnings with values worked out by hand. A test passes its settings to Fighter
 * as a callback, which runs before the mode is handed to the component, then calls Activate and
 * steps the world with world.tick or Frames. Fighter keeps raw pointers to the newest mode and
 * component in the fixture, so later calls such as SetDVRotator or PauseMove act on the fighter
 * built last. The expected numbers depend on the exact tick length and tick count, so changing
 * either means working them out again.
 */
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "MovementTestSupport.h"

using namespace movement_test;

namespace {

struct DirectionalTest : MovementFixture {
    DirectionalMovementMode* mode = nullptr;
    MovementComponent* movement = nullptr;

    /// A started fighter with a directional mode set up by `configure`.
    template <class F>
    SceneObject& Fighter(F&& configure, const glm::vec3& position = glm::vec3(0.0f)) {
        SceneObject& o = NewObject("Fighter", position);
        auto m = std::make_unique<DirectionalMovementMode>();
        // Taken before the move below hands ownership to the component. A second Fighter call
        // overwrites both fixture pointers, so a test with several fighters reaches only the
        // newest through them.
        mode = m.get();
        configure(*m);
        movement = &AddMovement(o, One(std::move(m)));
        // Set before the caller runs Activate, so the movement begins by itself and the tests need
        // no StartMove.
        movement->startMode = MovementComponent::StartMode::StartOnPlay;
        return o;
    }

    // Yaw in degrees measured from +Z towards +X, hence x before z: (0, 0, 1) gives 0 and (1, 0,
    // 0) gives 90.
    static float YawOf(const glm::vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }
};

}  // namespace

TEST_F(DirectionalTest, AcceleratesToItsMaximumSpeedAndCoversTheComputedDistance) {
    const float a = 4.0f, vMax = 2.0f, dt = 0.05f;
    SceneObject& o = Fighter([&](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {0, 0, 1};
        m.useAcceleration = true;
        m.acceleration = a;
        m.maxSpeed = vMax;
    });
    Activate(o);
    // The speed grows by a·dt per tick: vMax / (a·dt) ticks to reach it (0.5 s).
    const int rampTicks = static_cast<int>(std::lround(vMax / (a * dt)));
    // Nine ticks bring the speed to 9 × 0.2 = 1.8 m/s, just under the limit of 2; the single tick
    // after the check reaches it.
    Frames(rampTicks - 1, dt);
    EXPECT_LT(mode->CurrentSpeed(), vMax);
    world.tick(dt);
    EXPECT_FLOAT_EQ(mode->CurrentSpeed(), vMax);
    EXPECT_FLOAT_EQ(mode->MovementSpeed(), vMax);

    const int cruiseTicks = 10;
    Frames(cruiseTicks, dt);
    EXPECT_FLOAT_EQ(mode->CurrentSpeed(), vMax);
    // Ramp: Σ k·a·dt·dt for k = 1..n; then vMax·dt per tick.
    const float ramp = a * dt * dt * rampTicks * (rampTicks + 1) / 2.0f;
    // With these numbers the ramp covers 0.01 × 55 = 0.55 m and the cruise 2 × 0.05 × 10 = 1 m, so
    // z ends near 1.55. Counting tick k with speed k·a·dt means the speed is raised before the
    // entity is moved.
    const float expected = ramp + vMax * dt * cruiseTicks;
    EXPECT_NEAR(o.transform().position().z, expected, 1e-4f);
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-6f);
}

TEST_F(DirectionalTest, CustomDirectionIsRotatedByTheRotatorAndScaledByTheModifier) {
    SceneObject& o = Fighter([](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {1, 0, 0};
        m.movementSpeed = 2.0f;
    });
    Activate(o);
    mode->SetDVRotator(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    mode->SetMovementSpeedModifier(0.5f);
    Frames(10, 0.02f);
    // +X turned 90° about +Y is -Z; 2 m/s × 0.5 for 0.2 s.
    EXPECT_NEAR(glm::distance(o.transform().position(), glm::vec3(0, 0, -0.2f)), 0.0f, 1e-5f);

    mode->SetDirectionVector({0, 0, 1});  // written from outside, used as is from the next tick
    world.tick(0.02f);
    // The rotator and the modifier still apply to the new vector: +Z turned 90° about +Y is +X,
    // and 2 m/s × 0.5 × 0.02 s is 0.02 m.
    EXPECT_NEAR(movement->FrameDelta().x, 0.02f, 1e-6f);
}

TEST_F(DirectionalTest, DirectionSourcesTable) {
    struct Case {
        const char* name;
        bool invert;
        float ownYawDegrees;   // the entity's facing when the direction comes from it
        glm::vec3 expected;    // unit direction of travel
    };
    const Case cases[] = {
        {"own facing", false, 0.0f, {0, 0, 1}},
        {"own facing turned", false, 90.0f, {1, 0, 0}},
        {"inverted", true, 90.0f, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // customDirection stays unset here, which makes the entity's own facing the source of the
        // direction.
        SceneObject& o = Fighter([&](DirectionalMovementMode& m) { m.invertDirection = c.invert; });
        o.transform().setRotation(glm::angleAxis(glm::radians(c.ownYawDegrees), glm::vec3(0, 1, 0)));
        Activate(o);
        Frames(5, 0.02f);
        // No speed is configured, so 0.1 m after 5 × 0.02 s relies on a default of 1 m/s.
        EXPECT_NEAR(glm::distance(o.transform().position(), c.expected * 0.1f), 0.0f, 1e-5f);
        // Removes the fighter before the next case builds its own. From here until that Fighter
        // call, mode and movement must not be used.
        world.destroyImmediate(&o);
    }
}

TEST_F(DirectionalTest, DirectionTargetChildIsFollowedAndAMissingOneFallsBackWithAWarning) {
    SceneObject& o = Fighter([](DirectionalMovementMode& m) {
        m.useCustomDirectionTarget = true;
        m.directionTargetTransformName = "Aim";
    });
    SceneObject& aim = world.createObject("Aim", &o.transform());
    // The parent stands at the origin, so the offset (3, 0, 4) of length 5 gives the unit
    // direction (0.6, 0, 0.8).
    aim.transform().setLocalPosition({3, 0, 4});
    Activate(o);
    world.tick(0.02f);
    EXPECT_EQ(mode->DirectionTargetTransform(), &aim);
    EXPECT_NEAR(glm::distance(o.transform().position(), glm::vec3(0.6f, 0, 0.8f) * 0.02f), 0.0f, 1e-5f);

    // Created after the first fighter has run, so the exact list below holds the warnings of the
    // second one alone.
    LogCapture log;
    SceneObject& lost = Fighter([](DirectionalMovementMode& m) {
        m.useCustomDirectionTarget = true;
        m.directionTargetTransformName = "Nowhere";
    });
    // Renamed before activation because the warning quotes the entity's name.
    lost.setName("Lost");
    Activate(lost);
    world.tick(0.02f);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"Couldn't find Nowhere in entity Lost. Using gameObject itself."});
    EXPECT_EQ(mode->DirectionTargetTransform(), &lost);
}

TEST_F(DirectionalTest, FacesAlongItsMovementWithOrWithoutTheVerticalPart) {
    struct Case {
        bool ignoreY;
        glm::vec3 expectedForward;
    };
    const float s = 1.0f / std::sqrt(2.0f);
    // The direction (1, 1, 0) normalises to (s, s, 0); without its vertical part it becomes (1, 0,
    // 0).
    const Case cases[] = {{false, {s, s, 0}}, {true, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignoreY);
        SceneObject& o = Fighter([&](DirectionalMovementMode& m) {
            m.customDirection = true;
            m.directionVector = {1, 1, 0};
            m.lookInMovementDirection = true;
            m.ignoreYInLook = c.ignoreY;
        });
        Activate(o);
        world.tick(0.02f);
        EXPECT_NEAR(glm::distance(o.transform().forward(), c.expectedForward), 0.0f, 1e-5f);
        world.destroyImmediate(&o);
    }
}

TEST_F(DirectionalTest, ZeroDirectionLeavesTheEntityInPlaceAndItsFacingAlone) {
    SceneObject& o = Fighter([](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {0.000001f, 0, 0};  // below the zero length: normalised to zero
        m.lookInMovementDirection = true;
    });
    const glm::quat facing = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    // A yaw of 30° differs from both the default facing and the +X direction, so a reset or a turn
    // towards the tiny vector would show.
    o.transform().setRotation(facing);
    Activate(o);
    Frames(5, 0.02f);
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(o.transform().forward(), facing * glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
}

TEST_F(DirectionalTest, AvoidanceTurnsThreeDegreesPerTickAndSnapsBackOnceClear) {
    SceneObject& o = Fighter([](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {0, 0, 1};
        m.avoidance = true;
    });
    SceneObject& rock = world.createObject("Rock");
    rock.transform().setPosition({0, 0, 3});
    mode->AddAvoidanceTarget(&rock);
    Activate(o);
    world.tick(0.02f);  // 150 °/s × 0.02 s
    EXPECT_NEAR(YawOf(movement->FrameDelta()), 3.0f, 1e-3f);
    world.tick(0.02f);
    // The turn adds up over ticks while the rock stays ahead and near.
    EXPECT_NEAR(YawOf(movement->FrameDelta()), 6.0f, 1e-3f);

    rock.transform().setPosition({0, 0, -3});  // behind
    world.tick(0.02f);
    // A return at the turning rate would still leave 3° here; 0° shows that the whole turn is
    // dropped in one tick.
    EXPECT_NEAR(YawOf(movement->FrameDelta()), 0.0f, 1e-4f);

    // Placed relative to the fighter, which has moved by now, so the distance is exactly 6 m
    // straight ahead and range alone decides.
    rock.transform().setPosition(o.transform().position() + glm::vec3(0, 0, 6));  // beyond 5.5 m
    world.tick(0.02f);
    EXPECT_NEAR(YawOf(movement->FrameDelta()), 0.0f, 1e-4f);
}

TEST_F(DirectionalTest, AvoidanceListAddsDuplicatesAndRemovesTheFirstOccurrence) {
    SceneObject& o = Fighter([](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {0, 0, 1};
        m.avoidance = true;
    });
    SceneObject& rock = world.createObject("Rock");
    rock.transform().setPosition({0, 0, 3});
    mode->AddAvoidanceTarget(&rock);
    mode->AddAvoidanceTarget(&rock);
    Activate(o);
    world.tick(0.02f);  // two obstacles ahead: 6° in one tick
    EXPECT_NEAR(YawOf(movement->FrameDelta()), 6.0f, 1e-3f);
    mode->RemoveAvoidanceTarget(&rock);
    // One of the two entries remains, so a target added twice must also be removed twice.
    EXPECT_EQ(mode->avoidanceGOs.size(), 1u);
}

TEST_F(DirectionalTest, ConstraintKeepsTheEntityWithinTheAnchorDistance) {
    SceneObject& anchor = world.createObject("Anchor");
    SceneObject& o = Fighter([&](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {1, 0, 0};
        m.movementSpeed = 10.0f;
        m.constraintTarget = &anchor;
        m.constraintMaxDistance = 1.5f;
    });
    Activate(o);
    Frames(20, 0.02f);
    // At 10 m/s a tick covers 0.2 m, and 20 ticks would reach x = 4 without the constraint.
    EXPECT_NEAR(o.transform().position().x, 1.5f, 1e-5f);
    mode->RemoveConstraint();
    EXPECT_EQ(mode->constraintMaxDistance, 0.0f);
    world.tick(0.02f);
    // The next tick is free again and adds its full 0.2 m to 1.5.
    EXPECT_NEAR(o.transform().position().x, 1.7f, 1e-5f);
}

TEST_F(DirectionalTest, RigidbodyRequiredButMissingStopsTheModeWithItsWarnings) {
    // Must exist before Activate, or warnings logged during the start would be missed.
    LogCapture log;
    SceneObject& o = Fighter([](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {1, 0, 0};
        m.useRigidbody = true;
    });
    Activate(o);
    Frames(5, 0.02f);
    EXPECT_FALSE(mode->CanUpdate());
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
    // The whole list is compared, so the order counts and neither warning may repeat during the
    // five ticks.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "DirectionalMovementComponent in entity Fighter needs a rigidbody in the GameObject.",
                  "Using rigidbody but update mode is not set to fixed in MovementComponent of entity Fighter. Will not update."}));
}

TEST_F(DirectionalTest, WithARigidbodyTheBodyIsMovedAtTheModeSpeed) {
    world.getOrAddSystem<PhysicsSystem>();
    SceneObject& o = Fighter([](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {0, 0, 1};
        m.movementSpeed = 3.0f;
        m.useRigidbody = true;
        m.lookInMovementDirection = true;
        m.useAcceleration = true;  // not applied on the body path
        m.acceleration = 100.0f;
        m.maxSpeed = 100.0f;
    });
    auto* body = o.addComponent<Rigidbody>();
    body->isKinematic = true;
    // Set before Activate, since the mode refuses to update with a rigidbody when the component is
    // not in Fixed mode.
    movement->updateMode = UpdateMode::Fixed;
    Activate(o);
    Frames(10, 0.02f);
    EXPECT_TRUE(mode->CanUpdate());
    // Constant speed gives 0.6 m. If the acceleration were applied, the ramp would give 100 ×
    // 0.02² × 55 = 2.2 m.
    EXPECT_NEAR(body->position().z, 3.0f * 0.02f * 10, 1e-4f);
}

TEST_F(DirectionalTest, TurnByTurnsInTheEntitysOwnFrameOnlyWhileMoving) {
    SceneObject& o = Fighter([](DirectionalMovementMode& m) {
        m.customDirection = true;
        m.directionVector = {0, 0, 1};
    });
    Activate(o);
    world.tick(0.02f);
    movement->TurnBy(90.0f, {0, 1, 0});
    // No tick runs between the call and the check, so TurnBy acts at once.
    EXPECT_NEAR(glm::distance(o.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    movement->PauseMove(false);
    movement->TurnBy(90.0f, {0, 1, 0});
    // A second quarter turn would face -Z; the unchanged +X shows that the pause blocks it.
    EXPECT_NEAR(glm::distance(o.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}
