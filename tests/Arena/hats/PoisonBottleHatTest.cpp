// The poison bottle hat, its TargetedProjectile lob, the bottle and the puddle, in a headless
// world with real physics steps: the shipped templates where the data matters, code-made
// projectiles where the arc's numbers do.

#include <cmath>
#include <string>
#include <vector>

#include "Arena/HatAIComponent.h"
#include "Arena/PoisonBottleHat.h"
#include "Arena/PoisonBottleProjectile.h"
#include "Arena/PoisonPuddle.h"
#include "Arena/SessionManager.h"
#include "Arena/TargetedProjectile.h"
#include "engine/physics/SphereCollider.h"
#include "HatFixture.h"

using namespace hatstest;

namespace {

// Shared ground for the poison tests. It renames the fixture's floor, drops shipped bottles
// without a throw, and builds a code-made launcher whose arc can be checked against plain
// arithmetic. Objects a test creates live in the fixture's world, so tests that loop over cases
// remove their leftovers themselves.
class PoisonWorld : public HatWorld {
protected:
    void SetUp() override {
        HatWorld::SetUp();
        // The fixture's floor becomes an arena floor the bottle breaks on.
        world.findByName("Floor")->setName("Arena");
    }
    void TearDown() override {
        // The session instance is static state that does not belong to this world, so it is
        // cleared while the world still exists. The next test then starts without a session.
        SessionManager::instance().reset();
        HatWorld::TearDown();
    }

    /// A session (inactive: its list only) whose players are `fighters`.
    void Register(const std::vector<Fighter>& fighters) {
        SceneObject& o = world.createObject("Session");
        // The object is switched off before the component is added, and the instance is assigned
        // by hand below. The hat then finds a player list without any session running around it.
        o.setActive(false);
        auto* session = o.addComponent<SessionManager>();
        SessionManager::instance() = session;
        for (const Fighter& f : fighters) session->players.emplace_back(f.entity);
    }

    /// A static box floor named `name`, top at y = 0, centred on (x, z).
    SceneObject& MakeFloor(const std::string& name, float x, float z, float size = 3.0f) {
        SceneObject& floor = world.createObject(name);
        floor.setLayer(layers::fromName("Floor"));
        // The box is 1 m high and centred at y = -0.5, which puts its top at 0. A caller that
        // moves the floor has to keep this half metre in mind: a centre at 1.5 gives a top at 2.
        floor.transform().setPosition({x, -0.5f, z});
        floor.addComponent<BoxCollider>()->size = glm::vec3(size, 1.0f, size);
        return floor;
    }

    /// A shipped bottle, already handed to physics, `height` metres above `at`, thrown by `thrower`.
    PoisonBottleProjectile* DropBottle(const glm::vec3& at, float height, Entity* thrower) {
        SceneObject* bottle = world.instantiate(*Template::load("templates/hats/PoisonBottleProjectile.json"),
                                                at + glm::vec3(0, height, 0), glm::quat(1, 0, 0, 0));
        EXPECT_NE(bottle, nullptr);
        // This stands in for what TargetedProjectile does at the end of a flight. From here
        // gravity and collisions move the bottle, so it falls straight down.
        bottle->getComponent<Rigidbody>()->setKinematic(false);
        auto* p = bottle->getComponent<PoisonBottleProjectile>();
        p->SetThrower(thrower);
        return p;
    }

    // The current puddle, or null. One that is already asked to go counts as absent, because a
    // destroyed object can still be found until its frame ends. With several puddles this returns
    // just one, so a test that needs their number counts by name.
    PoisonPuddle* Puddle() {
        SceneObject* o = world.findByName("PoisonPuddle");
        return o && !o->isDestroyRequested() ? o->getComponent<PoisonPuddle>() : nullptr;
    }

    /// The shipped hat, worn by `wearer` (not yet fighting).
    PoisonBottleHat* WearShippedHat(const Fighter& wearer) {
        SceneObject* o = world.instantiate(*Template::load("templates/hats/PoisonBottleHat.json"));
        EXPECT_NE(o, nullptr);
        auto* hat = o->getComponent<PoisonBottleHat>();
        Frames(1);
        wearer.props->EquipProp(hat, true);
        return hat;
    }

    /// One accepted throw: the use asks for the attack and the throw clip's event deals its hit
    /// moment; runs until the frame in which the hat paid for it (or gave up).
    void Throw(const Fighter& wearer, PoisonBottleHat* hat) {
        // The last throw uses the hat up, after which the raw pointer must not be read. The
        // checked reference is taken first and the loop below asks it before touching the hat.
        const Ref<PoisonBottleHat> worn(hat);
        const float before = hat->HatStamina();
        wearer.props->UseProp();
        wearer.props->UnuseProp();
        // The wait ends on any change of stamina, on the hat's removal, or after 60 frames.
        // Stopping in the very frame of the payment matters to callers that compare the bottle's
        // position with its launch data.
        for (int i = 0; i < 60 && worn.get() && !worn->sceneObject().isDestroyRequested() && worn->HatStamina() == before; ++i)
            Frames(1);
    }

