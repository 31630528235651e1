/*
 * Exercises ParticleSystem on its own, with no world or component around it. A test fills in a
 * settings struct, constructs a system from it, starts it with play() or simulate(), steps it with
 * update() and reads back its particles, clock and state. A system built from settings with
 * children is a tree, and commands and updates given to the root pass down it. Tests that compare
 * random results hand the constructor a seed or a random source of their own. Many counts allow
 * one particle either way, since steps such as 0.1 s are not exact in a float.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::EmitterShapeType;
using engine::FloatRange;
using engine::Particle;
using engine::ParticleSystem;
using engine::ParticleSystemSettings;

namespace {

// Motionless particles that outlive every test, emitted only as each test asks.
ParticleSystemSettings still() {
    ParticleSystemSettings s;
    s.name = "Test";
    // Ten seconds without looping: a test that runs for less does not reach the end of the cycle
    // unless it shortens the duration.
    s.duration = 10.0f;
    s.looping = false;
    s.startLifetime = FloatRange::constant(100.0f);
    s.startSpeed = FloatRange::constant(0.0f);
    s.emissionRate = 0.0f;
    s.shape.type = EmitterShapeType::Point;
    return s;
}

// Rounds to the nearest whole number of steps, because a quotient such as 0.4f / 0.1f need not
// come out as exactly 4.
void run(ParticleSystem& system, float seconds, float dt) {
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) system.update(dt);
}

}  // namespace

TEST(ParticleSystem, EmissionRateOverADurationEmitsRateTimesDuration) {
    struct Case {
        float rate;      // particles per second
        float duration;  // seconds
        float dt;        // seconds per frame
    };
    // The frame lengths give both less than one birth per step (7.5 per second at 0.1 s is 0.75)
    // and many (100 per second at 0.25 s is 25), so fractions have to carry over between steps.
    for (const Case c : {Case{10.0f, 2.0f, 1.0f / 60.0f}, Case{7.5f, 3.0f, 0.1f}, Case{100.0f, 1.0f, 0.25f},
                         Case{3.0f, 5.0f, 1.0f / 30.0f}}) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " duration " << c.duration << " dt " << c.dt);
        ParticleSystemSettings s = still();
        s.emissionRate = c.rate;
        s.duration = c.duration;
        ParticleSystem system(s);
        system.play();
        run(system, c.duration + 1.0f, c.dt);  // runs past the end of the (non-looping) cycle
        // The expected totals are 20, 22.5, 100 and 15. The tolerance of 1 covers the half
        // particle and a birth that falls right at the end of the cycle. No particle dies during
        // the run, so the count is the number emitted.
        EXPECT_NEAR(system.particleCount(), c.rate * c.duration, 1.0);
        EXPECT_FALSE(system.isEmitting());
    }
}

TEST(ParticleSystem, BurstEmitsItsCountAtItsTimeInEveryCycle) {
    ParticleSystemSettings s = still();
    s.duration = 1.0f;
    s.looping = true;
    s.bursts = {{0.5f, 20}};
    ParticleSystem system(s);
    system.play();

    // Four steps end at 0.4 s, short of the burst at 0.5 s.
    run(system, 0.4f, 0.1f);
    EXPECT_EQ(system.particleCount(), 0);
    run(system, 0.2f, 0.1f);  // 0.6 s
    ASSERT_EQ(system.particleCount(), 20);
    // Born part-way through the step: aged by the rest of it, not by the whole step.
    EXPECT_NEAR(system.particles()[0].age, 0.1f, 1e-4f);

    // The second burst falls at 1.5 s. The first 20 particles live for 100 s, so the counts add
    // up.
    run(system, 1.0f, 0.1f);  // 1.6 s: the second cycle's burst
    EXPECT_EQ(system.particleCount(), 40);
}

TEST(ParticleSystem, ParticlesDieAfterTheirLifetime) {
    ParticleSystemSettings s = still();
    s.duration = 0.5f;
    s.startLifetime = FloatRange::between(0.5f, 1.0f);
    s.bursts = {{0.0f, 50}};
    ParticleSystem system(s, 7);
    system.play();

    // Twelve steps reach 1.2 s, beyond the longest life of 1 s that a particle born at time 0 can
    // draw.
    for (int i = 0; i < 12; ++i) {
        system.update(0.1f);
        for (const Particle& p : system.particles()) {
            // Holds after each update: a particle that has reached its lifetime must be gone
            // before the update returns.
            EXPECT_LT(p.age, p.lifetime);
            EXPECT_GE(p.lifetime, 0.5f);
            EXPECT_LE(p.lifetime, 1.0f);
        }
        if (i == 3) {
            EXPECT_EQ(system.particleCount(), 50);  // 0.4 s: none can have died yet
        }
    }
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isAlive());
    EXPECT_FALSE(system.isPlaying());  // a finished non-looping system stops by itself
}

TEST(ParticleSystem, StopLetsLiveParticlesDieWhileClearRemovesThemAtOnce) {
    ParticleSystemSettings s = still();
    s.looping = true;
    s.emissionRate = 10.0f;
    s.startLifetime = FloatRange::constant(1.0f);
    ParticleSystem system(s);
    system.play();
    run(system, 2.0f, 0.05f);
    const int live = system.particleCount();
    // Ten births per second with a life of 1 s settle at about ten alive at once.
    EXPECT_NEAR(live, 10, 1);

    system.stop();
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(system.isAlive());
    system.update(0.05f);
    EXPECT_LE(system.particleCount(), live);  // no new ones, the oldest die
    // One more second outlasts even the youngest particle, which was born no later than the stop.
    run(system, 1.0f, 0.05f);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isAlive());

    system.play();
    run(system, 1.0f, 0.05f);
    system.clear();
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isPlaying());  // clearing keeps it playing
    // Emission must go on after clear() without another play().
    run(system, 0.5f, 0.05f);
    EXPECT_GT(system.particleCount(), 0);
    system.stop(true, ParticleSystem::StopBehaviour::StopEmittingAndClear);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isAlive());
}

TEST(ParticleSystem, PauseFreezesParticlesAndPlayResumesTheCycle) {
    ParticleSystemSettings s = still();
    s.emissionRate = 10.0f;
    s.startSpeed = FloatRange::constant(2.0f);
    ParticleSystem system(s);
    system.play();
    run(system, 1.0f, 0.1f);
    system.pause();
    const int count = system.particleCount();
    const glm::vec3 first = system.particles()[0].position;
    const float time = system.time();

    // These updates run on a paused system and must leave count, position and clock untouched.
    run(system, 1.0f, 0.1f);
    EXPECT_TRUE(system.isPaused());
    EXPECT_EQ(system.particleCount(), count);
    EXPECT_EQ(system.particles()[0].position, first);

    system.play();
    EXPECT_EQ(system.time(), time);  // resumed, not restarted
    system.update(0.1f);
    const Particle& moved = system.particles()[0];
    // There is no gravity here, so the velocity is the same before and after the step, and one
    // step moves the particle by exactly velocity times 0.1 s, apart from rounding.
    EXPECT_NEAR(glm::distance(moved.position, first + moved.velocity * 0.1f), 0.0f, 1e-5f);
}

TEST(ParticleSystem, ChildrenFollowTheParentsCommands) {
    ParticleSystemSettings child = still();
    child.name = "Sparks";
    child.bursts = {{0.0f, 5}};
    child.localPosition = {0.0f, 1.0f, 0.0f};
    ParticleSystemSettings parent = still();
    parent.emissionRate = 10.0f;
    // Children are given as settings nested in the parent's, and the constructor builds a system
    // for each of them.
    parent.children = {child};
    ParticleSystem system(parent);
    ASSERT_EQ(system.childCount(), 1u);
    ASSERT_NE(system.child(0), nullptr);
    ParticleSystem& sparks = *system.child(0);
    EXPECT_EQ(sparks.name(), "Sparks");

    system.play(false);
    EXPECT_FALSE(sparks.isPlaying());
    system.stop();
    // Without an argument the commands include the children, in contrast to play(false) above.
    system.play();
    EXPECT_TRUE(sparks.isPlaying());
    system.update(0.1f);  // one update steps the whole tree
    EXPECT_EQ(sparks.particleCount(), 5);

    system.pause();
    EXPECT_TRUE(sparks.isPaused());
    system.clear();
    EXPECT_EQ(sparks.particleCount(), 0);
    system.play();
    system.stop();
    EXPECT_TRUE(sparks.isStopped());

    // The tree is alive while any member still holds particles.
    system.stop(true, ParticleSystem::StopBehaviour::StopEmittingAndClear);
    // Only the child is started. The update still goes through the stopped parent, so a parent
    // must step its children whatever its own state.
    sparks.play();
    system.update(0.1f);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isAlive(true));
    EXPECT_FALSE(system.isAlive(false));

    // Children sit at their local offset on the parent's pose.
    system.setTransform({2.0f, 0.0f, 0.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // A quarter turn about +Z takes the child's offset (0, 1, 0) to (-1, 0, 0), and from the
    // parent at x = 2 that lands on x = 1.
    EXPECT_NEAR(sparks.position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(sparks.position().y, 0.0f, 1e-5f);

    engine::LogCapture capture;
    // Index 1 is one past the only child. The answer is null together with a logged error that
    // names the system and its child count.
    EXPECT_EQ(system.child(1), nullptr);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Particle system 'Test': no child 1 (it has 1)"));
}

TEST(ParticleSystem, MaxParticlesCapsEmission) {
    ParticleSystemSettings s = still();
    s.looping = true;
    s.emissionRate = 1000.0f;
    s.maxParticles = 50;
    // The burst alone asks for twice the cap, so the first update must already cut it to 50.
    s.bursts = {{0.0f, 100}};
    ParticleSystem system(s);
    system.play();
    system.update(0.01f);
    EXPECT_EQ(system.particleCount(), 50);
    // Another second at this rate would add 1000 particles. None of the 50 dies in that time, so
    // no room opens up.
    run(system, 1.0f, 0.02f);
    EXPECT_EQ(system.particleCount(), 50);
}

TEST(ParticleSystem, SameSeedReplaysExactlyAndAnotherSeedDiffers) {
    ParticleSystemSettings s = still();
    s.looping = true;
    s.emissionRate = 30.0f;
    s.startLifetime = FloatRange::between(0.5f, 1.5f);
    s.startSpeed = FloatRange::between(1.0f, 3.0f);
    s.shape.type = EmitterShapeType::Sphere;
    s.gravityModifier = 1.0f;
    // The first two share a seed and the third does not. All three then get the same steps, so
    // only the seed can tell them apart.
    ParticleSystem a(s, 42), b(s, 42), c(s, 43);
    for (ParticleSystem* p : {&a, &b, &c}) {
        p->play();
        run(*p, 3.0f, 1.0f / 60.0f);
    }
    ASSERT_EQ(a.particleCount(), b.particleCount());
    // Lifetimes are random too, so another seed may already show in the number alive. Positions
    // are compared only at indices that both systems have.
    bool differs = c.particleCount() != a.particleCount();
    for (int i = 0; i < a.particleCount(); ++i) {
        // Compared exactly and not within a tolerance: the same seed and the same steps must give
        // the same floats.
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].lifetime, b.particles()[i].lifetime);
        if (i < c.particleCount()) differs = differs || a.particles()[i].position != c.particles()[i].position;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleSystem, ResultDoesNotDependOnHowTimeIsSplit) {
    ParticleSystemSettings s = still();
    s.emissionRate = 20.0f;
    s.startSpeed = FloatRange::between(1.0f, 4.0f);
    s.shape.type = EmitterShapeType::Cone;
    s.gravityModifier = 1.0f;
    // Equal seeds give both systems the same draws, as long as particles are born in the same
    // order. What differs is the split of time: 20 updates of 0.05 s against one simulate() call
    // of 1 s.
    ParticleSystem stepped(s, 5), oneGo(s, 5);
    stepped.play();
    run(stepped, 1.0f, 0.05f);
    // simulate() needs no play() before it.
    oneGo.simulate(1.0f);

    ASSERT_EQ(stepped.particleCount(), oneGo.particleCount());
    for (int i = 0; i < stepped.particleCount(); ++i) {
        EXPECT_NEAR(glm::distance(stepped.particles()[i].position, oneGo.particles()[i].position), 0.0f, 1e-3f);
        EXPECT_NEAR(stepped.particles()[i].age, oneGo.particles()[i].age, 1e-4f);
    }
}

TEST(ParticleSystem, GravityActsInWorldSpaceWhateverTheEmittersRotation) {
    for (const auto space : {engine::SimulationSpace::Local, engine::SimulationSpace::World}) {
        SCOPED_TRACE(space == engine::SimulationSpace::Local ? "local" : "world");
        ParticleSystemSettings s = still();
        s.gravityModifier = 2.0f;
        s.bursts = {{0.0f, 1}};
        s.simulationSpace = space;
        ParticleSystem system(s);
        // A fall applied in the emitter's own axes would be turned by this rotation from (0, -1,
        // 0) to (0, 0, -1), and the y and z checks below would both fail.
        const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        system.setTransform({5.0f, 0.0f, 0.0f}, turned);
        system.play();
        system.update(1.0f);  // born at t = 0, so one full second of fall
        ASSERT_EQ(system.particleCount(), 1);
        const Particle& p = system.particles()[0];

        // Local positions have to be turned and shifted by the emitter's pose before they can be
        // compared in world axes. World-space ones are there already.
        const glm::vec3 world =
            space == engine::SimulationSpace::World ? p.position : system.position() + turned * p.position;
        EXPECT_NEAR(world.x, 5.0f, 1e-4f);
        // The fall is half of g times t squared: 0.5 * 2 * 9.81 * 1 = 9.81 units. Moving the
        // particle for the whole second at its final speed would give twice that.
        EXPECT_NEAR(world.y, -0.5f * 2.0f * 9.81f, 1e-3f);
        EXPECT_NEAR(world.z, 0.0f, 1e-4f);
    }
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhenTheEmitterMoves) {
    ParticleSystemSettings s = still();
    s.bursts = {{0.0f, 1}};
    s.simulationSpace = engine::SimulationSpace::World;
    ParticleSystem system(s);
    // The quaternion constructor takes w first, so (1, 0, 0, 0) means no rotation.
    system.setTransform({3.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    system.play();
    system.update(0.1f);
    system.setTransform({-3.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    system.update(0.1f);
    // Compared exactly, because a particle without speed or gravity has no reason to have its
    // position touched after birth.
    EXPECT_EQ(system.particles()[0].position, glm::vec3(3.0f, 0.0f, 0.0f));
}

TEST(ParticleSystem, ShapesEmitInsideTheirVolumeInTheirDirections) {
    ParticleSystemSettings s = still();
    s.startSpeed = FloatRange::constant(1.0f);
    s.bursts = {{0.0f, 200}};

    // The fields stand in the order type, radius, angle, box size. This cone therefore starts from
    // a single point, and the next one from a disc of radius 2.
    s.shape = {EmitterShapeType::Cone, 0.0f, glm::radians(30.0f), glm::vec3(1.0f)};
    ParticleSystem cone(s, 3);
    s.shape = {EmitterShapeType::Cone, 2.0f, glm::radians(30.0f), glm::vec3(1.0f)};
    ParticleSystem disc(s, 3);
    s.shape = {EmitterShapeType::Sphere, 2.0f, 0.0f, glm::vec3(1.0f)};
    ParticleSystem sphere(s, 3);
    s.shape = {EmitterShapeType::Box, 0.0f, 0.0f, glm::vec3(2.0f, 4.0f, 6.0f)};
    ParticleSystem box(s, 3);
    // A microsecond is enough to release the burst at time 0, and at speed 1 it moves a particle
    // by at most 1e-6 units. The positions are therefore still those at birth, well within the
    // tolerances below.
    for (ParticleSystem* p : {&cone, &disc, &sphere, &box}) p->simulate(1e-6f);

    const float cos30 = std::cos(glm::radians(30.0f));
    // The z of a unit vector is the cosine of its angle to +Z, so a value of at least cos 30,
    // about 0.866, means at most 30 degrees off the axis.
    for (const Particle& p : cone.particles()) EXPECT_GE(glm::normalize(p.velocity).z, cos30 - 1e-5f);
    for (const Particle& p : disc.particles()) {
        EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-4f);
        EXPECT_GE(glm::normalize(p.velocity).z, cos30 - 1e-5f);
    }
    for (const Particle& p : sphere.particles()) {
        EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
        // The small negative bound leaves room for rounding when a particle is born close to the
        // centre, where the product is near 0.
        EXPECT_GT(glm::dot(p.position, p.velocity), -1e-6f);  // outwards
    }
    for (const Particle& p : box.particles()) {
        // The box size gives full edge lengths, so 2 by 4 by 6 allows half of each on either side
        // of the centre: 1, 2 and 3.
        EXPECT_LE(std::abs(p.position.x), 1.0f + 1e-4f);
        EXPECT_LE(std::abs(p.position.y), 2.0f + 1e-4f);
        EXPECT_LE(std::abs(p.position.z), 3.0f + 1e-4f);
        EXPECT_NEAR(glm::normalize(p.velocity).z, 1.0f, 1e-5f);
    }
}

TEST(ParticleSystem, StartDelayHoldsBackTheFirstEmission) {
    ParticleSystemSettings s = still();
    s.startDelay = 0.5f;
    s.bursts = {{0.0f, 3}};
    ParticleSystem system(s);
    system.play();
    system.update(0.4f);
    // During the delay the system does not count as emitting, even though play() has been called.
    EXPECT_FALSE(system.isEmitting());
    EXPECT_EQ(system.particleCount(), 0);
    system.update(0.2f);
    EXPECT_TRUE(system.isEmitting());
    ASSERT_EQ(system.particleCount(), 3);
    // The second update runs from 0.4 to 0.6 s and the delay ends at 0.5 s, so the burst is 0.1 s
    // old and not the full 0.2 s of the step.
    EXPECT_NEAR(system.particles()[0].age, 0.1f, 1e-5f);
}

TEST(ParticleSystem, SimulateFastForwardsThenHoldsAndRestartRewinds) {
    ParticleSystemSettings s = still();
    s.emissionRate = 10.0f;
    ParticleSystem system(s);
    system.simulate(0.5f);
    EXPECT_TRUE(system.isPaused());
    EXPECT_NEAR(system.particleCount(), 5, 1);
    EXPECT_FLOAT_EQ(system.time(), 0.5f);

    // The last argument chooses between starting over and going on. With false, the new 0.5 s is
    // added to the 0.5 s already simulated.
    system.simulate(0.5f, true, false);  // continues
    EXPECT_FLOAT_EQ(system.time(), 1.0f);
    system.play();
    system.update(0.5f);
    // play() carries on from the simulated second and keeps its particles: 1.5 s at 10 per second
    // makes 15.
    EXPECT_NEAR(system.particleCount(), 15, 1);

    // Simulating 0 s with a restart drops the particles and sets the clock back without emitting
    // anything.
    system.simulate(0.0f, true, true);  // back to the first moment
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_EQ(system.time(), 0.0f);
    system.play();
    system.update(0.2f);
    // Two particles for 0.2 s: nothing of the earlier 15 may be left over.
    EXPECT_NEAR(system.particleCount(), 2, 1);
}

TEST(ParticleSystem, PrewarmStartsWithAFullCycleOfParticles) {
    ParticleSystemSettings s = still();
    s.looping = true;
    s.prewarm = true;
    s.duration = 2.0f;
    s.emissionRate = 10.0f;
    s.startLifetime = FloatRange::constant(1.0f);
    ParticleSystem system(s);
    // No update follows, so play() itself must run the 2 s cycle in advance. It emits about 20
    // particles, and those from the first second have died by its end.
    system.play();
    EXPECT_NEAR(system.particleCount(), 10, 1);  // a lifetime's worth of the cycle survives
}

TEST(ParticleSystem, SizeAndColourFollowTheirLifetimeCurves) {
    ParticleSystemSettings s = still();
    s.startLifetime = FloatRange::constant(2.0f);
    s.startSize = FloatRange::constant(4.0f);
    s.startColour = {1.0f, 0.5f, 0.0f, 1.0f};
    s.bursts = {{0.0f, 1}};
    s.sizeOverLifetime.add(0.0f, 1.0f);
    s.sizeOverLifetime.add(1.0f, 0.0f);
    s.colourOverLifetime.add(0.0f, {1, 1, 1, 1});
    s.colourOverLifetime.add(0.5f, {1, 1, 1, 0});
    ParticleSystem system(s);
    system.play();
    system.update(0.5f);  // a quarter of its life
    ASSERT_EQ(system.particleCount(), 1);
    const Particle& p = system.particles()[0];
    // At 0.5 s of a 2 s life the curves are read at 0.25. The size factor is 0.75 there, and 4 *
    // 0.75 = 3. Alpha falls to 0 by 0.5, so it is halfway down at 0.5, while green keeps its start
    // value of 0.5 times a factor of 1.
    EXPECT_NEAR(p.size, 3.0f, 1e-5f);
    EXPECT_NEAR(p.colour.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.colour.g, 0.5f, 1e-5f);
}

TEST(ParticleSystem, InjectedRandomSourceDrivesEveryDraw) {
    ParticleSystemSettings s = still();
    s.startLifetime = FloatRange::between(1.0f, 3.0f);
    s.startSize = FloatRange::between(0.0f, 1.0f);
    s.bursts = {{0.0f, 4}};
    int draws = 0;
    // A callable can take the place of a seed. A constant 0.5 puts each range at its midpoint: 1
    // to 3 gives 2, and 0 to 1 gives 0.5. The counter is captured by reference, so it is declared
    // before the system and outlives it.
    ParticleSystem system(s, [&draws] {
        ++draws;
        return 0.5f;
    });
    system.simulate(0.01f);
    ASSERT_EQ(system.particleCount(), 4);
    EXPECT_GT(draws, 0);
    for (const Particle& p : system.particles()) {
        EXPECT_FLOAT_EQ(p.lifetime, 2.0f);
        EXPECT_FLOAT_EQ(p.startSize, 0.5f);
    }
}

TEST(ParticleSystem, InvalidSettingsAreLoggedAndReplaced) {
    // The capture has to exist before the system does, because the warnings come from the
    // constructor.
    engine::LogCapture capture;
    ParticleSystemSettings s = still();
    s.duration = 0.0f;
    s.maxParticles = -3;
    ParticleSystem system(s);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "Particle system 'Test': duration must be > 0; using 1"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning,
                                 "Particle system 'Test': maxParticles must be in 0..100000; using 1000"));
    system.play();
    run(system, 2.0f, 0.1f);
    // The replacement duration of 1 s is really in use: without looping or particles, the system
    // has ended by itself within the 2 s.
    EXPECT_FALSE(system.isPlaying());
}

TEST(ParticleSystem, MainSettingsChangeBetweenPlays) {
    ParticleSystemSettings s = still();
    s.emissionRate = 10.0f;
    ParticleSystem system(s);
    system.play();
    run(system, 1.0f, 0.1f);
    // The clock stands at about 1 s, beyond the new end. The setter itself ends the cycle and
    // pulls the time back to 0.5 s, with no update in between.
    system.setDuration(0.5f);  // already past it: the cycle ends
    EXPECT_FALSE(system.isEmitting());
    EXPECT_FLOAT_EQ(system.time(), 0.5f);

    // Clearing first matters for the lifetime check below, since the particles emitted so far were
    // born with a lifetime of 100 s.
    system.stop(true, ParticleSystem::StopBehaviour::StopEmittingAndClear);
    system.setStartLifetime(FloatRange::constant(0.25f));
    system.setLooping(true);
    system.play();
    run(system, 2.0f, 0.1f);
    // 2 s span four cycles of 0.5 s, so a system that did not loop would have ended long before.
    EXPECT_TRUE(system.isEmitting());  // looping now
    for (const Particle& p : system.particles()) EXPECT_FLOAT_EQ(p.lifetime, 0.25f);

    engine::LogCapture capture;
    // A bad value given to the setter leaves the current one in place, whereas the constructor,
    // which has no earlier value to keep, falls back to 1.
    system.setDuration(-1.0f);
    EXPECT_FLOAT_EQ(system.settings().duration, 0.5f);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning,
                                 "Particle system 'Test': duration must be > 0; keeping 0.5"));
}
