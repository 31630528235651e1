/*
 * Runs a SplineMovementMode in a ticking world and compares where the entity stands with points
 * worked out by hand. A test makes its splines, turns them into lanes with On and passes the lanes
 * to Runner, which assembles the entity while it is inactive and then switches it on; fixed ticks
 * do the rest. Movement starts within the first tick, so n ticks cover n steps. `mode` and
 * `movement` refer to the runner made last, and `completions` adds up over all runners until a
 * test resets it. The last test loads track and runner from data instead.
 */
#include <cmath>
#include <memory>

#include "engine/core/Template.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "Splines/SplineMovementMode.h"
#include "SplineTestSupport.h"

using namespace spline_test;
using GameFramework::EC::Entity;
using GameFramework::EC::MovementComponent;
using GameFramework::EC::MovementModeArchetype;

namespace {

struct SplineMovementTest : SplineFixture {
    MovementComponent* movement = nullptr;
    SplineMovementMode* mode = nullptr;
    int completions = 0;

    /// An info following `spline`, set up by `configure`.
    template <class F>
    static SplineMovementModeInfo On(Spline& spline, F&& configure) {
        // Whatever `configure` leaves alone keeps its default. The plain overload relies on that:
        // such lanes run forwards by distance, with no sideways offset.
        SplineMovementModeInfo info;
        info.spline = engine::Ref<Spline>(spline);
        configure(info);
        return info;
    }
    static SplineMovementModeInfo On(Spline& spline) {
        return On(spline, [](SplineMovementModeInfo&) {});
    }

    /// A created entity that starts moving on its first tick (in which it also takes its first step).
    SceneObject& Runner(std::vector<SplineMovementModeInfo> lanes, float speed, const glm::vec3& position = glm::vec3(0.0f),
                        int selectedAtStart = 0) {
        SceneObject& o = world.createObject("Runner");
        // Inactive until everything is in place, so that no component starts half configured; the
        // final setActive(true) lets them run.
        o.setActive(false);
        o.transform().setPosition(position);
        auto m = std::make_unique<SplineMovementMode>();
        m->movementSpeed = speed;
        m->connectedSplines = std::move(lanes);
        m->selectedSplineAtStart = selectedAtStart;
        // Taken before the unique_ptr is moved away: the move hands over ownership and leaves the
        // object where it is, so the pointer stays good while the component keeps the mode.
        mode = m.get();
        movement = o.addComponent<MovementComponent>();
        MovementModeArchetype entry;
        entry.instance = std::move(m);
        movement->movementModeArchetypes.push_back(std::move(entry));
        movement->startMode = MovementComponent::StartMode::StartOnPlay;
        movement->onMoveCompleteDelegate.add([this] { ++completions; });
        o.addComponent<Entity>();
        o.setActive(true);
        return o;
    }