    // The cast drops a fraction of a frame, so one extra frame makes up for the rounding and the
    // other lets the cool-down clear.
    void WaitOutCooldown(const Fighter& f) { Frames(static_cast<int>(f.fighting->attackCooldownTime / kFrame) + 2); }

    /// A kinematic ball projectile (no bottle behaviour), a thrower object carrying a
    /// TargetedProjectile that spawns it at `spawnAt`, and its target, a bare object at
    /// `targetAt` (Target()); `reached` counts its onReached.
    TargetedProjectile* MakeLauncher(const glm::vec3& spawnAt, const glm::vec3& targetAt) {
        SceneObject& target = world.createObject("Target");
        target.transform().setPosition(targetAt);
        SceneObject& o = world.createObject("Launcher");
        // The launcher stays inactive until its spawn point, prefab, target and listener are in
        // place, so it never runs half set up.
        o.setActive(false);
        SceneObject& spawn = world.createObject("Spawn", &o.transform());
        spawn.transform().setPosition(spawnAt);
        auto* tp = o.addComponent<TargetedProjectile>();
        tp->spawnLocation = &spawn;
        // The ball starts kinematic because the launcher moves it along the arc itself. The tests
        // read the switch to non-kinematic as the sign that the flight was handed over to physics.
        tp->projectilePrefab = Template::fromText(R"({"name": "Ball", "components": [
            {"type": "Rigidbody", "mass": 0.5, "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1}]})",
                                                  "ball.json");
        tp->SetTarget(&target.transform());
        tp->onReached.addListener([this](Transform*) { ++reached; });
        o.setActive(true);
        return tp;
    }
    // Counts arrivals of every launcher made in the same test, so a test with several launchers
    // would see their sum.
    int reached = 0;
};

}  // namespace

// ---- the flight

TEST(TargetedProjectileHoming, SidewaysSpeedFollowsTheDistanceAndNeverPassesTheTarget) {
    struct Case {
        float targetX, projectileX, distance, dt, speed;
    };
    // Within 10 m the speed is 3 + 3 * (10 - distance) / 10: 5 m gives 3 + 1.5 = 4.5, 2 m gives 3
    // + 2.4 = 5.4, and exactly 10 m already belongs to this band with 3. The sign comes from which
    // side the target is on. In the last row 5.55 m/s over a whole second exceeds the 1.5 m
    // offset, so the speed drops to 1.5 / 1.
    const std::vector<Case> cases = {
        {0.9f, 0.0f, 5.0f, 0.02f, 0.0f},     // within 1 m on x: no correction
        {-0.99f, 0.0f, 0.5f, 0.02f, 0.0f},
        {5.0f, 0.0f, 12.0f, 0.02f, 2.0f},    // farther than 10 m: 2 m/s
        {-5.0f, 0.0f, 10.5f, 0.02f, -2.0f},  // towards a smaller x: negative
        {5.0f, 0.0f, 10.0f, 0.02f, 3.0f},    // from 10 m inward: 3 rising to 6
        {3.0f, 0.0f, 5.0f, 0.02f, 4.5f},
        {-1.5f, 0.0f, 2.0f, 0.02f, -5.4f},
        {2.0f, 1.0f, 0.0f, 0.02f, 6.0f},
        {1.5f, 0.0f, 1.5f, 1.0f, 1.5f},      // a step of 5.55 m would pass the target: the rest of the way
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TargetedProjectile::SidewaysSpeed(c.targetX, c.projectileX, c.distance, c.dt), c.speed, 1e-5f)
            << c.targetX << " from " << c.projectileX << " at " << c.distance << " m";
}

// Recomputes the launch speeds from the distance, then integrates the same arc beside the
// component and compares the end points. The handover is checked frame by frame: no arrival during
// the steps, one just after them, and none later.
TEST_F(PoisonWorld, TheLobFollowsItsComputedArcThenPhysicsTakesOverAndOnReachedFiresOnce) {
    // Straight ahead: the throw's frame is the world's.
    TargetedProjectile* tp = MakeLauncher({0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, 4.0f});
    std::vector<Transform*> thrown, reachedWith;
    tp->onThrowReceived.addListener([&](Transform* t) { thrown.push_back(t); });
    tp->onReached.addListener([&](Transform* t) { reachedWith.push_back(t); });
    // The launcher gets a frame to start before it is asked to throw.
    Frames(1);
    tp->ThrowProjectile();  // at the target set before

    ASSERT_EQ(thrown.size(), 1u);
    Rigidbody* ball = tp->ProjectileRB();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(&ball->transform(), thrown[0]);
    const float d = 4.0f;
    const float a = glm::radians(30.0f);
    // The range formula for a 30 degree launch on level ground, solved for speed. For 4 m it gives
    // sqrt(39.2 / 0.866), about 6.73 m/s, so Vx is about 5.83, Vy about 3.36 and the flight lasts
    // about 0.69 s.
    const float v = std::sqrt(d * 9.8f / std::sin(2.0f * a));
    EXPECT_NEAR(tp->Vx, v * std::cos(a), 1e-4f);
    EXPECT_NEAR(tp->Vy, v * std::sin(a), 1e-4f);
    EXPECT_NEAR(tp->flightDuration, d / tp->Vx, 1e-5f);
    EXPECT_TRUE(ball->isKinematic);

    // Step by step: forward at half the horizontal speed, the ballistic rise and fall, no sideways move.
    glm::vec3 expected(0.0f, 3.0f, 0.0f);
    // The flight ends on the first whole step at or past its duration. The small subtraction keeps
    // a duration that is an exact multiple of the frame from being rounded up to one step more by
    // float error.
    const int steps = static_cast<int>(std::ceil(tp->flightDuration / kFrame - 1e-4f));
    for (int i = 0; i < steps; ++i) {
        // The vertical speed is taken at the start of each step, so step 0 uses half of Vy with no
        // gravity yet. Summed over the flight, the rise of about 1.15 m and the fall of about 2.31
        // m leave the ball some 1.15 m below its start, not level with it. Sampling the speed at
        // the end of the step would shift the expected height.
        expected += glm::vec3(0.0f, kFrame * (tp->Vy * 0.5f - 9.8f * (kFrame * static_cast<float>(i))), tp->Vx * 0.5f * kFrame);
        Frames(1);
        ASSERT_EQ(reached, 0) << "step " << i;
    }
    EXPECT_NEAR(ball->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(ball->position().y, expected.y, 1e-3f);
    EXPECT_NEAR(ball->position().z, expected.z, 1e-3f);
    // Arrival is noticed in the frame after the last step, which is why the count was still zero
    // inside the loop.
    Frames(1);
    ASSERT_EQ(reached, 1);
    EXPECT_EQ(reachedWith[0], &ball->transform());
    EXPECT_FALSE(ball->isKinematic) << "gravity and collisions take over";
    EXPECT_TRUE(tp->onReachedCalledOnce);
    Frames(1);
    EXPECT_FALSE(tp->simulate) << "the target still exists: the flight is over";
    // More frames under physics give a repeated arrival the chance to show, and give the ball time
    // to drop below the arc's end.
    Frames(20);
    EXPECT_EQ(reached, 1);
    EXPECT_LT(ball->position().y, expected.y) << "it falls on";
}

// Moves the target between single frames and measures how far the projectile slid along x in each.
// The throw goes straight along z, so its forward motion adds nothing to x and the whole shift is
// the homing correction.
TEST_F(PoisonWorld, ATargetThatStepsAsideIsFollowedAtTheSpeedOfItsDistance) {
    TargetedProjectile* tp = MakeLauncher({0.0f, 8.0f, 0.0f}, {0.0f, 8.0f, 11.0f});
    Transform& target = *tp->Target();
    Frames(1);
    tp->ThrowProjectile();
    struct Case {
        glm::vec3 targetAt;
        bool near;       // within 10 m: 3 m/s at 10 rising to 6 m/s at 0
        float sideways;  // otherwise, metres per second along +X
    };
    for (const Case& c : {Case{{-6.0f, 8.0f, 11.0f}, false, -TargetedProjectile::kFarHomingSpeed},  // 12.5 m away
                          Case{{0.5f, 8.0f, 11.0f}, false, 0.0f},                                   // within 1 m on x
                          Case{{4.0f, 8.0f, 6.0f}, true, 0.0f}}) {
        target.setPosition(c.targetAt);
        const glm::vec3 before = tp->ProjectileRB()->position();
        // The distance is taken before the frame because the step uses the position it starts
        // from. It is the full 3D distance, not the offset on x. For the last case it is roughly
        // 7.2 m, which gives about 3 + 3 * 0.28 = 3.8 m/s.
        const float d = glm::distance(before, c.targetAt);
        const float expected = c.near ? 3.0f + 3.0f * (10.0f - d) / 10.0f : c.sideways;
        Frames(1);
        EXPECT_NEAR(tp->ProjectileRB()->position().x - before.x, expected * kFrame, 1e-4f) << c.targetAt.x;
    }
}

// Throws the same lob along +z, -z, +x and a diagonal, to show that the arc is laid out in the
// direction of the target rather than along a fixed world axis.
TEST_F(PoisonWorld, ALobGoesTowardsItsTargetWhereverItStands) {
    struct Case {
        glm::vec3 target;
    };
    for (const Case& c : {Case{{0.0f, 3.0f, 4.0f}}, Case{{0.0f, 3.0f, -4.0f}}, Case{{4.0f, 3.0f, 0.0f}},
                          Case{{-3.0f, 3.0f, -3.0f}}}) {
        TargetedProjectile* tp = MakeLauncher({0.0f, 3.0f, 0.0f}, c.target);
        // Kept before the launcher is destroyed, since afterwards there is no launcher left to ask
        // for its target.
        SceneObject& target = tp->Target()->sceneObject();
        Frames(1);
        tp->ThrowProjectile();
        while (!tp->onReachedCalledOnce) Frames(1);
        const glm::vec3 p = tp->ProjectileRB()->position();
        const glm::vec2 flown(p.x, p.z), wanted(c.target.x, c.target.z);
        // Half the horizontal speed for the flight time: half the way, straight at the target.
        EXPECT_NEAR(glm::length(flown), glm::distance(glm::vec3(0.0f, 3.0f, 0.0f), c.target) / 2.0f, 0.15f);
        // A dot product above 0.999 allows a deviation of about 2.5 degrees. The length check
        // above could not tell a throw in the wrong direction from a right one.
        EXPECT_GT(glm::dot(glm::normalize(flown), glm::normalize(wanted)), 0.999f) << c.target.x << ", " << c.target.z;
        // The projectile is an object of its own and does not go with its launcher, so each of the
        // three is removed before the next direction is tried.
        world.destroyImmediate(&tp->ProjectileRB()->sceneObject());
        world.destroyImmediate(&tp->sceneObject());
        world.destroyImmediate(&target);
    }
}

// With the target gone there is nothing left to steer at, so the flight must end early through the
// same path as an arrival: onReached fires once and the body leaves its kinematic state.
TEST_F(PoisonWorld, ATargetDestroyedMidFlightHandsTheProjectileToPhysicsAtOnce) {
    TargetedProjectile* tp = MakeLauncher({0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, 8.0f});
    Frames(1);
    tp->ThrowProjectile();
    // An 8 m throw lasts about 0.97 s, so after five frames the ball is still well inside its arc.
    Frames(5);
    ASSERT_EQ(reached, 0);
    world.destroy(&tp->Target()->sceneObject());
    Frames(1);  // the end of that frame removes the target
    // The launcher sees the missing target in the first frame after its removal.
    Frames(1);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(tp->ProjectileRB()->isKinematic);
    Frames(10);
    EXPECT_EQ(reached, 1);
}

// A kinematic body that nobody moves any more would stay where it is, so both ways of losing a
// flight must release it: a new throw replacing the old one, and the launcher's own destruction.
TEST_F(PoisonWorld, NoProjectileIsLeftHangingInTheAir) {
    // A second throw before the first landed, and the thrower going away mid-flight.
    TargetedProjectile* tp = MakeLauncher({0.0f, 6.0f, 0.0f}, {0.0f, 6.0f, 12.0f});
    Frames(1);
    tp->ThrowProjectile();
    // ProjectileRB() points at the newest throw, so the first body has to be remembered before the
    // second throw replaces it.
    Rigidbody* first = tp->ProjectileRB();
    Frames(5);
    tp->ThrowProjectile();
    Rigidbody* second = tp->ProjectileRB();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isKinematic) << "the earlier flight is handed over before the next";
    // Cutting the first flight short counts as its arrival, so listeners hear of it although it
    // never came near the target.
    EXPECT_EQ(reached, 1);
    Frames(5);
    world.destroy(&tp->sceneObject());
    Frames(1);
    EXPECT_FALSE(second->isKinematic) << "a flight whose thrower is gone falls on by physics";
    const float before = second->position().y;
    Frames(60);
    EXPECT_LT(second->position().y, before);
}

// Here the floor lies in the way of the computed arc, so the bottle meets it while the flight is
// still running. It has to break there and leave a puddle on the surface.
TEST_F(PoisonWorld, ALongThrowEndsOnTheFloorAndBreaksInsteadOfSinkingThroughIt) {
    // The arc ends d tan(30) / 2 below the launch height: 6 m below it for a 20 m throw.
    Fighter thrower = Spawn("Thrower", 1, {0.0f, 0.0f, -8.0f});
    TargetedProjectile* tp = MakeLauncher({0.0f, 2.0f, -8.0f}, {0.0f, 0.0f, 12.0f});
    // Replacing the prefab on an active launcher works because it is instantiated at the throw,
    // not when the launcher starts.
    tp->projectilePrefab = Template::load("templates/hats/PoisonBottleProjectile.json");
    // The thrower is passed on as soon as the bottle exists, so it is known by the time the bottle
    // breaks. The puddle takes its owner from it.
    tp->onThrowReceived.addListener([&](Transform* t) {
        t->sceneObject().getComponent<PoisonBottleProjectile>()->SetThrower(thrower.entity);
    });
    Frames(1);
    tp->ThrowProjectile();
    // Bounded to 150 frames, so a bottle that never breaks fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 150 && !Puddle(); ++i) Frames(1);
    PoisonPuddle* puddle = Puddle();
    ASSERT_NE(puddle, nullptr) << "the bottle broke on the arena floor";
    // A bottle that had gone through the floor before breaking would leave its puddle below this
    // height.
    EXPECT_GT(puddle->transform().position().y, -0.05f) << "on top of the floor";
    EXPECT_EQ(puddle->Owner(), thrower.entity);
}

// ---- the bottle

TEST_F(PoisonWorld, ADirectHitDeals10WithNoHatKindAndTheBottleStays) {
    Fighter thrower = Spawn("Thrower", 1, {-4.0f, 0.0f, 0.0f});
    Fighter struck = Spawn("Struck", 2, {0.0f, 0.0f, 0.0f}, 0.0f, true);
    // The brain is what reacts to a hit with a push back. Without it the check that no push back
    // follows would prove nothing.
    struck.object->addComponent<HatAIComponent>();
    std::vector<Hit> hits;
    ListenHits(struck, hits);
    int bottleHits = 0;
    Frames(1);
    PoisonBottleProjectile* bottle = DropBottle(struck.object->transform().position(), 2.4f, thrower.entity);
    bottle->onBottleHit.addListener([&] { ++bottleHits; });
    // The checked reference turns null if the bottle is removed, so the last check can ask about
    // it without reading a dead pointer.
    const Ref<SceneObject> bottleObject(&bottle->sceneObject());
    for (int i = 0; i < 40 && hits.empty(); ++i) Frames(1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].damage, PoisonBottleProjectile::kDirectHitDamage);
    // The hit names no causer although the bottle knows its thrower, so listeners cannot tell from
    // the damage who threw it.
    EXPECT_EQ(hits[0].causer, nullptr);
    EXPECT_FALSE(hits[0].hasHatType) << "no hat kind: the opponent's brain does not push it back";
    EXPECT_FALSE(struck.movement->IsBeingPushedBack());
    EXPECT_EQ(bottleHits, 1);
    // Destruction takes effect at the end of a frame, so a bottle that had asked to go would be
    // missing after this one.
    Frames(1);
    EXPECT_NE(bottleObject.get(), nullptr) << "the bottle is not destroyed by the hit";
}