    void Ticks(int count, float dt) {
        for (int i = 0; i < count; ++i) world.tick(dt);
    }
};

// Zero when facing +Z and 90 when facing +X, because x is the first argument of atan2.
float YawDegrees(const glm::vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

}  // namespace

TEST_F(SplineMovementTest, EntityCoversSpeedTimesTimeAlongAQuarterCircle) {
    const float r = 5.0f, v = 2.0f, dt = 0.05f;
    const int ticks = 30;
    Spline& arc = MakeSpline(QuarterCircle(r));
    // The path lies at y 0 and the entity starts at y 1, to show that height is not taken from the
    // path. It covers 2 · 0.05 · 30 = 3 m, which is 0.6 rad of the arc and well short of its 7.85
    // m.
    SceneObject& runner = Runner({On(arc)}, v, {0, 1, 0});
    Ticks(ticks, dt);

    // s = v·t along the arc: the angle from the start is s / r. The entity keeps its own height.
    const float s = v * dt * static_cast<float>(ticks);
    EXPECT_NEAR(mode->SelectedInfo().currentPositionalDelta, s, 1e-4f);
    const float angle = s / r;
    ExpectNear(runner.transform().position(), {r * std::cos(angle), 1.0f, r * std::sin(angle)}, 3e-3f);
    EXPECT_TRUE(mode->IsMovementInProgress());
}

TEST_F(SplineMovementTest, OneWayMovementArrivesAtTheEndAndEndsOnce) {
    // A straight 9 m spline with handles at the thirds: parameter and distance both map linearly.
    struct Case {
        SplineTranversalMode traversal;
        float speed;  // metres or parameter units per second
        bool forwards;
        int ticksToArrive;  // at 0.25 s
    };
    // By distance a tick covers 4 · 0.25 = 1 m, so 9 m take 9 ticks; by parameter it covers 0.5 ·
    // 0.25 = 0.125, so the range 0 to 1 takes 8.
    const Case cases[] = {{SplineTranversalMode::DistanceBased, 4.0f, true, 9},
                          {SplineTranversalMode::TimeBased, 0.5f, true, 8},
                          {SplineTranversalMode::DistanceBased, 4.0f, false, 9},
                          {SplineTranversalMode::TimeBased, 0.5f, false, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "traversal " << static_cast<int>(c.traversal) << (c.forwards ? " forwards" : " backwards"));
        Spline& line = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 9}}));
        // Runners of earlier cases stay in the world and go on ticking, so the count below also
        // depends on a finished movement not reporting again.
        completions = 0;
        SceneObject& runner = Runner({On(line, [&](SplineMovementModeInfo& i) {
                                         i.splineTranversalMode = c.traversal;
                                         i.moveDirection = c.forwards;
                                     })},
                                     c.speed);
        const float n = static_cast<float>(c.ticksToArrive);
        Ticks(c.ticksToArrive - 1, 0.25f);
        // One tick before arrival: by parameter this is 9 · 7/8 = 7.875 forwards and, starting
        // from the far end, 9/8 = 1.125 backwards.
        EXPECT_NEAR(runner.transform().position().z, c.forwards ? 9.0f * (n - 1.0f) / n : 9.0f / n, 1e-4f);
        EXPECT_EQ(completions, 0);
        // A one-way run ends on the tick that reaches the bound exactly. The back-and-forth test
        // below needs one more tick at the bound before it turns.
        world.tick(0.25f);
        EXPECT_NEAR(runner.transform().position().z, c.forwards ? 9.0f : 0.0f, 1e-4f);  // on the end point
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(mode->IsMovementInProgress());
        Ticks(3, 0.25f);
        EXPECT_NEAR(runner.transform().position().z, c.forwards ? 9.0f : 0.0f, 1e-4f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(SplineMovementTest, BackAndForthByParameterTurnsAtEachEnd) {
    // Handles at the thirds make parameter and distance proportional, so with two segments of 2 m
    // each z is twice the parameter.
    Spline& line = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}));
    SceneObject& runner = Runner({On(line, [](SplineMovementModeInfo& i) {
                                     i.splineTranversalMode = SplineTranversalMode::TimeBased;
                                     i.moveBackAndForth = true;
                                 })},
                                 1.0f);
    // 0.25 per tick: 2 is reached at tick 8 and is inside the range; tick 9 overshoots, is held
    // at 2 and turns; 0 is reached at tick 17, tick 18 is held at 0 and turns again.
    struct Expect {
        int tick;
        float parameter;
        bool forwards;
    };
    const Expect expected[] = {{1, 0.25f, true}, {8, 2.0f, true},  {9, 2.0f, false}, {10, 1.75f, false},
                               {17, 0.0f, false}, {18, 0.0f, true}, {19, 0.25f, true}};
    int tick = 0;
    for (const Expect& e : expected) {
        // Runs only the ticks still missing since the last entry, so the table must stay in
        // ascending order.
        Ticks(e.tick - tick, 0.25f);
        tick = e.tick;
        EXPECT_NEAR(mode->SelectedInfo().currentTemporalDelta, e.parameter, 1e-5f) << "tick " << tick;
        EXPECT_EQ(mode->MoveDirection(), e.forwards) << "tick " << tick;
        EXPECT_NEAR(runner.transform().position().z, 2.0f * e.parameter, 1e-4f) << "tick " << tick;
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(SplineMovementTest, LoopedMovementWrapsCarryingTheOvershoot) {
    // An 8 m square loop at 3 m per tick: 3, 6, then 9 - 8 = 1, 4, 7, 2.
    Spline& loop = MakeSpline(Polyline({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true), true);
    SceneObject& runner = Runner({On(loop)}, 12.0f);
    // Distance 3 is the 2 m first side and 1 m of the second, hence (2, 0, 1). Dropping the
    // overshoot at the wrap would put the third tick at the start corner instead of (1, 0, 0).
    const glm::vec3 expected[] = {{2, 0, 1}, {0, 0, 2}, {1, 0, 0}, {2, 0, 2}, {0, 0, 1}, {2, 0, 0}};
    for (const glm::vec3& point : expected) {
        world.tick(0.25f);
        ExpectNear(runner.transform().position(), point, 1e-4f);
    }
    EXPECT_TRUE(mode->IsMovementInProgress());
    EXPECT_EQ(completions, 0);
}

TEST_F(SplineMovementTest, SwitchingLanesKeepsTheProgressAndStepsSideways) {
    struct Case {
        SplineTranversalMode traversal;
        float speed;  // 1 m per tick of 0.25 s on an 8 m lane
    };
    const Case cases[] = {{SplineTranversalMode::DistanceBased, 4.0f}, {SplineTranversalMode::TimeBased, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "traversal " << static_cast<int>(c.traversal));
        Spline& left = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 8}}), false, "Left");
        Spline& right = MakeSpline(Polyline({{3, 0, 0}, {3, 0, 8}}), false, "Right");
        auto lane = [&](Spline& s) { return On(s, [&](SplineMovementModeInfo& i) { i.splineTranversalMode = c.traversal; }); };
        SceneObject& runner = Runner({lane(left), lane(right)}, c.speed);
        Ticks(4, 0.25f);
        ExpectNear(runner.transform().position(), {0, 0, 4}, 1e-4f);
        mode->SetSelectedSpline(1);
        EXPECT_EQ(mode->ConnectedSpline(), &right);
        world.tick(0.25f);
        // One step on from z 4 and 3 m across; a restart on the new lane would give z 1.
        ExpectNear(runner.transform().position(), {3, 0, 5}, 1e-4f);
        mode->SetSelectedSpline(1);  // the lane it is on: no restart
        world.tick(0.25f);
        ExpectNear(runner.transform().position(), {3, 0, 6}, 1e-4f);
    }
}

TEST_F(SplineMovementTest, SwitchingToALongerLaneByDistanceContinuesAlongsideNotAtItsStart) {
    // Concentric quarter circles: the same parameter is the same angle, but the outer lane is
    // longer, so its distance at that point is 7/5 of the inner one's.
    Spline& inner = MakeSpline(QuarterCircle(5.0f), false, "Inner");
    Spline& outer = MakeSpline(QuarterCircle(7.0f), false, "Outer");
    SceneObject& runner = Runner({On(inner), On(outer)}, 1.0f);
    Ticks(12, 0.25f);  // 3 m: 0.6 rad
    mode->SetSelectedSpline(1);
    world.tick(0.25f);
    // The 3 m on the inner lane are 3 / 5 = 0.6 rad, which is 4.2 m on the outer one, and the last
    // tick adds 0.25 m there. Carrying over the bare 3 m would drop back to 3 / 7 ≈ 0.43 rad.
    const float angle = 0.6f + 0.25f / 7.0f;
    ExpectNear(runner.transform().position(), {7.0f * std::cos(angle), 0, 7.0f * std::sin(angle)}, 5e-3f);
}

TEST_F(SplineMovementTest, LateralOffsetStaysOnTheSameSideOfThePathWhenTheEntityTurnsRound) {
    Spline& line = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 4}}));
    SceneObject& runner = Runner({On(line, [](SplineMovementModeInfo& i) {
                                     i.lateralOffset = 0.5f;
                                     i.moveBackAndForth = true;
                                     i.rotationSpeed = 100.0f;  // faces the path at once
                                 })},
                                 4.0f);
    world.tick(0.25f);
    ExpectNear(runner.transform().position(), {0.5f, 0, 1}, 1e-4f);  // right of +Z is +X
    Ticks(5, 0.25f);  // reaches 4 at tick 4, is held there at tick 5 and turns, back to 3 at tick 6
    // The entity now faces -Z and its own right is -X, yet x stays at +0.5: the side is taken from
    // the path's direction, not from the entity's.
    ExpectNear(runner.transform().position(), {0.5f, 0, 3}, 1e-4f);
    ExpectNear(runner.transform().forward(), {0, 0, -1}, 1e-4f);

    // On a curve the offset is across the path: outward of a counter-clockwise arc.
    Spline& arc = MakeSpline(QuarterCircle(5.0f), false, "Arc");
    // The arc sets off from (5, 0, 0) towards +Z, whose right is +X, so the radius becomes 5 +
    // 0.5. The 20 ticks cover 5 m and stay on the arc.
    SceneObject& second = Runner({On(arc, [](SplineMovementModeInfo& i) { i.lateralOffset = 0.5f; })}, 1.0f);
    for (int i = 0; i < 20; ++i) {
        world.tick(0.25f);
        EXPECT_NEAR(glm::length(second.transform().position()), 5.5f, 5e-3f) << "tick " << i + 1;
    }
}