// Uses the same drop height as the direct hit test, so the bottle does come down on the fighter.
// Full health after 40 frames rules out harm both from the bottle and from a puddle it may leave
// at the thrower's feet.
TEST_F(PoisonWorld, TheThrowerIsNeverHurtByItsOwnBottle) {
    Fighter thrower = Spawn("Thrower", 1, {0.0f, 0.0f, 0.0f}, 0.0f, true);
    Frames(1);
    DropBottle(thrower.object->transform().position(), 2.4f, thrower.entity);
    Frames(40);
    EXPECT_FLOAT_EQ(thrower.life->Health(), thrower.life->MaximumHealth());
}

// A floor breaks the bottle when its name is one of the accepted ones in full, so "Arena (1)" does
// not count, and when it carries no Entity. The last case differs from the first just in that
// component.
TEST_F(PoisonWorld, ABottleBreaksIntoOnePuddleOnlyOnTheArenaFloors) {
    Fighter thrower = Spawn("Thrower", 1, {0.0f, 0.0f, -8.0f});
    struct Case {
        const char* floorName;
        bool entityWithoutLife;
        bool breaks;
    };
    const std::vector<Case> cases = {
        {"Arena", false, true},  {"castle-medieval", false, true}, {"Stage", false, true},
        {"Ground", false, false}, {"Arena (1)", false, false},     {"Arena", true, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Floors stand at x = -15, -9, -3, 3, 9 and 15. Each is 3 m wide, so 3 m of free space
        // separates neighbouring cases.
        const float x = 6.0f * static_cast<float>(i) - 15.0f;
        // Raised above the shared floor, so this floor is the one the bottle lands on.
        SceneObject& floor = MakeFloor(c.floorName, x, 6.0f);
        // A centre at 1.5 puts the top of the 1 m box at y = 2, the height from which the drop
        // below is measured.
        floor.transform().setPosition({x, 1.5f, 6.0f});
        if (c.entityWithoutLife) floor.addComponent<Entity>();
        int breaks = 0;
        Frames(1);
        PoisonBottleProjectile* bottle = DropBottle({x, 2.0f, 6.0f}, 1.0f, thrower.entity);
        bottle->onBottleBreak.addListener([&] { ++breaks; });
        const Ref<SceneObject> bottleObject(&bottle->sceneObject());
        Frames(40);
        EXPECT_EQ(breaks, c.breaks ? 1 : 0) << c.floorName;
        EXPECT_EQ(bottleObject.get() == nullptr, c.breaks) << c.floorName << ": broken bottles go, others lie there";
        PoisonPuddle* puddle = Puddle();
        EXPECT_EQ(puddle != nullptr, c.breaks) << c.floorName;
        if (puddle) {
            EXPECT_EQ(puddle->Owner(), thrower.entity);
            EXPECT_NEAR(puddle->transform().position().x, x, 0.2f);
            EXPECT_EQ(CountNamed(world, "PoisonPuddle"), 1) << c.floorName;
            // The puddle is found by name, so one left over from this case would be mistaken for
            // the next one's.
            world.destroyImmediate(&puddle->sceneObject());
        }
        // Broken bottles are already gone and the reference is null. The others still lie on the
        // floor and must leave before it does.
        if (SceneObject* left = bottleObject.get()) world.destroyImmediate(left);
        world.destroyImmediate(&floor);
    }
}

// ---- the puddle

TEST_F(PoisonWorld, ThePuddlePoisonsOthersOnceAndNeverItsOwner) {
    // Both fighters stand half a metre from the puddle's centre, on opposite sides, so being the
    // owner is what sets them apart.
    Fighter owner = Spawn("Owner", 1, {0.0f, 0.0f, -0.5f}, 0.0f, true);
    Fighter victim = Spawn("Victim", 2, {0.0f, 0.0f, 0.5f}, 0.0f, true);
    struct Applied {
        float rate;
        Entity* causer;
        bool poisonKind;
    };
    std::vector<Applied> applied;
    victim.life->onTakeOvertimeDamageDelegate.add([&](float rate, bool, Entity* causer, const DamageParams& params) {
        // The hat kind is the first damage parameter. The pointer is null when that slot holds no
        // such value, so it is tested before it is read.
        const HatType* kind = params.get<HatType>(0);
        applied.push_back({rate, causer, kind && *kind == HatType::PoisonBottleHat});
    });
    int onDamage = 0;
    Frames(1);
    SceneObject* o = world.instantiate(*Template::load("templates/hats/PoisonPuddle.json"), glm::vec3(0.0f),
                                       glm::quat(1, 0, 0, 0));
    ASSERT_NE(o, nullptr);
    auto* puddle = o->getComponent<PoisonPuddle>();
    puddle->SetOwner(owner.entity);
    puddle->onDamage.addListener([&] { ++onDamage; });
    // The owner is set before any frame passes. The puddle therefore knows whom to spare when it
    // first meets the two fighters.
    Frames(2);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_FLOAT_EQ(applied[0].rate, puddle->damagePerSecond);
    EXPECT_EQ(applied[0].causer, owner.entity);
    EXPECT_TRUE(applied[0].poisonKind);
    EXPECT_EQ(onDamage, 1);
    EXPECT_TRUE(victim.life->HasOvertimeDamage(PoisonPuddle::kPoisonSlot));
    EXPECT_FALSE(owner.life->HasOvertimeDamage(PoisonPuddle::kPoisonSlot)) << "the owner stands in its own puddle unharmed";

    // Out and back in while still poisoned: told again, but the running poison is not restarted.
    Frames(48);  // about 1 s of poison
    // Moved 6 m out through its rigid body and given a few frames, so that the puddle registers
    // the exit. Without an exit the return would not count as a new entry.
    victim.object->getComponent<Rigidbody>()->setPosition({6.0f, 0.0f, 0.0f});
    Frames(3);
    victim.object->getComponent<Rigidbody>()->setPosition({0.0f, 0.0f, 0.5f});
    Frames(3);
    // The delegate and onDamage both report the re-entry, so their count says how often poison was
    // offered, not how much harm was done. The health check below settles that.
    EXPECT_EQ(applied.size(), 2u);
    EXPECT_EQ(onDamage, 2);
    // The puddle dries up meanwhile: its values are read while it is there.
    const float rate = puddle->damagePerSecond, poisonTime = puddle->overtimeDamageTime;
    Frames(static_cast<int>((poisonTime + 1.0f) / kFrame));
    EXPECT_FALSE(victim.life->HasOvertimeDamage(PoisonPuddle::kPoisonSlot));
    // The expected loss is one full poison, give or take two frames of it. A restart at the
    // re-entry, about a second in, would add about a second's worth of damage and fall far outside
    // this margin.
    EXPECT_NEAR(victim.life->MaximumHealth() - victim.life->Health(), rate * poisonTime, rate * 2.0f * kFrame)
        << "one poison of overtimeDamageTime seconds, not one restarted at the re-entry";
    EXPECT_FLOAT_EQ(owner.life->Health(), owner.life->MaximumHealth());
}

TEST_F(PoisonWorld, ThePuddleShowsItsThrowersSideAndLastsItsTime) {
    Fighter player = Spawn("Player", 1, {-5.0f, 0.0f, 0.0f});
    Fighter opponent = Spawn("Opponent", 2, {5.0f, 0.0f, 0.0f});
    opponent.object->addComponent<HatAIComponent>();
    struct Case {
        Entity* owner;
        bool red;
    };
    // An owner with a HatAIComponent gets the red effect. A fighter without one, and no owner at
    // all, get the green one.
    for (const Case& c : {Case{player.entity, false}, Case{opponent.entity, true}, Case{nullptr, false}}) {
        SceneObject* o = world.instantiate(*Template::load("templates/hats/PoisonPuddle.json"));
        ASSERT_NE(o, nullptr);
        auto* puddle = o->getComponent<PoisonPuddle>();
        puddle->SetOwner(c.owner);
        EXPECT_EQ(puddle->redPuddleFXGO->activeSelf(), c.red);
        EXPECT_EQ(puddle->greenPuddleFXGO->activeSelf(), !c.red);
        const Ref<SceneObject> kept(o);
        // Stops about two frames short of puddleTime and then runs four, so the puddle must vanish
        // within a narrow window around its time.
        Frames(static_cast<int>(puddle->puddleTime / kFrame) - 2);
        EXPECT_NE(kept.get(), nullptr);
        Frames(4);
        EXPECT_EQ(kept.get(), nullptr) << "gone after puddleTime";
    }
}

// ---- the hat

TEST_F(PoisonWorld, TheHatAimsAtTheNearestOtherFighterOrElseAtItsWearer) {
    Fighter wearer = Spawn("Wearer", 1, {0.0f, 0.0f, 0.0f});
    Fighter near = Spawn("Near", 2, {3.0f, 0.0f, 1.0f});
    // Near is about 3.2 m from the wearer and Far is 6 m. Far comes first in the list below and
    // the wearer second, so taking the first entry, or forgetting to skip the wearer at distance
    // zero, would give a wrong answer.
    Fighter far = Spawn("Far", 2, {-6.0f, 0.0f, 0.0f});
    PoisonBottleHat* hat = WearShippedHat(wearer);
    struct Case {
        const char* what;
        std::vector<Fighter> players;
        Transform* expected;
    };
    const std::vector<Case> cases = {
        {"no session", {}, &wearer.object->transform()},
        {"only the wearer", {wearer}, &wearer.object->transform()},
        {"others", {far, wearer, near}, &near.object->transform()},
    };
    for (const Case& c : cases) {
        SessionManager::instance().reset();
        // The first case leaves the instance empty instead of registering an empty list, so the
        // hat has to cope with no session at all.
        if (std::string(c.what) != "no session") Register(c.players);
        EXPECT_EQ(hat->GetTarget(), c.expected) << c.what;
    }
}

TEST_F(PoisonWorld, WithNoOtherFighterTheBottleIsThrownAtTheWearersOwnPosition) {
    Fighter wearer = Spawn("Wearer", 1, {0.0f, 0.0f, 0.0f});
    Register({wearer});
    PoisonBottleHat* hat = WearShippedHat(wearer);
    Throw(wearer, hat);
    auto* tp = hat->sceneObject().getComponent<TargetedProjectile>();
    EXPECT_EQ(tp->Target(), &wearer.object->transform());
    ASSERT_NE(tp->ProjectileRB(), nullptr);
    // Valid as a launch distance because Throw() returns in the frame of the payment, before the
    // bottle has moved. Further frames here would shorten the distance and break the comparison.
    const float d = glm::distance(tp->ProjectileRB()->position(), wearer.object->transform().position());
    EXPECT_NEAR(tp->flightDuration, d / tp->Vx, 1e-5f);
}

// Fights the same target from both sides until the hat is spent. For each throw it checks the
// payment, the thrower, the target and the glass colour, then waits for the weapon to return
// before throwing again.
TEST_F(PoisonWorld, EveryLandedAttackLobsOneBottleAndTheHatLastsItsStamina) {
    // Per side: the bottle's colour, the weapon hidden while a bottle flies, and the hat used up.
    struct Case {
        const char* side;
        bool opponent;
    };
    for (const Case& c : {Case{"player", false}, Case{"opponent", true}}) {
        SCOPED_TRACE(c.side);
        Fighter wearer = Spawn(std::string("Wearer-") + c.side, 1, {0.0f, 0.0f, 0.0f});
        // The brain is what makes a fighter count as an opponent, and with it the hat and its
        // bottles take the enemy material.
        if (c.opponent) wearer.object->addComponent<HatAIComponent>();
        Fighter target = Spawn(std::string("Target-") + c.side, 2, {0.5f, 0.0f, 2.5f}, 0.0f, true);
        std::vector<Hit> hits;
        ListenHits(target, hits);
        Register({wearer, target});
        PoisonBottleHat* hat = WearShippedHat(wearer);
        wearer.fighting->PerceiveTarget(target.entity);
        wearer.fighting->StartFighting(target.entity);
        const Ref<SceneObject> hatObject(&hat->sceneObject());
        const glm::vec4 shown = hat->SubPropList()[0]->transform().child(0)->sceneObject()
                                    .getComponent<render::MeshRenderer>()->material.baseColor;
        EXPECT_EQ(shown == hat->enemyPoisonBottleMaterial.baseColor, c.opponent) << "the bottle on the hat";

        // Rounded up because a remainder smaller than one throw still allows a last one. With 100
        // stamina at 30 a throw, for example, that would be four throws.
        const int throws = static_cast<int>(std::ceil(hat->HatMaxStamina() / hat->useStaminaAmount));
        const Ref<TargetedProjectile> launcher(hat->sceneObject().getComponent<TargetedProjectile>());
        // Copied while the hat exists, since the loop must not read the hat once the last throw
        // has used it up.
        const float maxStamina = hat->HatMaxStamina(), perThrow = hat->useStaminaAmount;
        for (int i = 0; i < throws; ++i) {
            ASSERT_NE(hatObject.get(), nullptr) << "throw " << i;
            Throw(wearer, hat);
            // The last throw uses the hat up: from then on it is read only through checked references.
            const bool last = i + 1 == throws;
            if (!last) ASSERT_FLOAT_EQ(hat->HatStamina(), maxStamina - perThrow * static_cast<float>(i + 1));
            TargetedProjectile* tp = launcher.get();
            // After the last throw the launcher may already have gone with the hat. At an earlier
            // throw that would be an error.
            if (!tp) {
                EXPECT_TRUE(last) << "the hat goes with its last throw, not before";
                break;
            }
            Rigidbody* body = tp->ProjectileRB();
            ASSERT_NE(body, nullptr);
            auto* bottle = body->sceneObject().getComponent<PoisonBottleProjectile>();
            ASSERT_NE(bottle, nullptr);
            EXPECT_EQ(bottle->Thrower(), wearer.entity);
            EXPECT_EQ(tp->Target(), &target.object->transform());
            const glm::vec4 glass =
                body->transform().child(0)->sceneObject().getComponent<render::MeshRenderer>()->material.baseColor;
            EXPECT_EQ(glass == bottle->enemyBottleMat.baseColor, c.opponent) << "the bottle in flight";
            if (i + 1 < throws) {
                EXPECT_FALSE(hat->SubPropList()[0]->activeSelf()) << "the weapon is out";
                // Serves two purposes: the next throw would be refused during the cool-down, and
                // the weapon must have come back by its end.
                WaitOutCooldown(wearer);
                EXPECT_TRUE(hat->SubPropList()[0]->activeSelf()) << "the weapon is back once the flight ended";
            }
        }
        Frames(1);
        EXPECT_EQ(hatObject.get(), nullptr) << "used up after " << throws << " throws";
        EXPECT_EQ(wearer.props->GetProp(), nullptr);
        // Time for the last bottle to come down and for its puddle to poison the target.
        Frames(100);
        EXPECT_LT(target.life->Health(), target.life->MaximumHealth()) << "bottles and puddles hurt the target";
        for (const Hit& h : hits) {
            // The throw's own blow (the fighting component's hit) is worth nothing: the bottle deals the damage.
            if (h.hasHatType) EXPECT_FLOAT_EQ(h.damage, 0.0f);
            else EXPECT_FLOAT_EQ(h.damage, PoisonBottleProjectile::kDirectHitDamage);
        }
        // The streamed message is evaluated just when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error).front();
        // The second side spawns at the same spots, so both fighters and the session are cleared
        // away first.
        world.destroyImmediate(wearer.object);
        world.destroyImmediate(target.object);
        SessionManager::instance().reset();
    }
}