TEST_F(SplineMovementTest, FacingTurnsTowardsThePathAtTheRotationSpeed) {
    // The entity starts beside the path, facing +X; the path runs along +Z. With rotationSpeed 1
    // each 0.25 s tick turns it a quarter of the remaining way, from the first tick on: the
    // direction is taken between path points, not from where the entity stood.
    Spline& line = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 8}}));
    SceneObject& o = Runner({On(line)}, 1.0f, {3, 0, 0});
    // Turns the default +Z facing to +X before the first tick. That tick moves the entity from x 3
    // onto the path at x 0, so a direction taken from its old place would point almost along -X.
    o.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    float yaw = 90.0f;
    for (int tick = 1; tick <= 3; ++tick) {
        world.tick(0.25f);
        // A fraction of 1 · 0.25 is taken off what is left: 90, 67.5, 50.6, 38.0.
        yaw *= 0.75f;
        EXPECT_NEAR(YawDegrees(o.transform().forward()), yaw, 1e-2f) << "tick " << tick;
    }
}

TEST_F(SplineMovementTest, SpeedBelowTheMinimumIsResetToOne) {
    Spline& line = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 8}}));
    // Has to exist before the first tick, since the warning comes when the movement starts; a
    // count of one over four ticks shows that it is not repeated.
    LogCapture log;
    Runner({On(line)}, 0.001f);
    Ticks(4, 0.25f);
    EXPECT_EQ(log.count(LogLevel::Warning,
                        "Movement Speed given to Spline Movement Mode was less than 0.005f. Resetting to 1.0f. In StartMove(bool, "
                        "float) in MovementComponent."),
              1);
    EXPECT_EQ(mode->MovementSpeed(), 1.0f);
    EXPECT_EQ(mode->SelectedInfo().movementSpeed, 1.0f);
    EXPECT_NEAR(mode->SelectedInfo().currentPositionalDelta, 1.0f, 1e-5f);
}

TEST_F(SplineMovementTest, CompletionTimeDerivesTheSpeedFromTheLength) {
    struct Case {
        float completionTime;
        float expectedSpeed;
        int warnings;
    };
    // Without a time there is nothing to divide the length by, so the 2 m/s given to Runner stay
    // and one warning is logged.
    const Case cases[] = {{3.0f, 3.0f, 0}, {0.0f, 2.0f, 1}};  // 9 m in 3 s; no time: the speed stays
    for (const Case& c : cases) {
        Spline& line = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 9}}));
        LogCapture log;
        completions = 0;
        Runner({On(line, [&](SplineMovementModeInfo& i) {
                   i.setSplineCompletionTime = true;
                   i.splineCompletionTime = c.completionTime;
               })},
               2.0f);
        world.tick(0.25f);
        EXPECT_EQ(mode->MovementSpeed(), c.expectedSpeed);
        EXPECT_EQ(static_cast<int>(log.texts(LogLevel::Warning).size()), c.warnings);
        if (c.completionTime > 0.0f) {
            // With the tick above this makes 11 steps of 0.75 m, or 8.25 m; the twelfth reaches 9.
            Ticks(10, 0.25f);
            EXPECT_EQ(completions, 0);
            world.tick(0.25f);  // 12 ticks of 0.25 s: 3 s
            EXPECT_EQ(completions, 1);
        }
    }
}

TEST_F(SplineMovementTest, SectionSpeedModifiersScaleEachSegmentByParameter) {
    Spline& line = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}));
    SceneObject& runner = Runner({On(line, [](SplineMovementModeInfo& i) {
                                     i.splineTranversalMode = SplineTranversalMode::TimeBased;
                                     // One factor for each segment: entry 0 covers parameters 0 to
                                     // 1, entry 1 covers 1 to 2. A step that starts at 1 already
                                     // uses the second.
                                     i.sectionSpeedModifier = {1.0f, 2.0f};
                                 })},
                                 1.0f);
    Ticks(4, 0.25f);  // 0.25 per tick through the first segment
    EXPECT_NEAR(mode->SelectedInfo().currentTemporalDelta, 1.0f, 1e-5f);
    world.tick(0.25f);  // twice as fast in the second
    EXPECT_NEAR(mode->SelectedInfo().currentTemporalDelta, 1.5f, 1e-5f);
    EXPECT_NEAR(runner.transform().position().z, 3.0f, 1e-4f);
    world.tick(0.25f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SplineMovementTest, ConnectingAnotherLaneLeavesTheCurrentProgressAlone) {
    Spline& a = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 8}}), false, "A");
    Spline& b = MakeSpline(Polyline({{2, 0, 0}, {2, 0, 8}}), false, "B");
    SceneObject& runner = Runner({On(a)}, 4.0f);
    Ticks(3, 0.25f);
    // Called in mid-run at z 3. The new lane joins the list as index 1 and lane A stays selected,
    // so the next tick still gives x 0, z 4.
    mode->ConnectSpline(&b, false, SplineTranversalMode::DistanceBased, true, false, true, true, 0.0f, 0.0f, false);
    world.tick(0.25f);
    ExpectNear(runner.transform().position(), {0, 0, 4}, 1e-4f);
    ASSERT_EQ(mode->ConnectedSplines().size(), 2u);
    mode->SetSelectedSpline(1);
    world.tick(0.25f);
    ExpectNear(runner.transform().position(), {2, 0, 5}, 1e-4f);
}

TEST_F(SplineMovementTest, MissingSplinesAndInvalidSelectionsAreReportedAndTheEntityStays) {
    Spline& line = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 8}}));
    {
        LogCapture log;
        // An info with no spline set must not start a movement. One error over five ticks shows
        // that the report is not repeated, and the zero tolerance demands an untouched position.
        SceneObject& runner = Runner({SplineMovementModeInfo{}}, 1.0f, {1, 0, 1});
        Ticks(5, 0.25f);
        EXPECT_EQ(log.texts(LogLevel::Error),
                  std::vector<std::string>{"Movement mode is spline, but no spline object given!! In Init() in SplineMovementMode"});
        ExpectNear(runner.transform().position(), {1, 0, 1}, 0.0f);
    }
    {
        LogCapture log;
        SceneObject& runner = Runner({On(line)}, 1.0f, {1, 0, 1}, 2);
        Ticks(5, 0.25f);
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Couldn't select valid spline in Spline Movement Mode!"});
        ExpectNear(runner.transform().position(), {1, 0, 1}, 0.0f);
    }
    {
        Runner({On(line)}, 4.0f);
        world.tick(0.25f);
        LogCapture log;
        // A bad index in mid-run leaves lane 0 selected and its progress untouched: 1 m before the
        // call and 1 m after it make the 2 m checked below.
        mode->SetSelectedSpline(7);
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Couldn't select valid spline in Spline Movement Mode!"});
        EXPECT_EQ(mode->SelectedSpline(), 0);
        world.tick(0.25f);
        EXPECT_NEAR(mode->SelectedInfo().currentPositionalDelta, 2.0f, 1e-5f);  // carries on
    }
}

TEST_F(SplineMovementTest, TrackAndRunnerLoadFromData) {
    auto tmpl = Template::fromText(R"({"name": "Level", "children": [
          {"name": "Track", "components": [{"type": "Spline"}], "children": [
             {"name": "P0", "position": [0, 0, 0], "components": [{"type": "SplinePoint"}]},
             {"name": "P1", "position": [0, 0, 6], "components": [{"type": "SplinePoint"}]}]},
          {"name": "Runner", "components": [
             {"type": "MovementComponent", "startMode": "StartOnPlay", "movementModeArchetypes": [
                {"type": "SplineMovementMode", "movementSpeed": 2, "connectedSplines": [
                   {"spline": "/Level/Track", "splineTranversalMode": "DistanceBased", "lateralOffset": -1}]}]},
             {"type": "Entity"}]}]})",
                                   "level.json");
    ASSERT_TRUE(tmpl);
    LogCapture log;
    SceneObject* level = world.instantiate(*tmpl);
    ASSERT_NE(level, nullptr);
    // Loading must not log a thing, which includes resolving the track's path. The message is
    // built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    SceneObject& runner = level->transform().find("Runner")->sceneObject();
    Ticks(8, 0.25f);  // 4 m at 2 m/s, one metre to the left of the path
    ExpectNear(runner.transform().position(), {-1, 0, 4}, 1e-4f);
}
