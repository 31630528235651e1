/*
 * Tests MovementComponent as the owner and driver of its movement modes: starting, pausing,
 * resuming, ending and switching them, passing on speed and turn requests, and handling fall-out
 * and pushback on a physics body. CountingMode records which hooks the component calls, while
 * Walker supplies a real mode with a fixed direction whose travel can be worked out. Tests without
 * physics build on MovementComponentTest; those with a floor or a body use MovementPhysicsTest,
 * which adds a PhysicsSystem and updates the component with the physics step. Settings such as
 * startMode are made before Activate, and most checks follow a known number of ticks.
 */
#include <cmath>

#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "MovementTestSupport.h"

using namespace movement_test;

namespace {

std::unique_ptr<DirectionalMovementMode> Walker(const glm::vec3& direction, float speed = 1.0f) {
    auto mode = std::make_unique<DirectionalMovementMode>();
    // A direction of its own keeps the walk independent of the entity's facing, so a turn during a
    // test does not bend the path.
    mode->customDirection = true;
    mode->directionVector = direction;
    mode->movementSpeed = speed;
    return mode;
}

/// A mode that counts its hooks.
class CountingMode : public MovementMode {
public:
    // Each hook only adds one to its counter and moves nothing, so tests can compare exact numbers
    // of calls.
    int starts = 0, pauses = 0, resumes = 0, updates = 0, ends = 0, validations = 0;
    void OnValidate() override { ++validations; }
    void OnStart() override { ++starts; }
    void OnPause() override { ++pauses; }
    void OnResume() override { ++resumes; }
    void OnUpdate(float) override { ++updates; }
    void OnEnd() override { ++ends; }
};

struct MovementComponentTest : MovementFixture {
    // Points into the mode owned by the component and is set by CountingFighter; it is valid only
    // while that component lives.
    CountingMode* counting = nullptr;

    // Returns the component and hands the object back through the parameter. startMode is left at
    // its default, so the tests using this call StartMove themselves.
    MovementComponent& CountingFighter(SceneObject*& object) {
        object = &NewObject();
        auto mode = std::make_unique<CountingMode>();
        // Must be read before the unique_ptr is moved away in the next statement.
        counting = mode.get();
        MovementComponent& m = AddMovement(*object, One(std::move(mode)));
        return m;
    }
};

}  // namespace

TEST_F(MovementComponentTest, SecondStartNeitherRestartsTheModeNorAnnouncesItsStartAgain) {
    SceneObject* o = nullptr;
    MovementComponent& m = CountingFighter(o);
    Activate(*o);
    world.tick(0.02f);
    int modeStarts = 0, anyStarts = 0;
    counting->onMovementStart.addListener([&] { ++modeStarts; });
    m.onStartAnyMovement.addListener([&] { ++anyStarts; });

    m.StartMove(false);
    m.StartMove(false);
    EXPECT_EQ(counting->starts, 1);
    EXPECT_EQ(modeStarts, 1);
    // The component's own event fires for both calls, while the mode's event and OnStart happen
    // once. Listeners of onStartAnyMovement therefore cannot take it as proof of a new movement.
    EXPECT_EQ(anyStarts, 2);

    LogCapture log;
    // The argument decides whether a redundant call is logged; the two calls above passed false
    // and stayed quiet.
    m.StartMove(true);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"StartMovement was called but a movement was already taking place. Please call "
                                       "EndMovement first to end the previous movement."});
}

TEST_F(MovementComponentTest, PauseResumeAndEndDriveTheModeTheAnimationAndTheCompletionOnce) {
    SceneObject* o = nullptr;
    MovementComponent& m = CountingFighter(o);
    auto* anim = o->addComponent<FakeAnimation>();
    m.updateAnimationDynamic = false;
    Activate(*o);
    world.tick(0.02f);
    int completions = 0, modeCompletions = 0, anyEnds = 0;
    m.onMoveCompleteDelegate.add([&] { ++completions; });
    counting->onMovementComplete.addListener([&] { ++modeCompletions; });
    m.onEndAnyMovement.addListener([&] { ++anyEnds; });

    m.StartMove(false);
    world.tick(0.02f);
    m.PauseMove(false);
    EXPECT_FALSE(counting->CanMove());
    world.tick(0.02f);
    world.tick(0.02f);
    m.ResumeMove(false);
    world.tick(0.02f);
    m.EndMove(false);
    m.EndMove(false);  // nothing in progress: only the component's own steps run again
    world.tick(0.02f);

    EXPECT_EQ(counting->updates, 2);  // one tick before the pause and one after the resume
    EXPECT_EQ(counting->pauses, 1);
    EXPECT_EQ(counting->resumes, 1);
    EXPECT_EQ(counting->ends, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(modeCompletions, 1);
    // Unlike the completion delegate and the mode's own event, this event fires again for the
    // EndMove that had nothing to end, so its listeners must cope with repeats.
    EXPECT_EQ(anyEnds, 2);
    // Start and resume give Moving, pause and end give Idling. The redundant second EndMove leaves
    // no fifth entry.
    EXPECT_EQ(anim->calls, (std::vector<std::string>{"Moving", "Idling", "Moving", "Idling"}));
}

TEST_F(MovementComponentTest, RedundantCallsWarnOnlyWhenAsked) {
    SceneObject* o = nullptr;
    MovementComponent& m = CountingFighter(o);
    Activate(*o);
    world.tick(0.02f);
    LogCapture log;
    m.PauseMove(false);
    m.ResumeMove(false);
    m.EndMove(false);
    // Checks the lines of all levels, so the quiet form may not log at a lower level either.
    EXPECT_TRUE(log.lines().empty());
    m.PauseMove(true);
    m.ResumeMove(true);
    m.EndMove(true);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"PauseMovement was called but there was no movement taking place.",
                                        "ResumeMovement was called but there was no movement taking place.",
                                        "EndMovement was called but no movement was in progress.."}));
}

TEST_F(MovementComponentTest, StartPausedHoldsWithoutAnAnimationComponent) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({1, 0, 0}, 2.0f)));
    m.startMode = MovementComponent::StartMode::StartOnPlay;
    // A paused start still counts as started: the movement is in progress while CanMove is false.
    // The two flags have to be read separately.
    m.startMovementPaused = true;
    Activate(o);
    Frames(10, 0.02f);
    ASSERT_NE(m.GetActiveMovementMode(), nullptr);
    EXPECT_TRUE(m.GetActiveMovementMode()->IsMovementInProgress());
    EXPECT_FALSE(m.GetActiveMovementMode()->CanMove());
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));

    m.ResumeMove(false);
    world.tick(0.02f);
    // The first tick after the resume covers one tick's distance of 0.04 m; the ten paused ticks
    // are not made up for.
    EXPECT_NEAR(o.transform().position().x, 2.0f * 0.02f, 1e-6f);
}

TEST_F(MovementComponentTest, StartPausedWithAnAnimationShowsIdle) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({1, 0, 0})));
    auto* anim = o.addComponent<FakeAnimation>();
    m.startMode = MovementComponent::StartMode::StartOnPlay;
    m.startMovementPaused = true;
    m.updateAnimationDynamic = false;
    Activate(o);
    world.tick(0.02f);
    EXPECT_FALSE(m.GetActiveMovementMode()->CanMove());
    // There is no Moving entry before Idling, so a paused start must not show the walk even
    // briefly.
    EXPECT_EQ(anim->calls, std::vector<std::string>{"Idling"});
}

TEST_F(MovementComponentTest, DelayedStartWaitsForGameTimeWhilePaused) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({1, 0, 0})));
    m.startMode = MovementComponent::StartMode::StartAfterTime;
    m.time = 1.0f;
    // Set before activation so that no game time passes before the pause.
    world.time().timeScale = 0.0f;
    Activate(o);
    Frames(100, 0.02f);  // 2 s of real time, no game time
    EXPECT_FALSE(m.GetActiveMovementMode()->IsMovementInProgress());

    world.time().timeScale = 1.0f;
    Frames(45, 0.02f);  // 0.9 s of game time
    EXPECT_FALSE(m.GetActiveMovementMode()->IsMovementInProgress());
    // Brings the game time to 1.1 s. Checking at 0.9 and 1.1 keeps clear of the 1 s mark, where
    // the rounding of summed 0.02 steps could decide the result.
    Frames(10, 0.02f);
    EXPECT_TRUE(m.GetActiveMovementMode()->IsMovementInProgress());
}

TEST_F(MovementComponentTest, RealtimeDelayedStartRunsWhileTheGameIsPaused) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({1, 0, 0})));
    m.startMode = MovementComponent::StartMode::StartAfterTime;
    m.time = 1.0f;
    // Makes the delay count real time. The 60 ticks below give 1.2 s of it while the game time
    // stands still.
    m.realtime = true;
    world.time().timeScale = 0.0f;
    Activate(o);
    Frames(60, 0.02f);
    EXPECT_TRUE(m.GetActiveMovementMode()->IsMovementInProgress());
}

TEST_F(MovementComponentTest, SelectedIndexPicksTheEntryAndOutOfRangeSelectsNone) {
    struct Case {
        int selected;
        int expectedIndex;  // -1: no mode
    };
    // The template holds two modes, so 2 is the first index past the end; -1 and 7 cover a
    // negative and a far index.
    const Case cases[] = {{0, 0}, {1, 1}, {2, -1}, {-1, -1}, {7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Loads the component from template text, with the case's index spliced in, so the
        // selection is tested on the path that creates modes from data and not through
        // AddMovement.
        auto tmpl = Template::fromText(R"({"name": "Fighter", "components": [
            {"type": "MovementComponent", "selectedMovementMode": )" + std::to_string(c.selected) + R"(,
             "movementModeArchetypes": [
               {"type": "DirectionalMovementMode", "movementSpeed": 3, "maxSpeed": 4},
               {"type": "BobbingMovementMode", "bobAmount": 0.5}]},
            {"type": "Entity"}]})",
                                       "fighter.json");
        ASSERT_TRUE(tmpl);
        SceneObject* o = world.instantiate(*tmpl);
        ASSERT_NE(o, nullptr);
        auto* m = o->getComponent<MovementComponent>();
        // Both modes are created even when the index selects neither; an invalid index leaves the
        // list intact and only the active mode null.
        ASSERT_EQ(m->MovementModes().size(), 2u);
        EXPECT_EQ(m->MovementModes()[0]->MovementSpeed(), 3.0f);
        if (c.expectedIndex < 0)
            EXPECT_EQ(m->GetActiveMovementMode(), nullptr);
        else
            EXPECT_EQ(m->GetActiveMovementMode(), m->MovementModes()[static_cast<size_t>(c.expectedIndex)]);
        world.destroyImmediate(o);
    }
}

TEST_F(MovementComponentTest, OnlyTheSelectedModeIsValidatedOnce) {
    SceneObject& o = NewObject();
    auto first = std::make_unique<CountingMode>();
    auto second = std::make_unique<CountingMode>();
    // The raw pointers are kept because both owners are emptied by the moves below.
    CountingMode* a = first.get();
    CountingMode* b = second.get();
    std::vector<std::unique_ptr<MovementMode>> modes;
    modes.push_back(std::move(first));
    modes.push_back(std::move(second));
    AddMovement(o, std::move(modes), 1);
    Activate(o);
    world.tick(0.02f);
    // Modes that are not selected get no OnValidate, so a mode must not count on it before it
    // becomes active.
    EXPECT_EQ(a->validations, 0);
    EXPECT_EQ(b->validations, 1);
}

TEST_F(MovementComponentTest, SwitchingBeyondTheListEndsTheMovementAndKeepsTheOldMode) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({1, 0, 0})));
    m.startMode = MovementComponent::StartMode::StartOnPlay;
    Activate(o);
    world.tick(0.02f);
    MovementMode* old = m.GetActiveMovementMode();
    ASSERT_TRUE(old->IsMovementInProgress());
    // The list has one entry, so index 1 is the first invalid one. The running movement is ended
    // although no switch takes place: the old mode stays active but stopped and needs a new start
    // to go on.
    m.SwitchMovementMode(1, true);
    EXPECT_EQ(m.GetActiveMovementMode(), old);
    EXPECT_FALSE(old->IsMovementInProgress());
    EXPECT_EQ(m.selectedMovementMode, 0);
}

TEST_F(MovementComponentTest, SwitchingStartsTheNewModeAndFindsModesByType) {
    SceneObject& o = NewObject();
    auto counter = std::make_unique<CountingMode>();
    CountingMode* c = counter.get();
    std::vector<std::unique_ptr<MovementMode>> modes;
    modes.push_back(Walker({1, 0, 0}));
    modes.push_back(std::move(counter));
    MovementComponent& m = AddMovement(o, std::move(modes));
    Activate(o);
    world.tick(0.02f);
    EXPECT_NE(m.GetMovementMode<DirectionalMovementMode>(), nullptr);
    // Without an argument the search looks at the active mode alone, which is the Walker here;
    // passing true extends it to the whole list.
    EXPECT_EQ(m.GetMovementMode<CountingMode>(), nullptr);
    EXPECT_EQ(m.GetMovementMode<CountingMode>(true), c);

    m.SwitchMovementMode(1, true);
    EXPECT_EQ(m.GetActiveMovementMode(), c);
    // Nothing was started before the switch, so this single start comes from SwitchMovementMode
    // itself.
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(m.selectedMovementMode, 1);
}

TEST_F(MovementComponentTest, SpeedOperationsActOnTheActiveMode) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({1, 0, 0}, 2.0f)));
    Activate(o);
    world.tick(0.02f);
    // With true the value is added, 2 + 1.5 = 3.5; with false it is a factor, 3.5 × 2 = 7. The
    // changes build on each other because the mode's speed itself is altered.
    m.ModifySpeed(1.5f, true);
    EXPECT_FLOAT_EQ(m.GetSpeed(), 3.5f);
    m.ModifySpeed(2.0f, false);
    EXPECT_FLOAT_EQ(m.GetSpeed(), 7.0f);
    m.SetSpeedModifier(0.5f);
    EXPECT_FLOAT_EQ(m.GetSpeedModifier(), 0.5f);

    SceneObject& bare = NewObject("Bare");
    // An empty list is a valid setup and leaves the component without an active mode.
    MovementComponent& none = AddMovement(bare, {});
    Activate(bare);
    world.tick(0.02f);
    LogCapture log;
    EXPECT_EQ(none.GetSpeed(), 0.0f);
    EXPECT_EQ(none.GetSpeedModifier(), 0.0f);
    // Both getters fall back to 0, but the list holds one warning: GetSpeed reports the missing
    // mode and GetSpeedModifier stays silent.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"GetSpeed called on the MovementComponent of entity Bare without an active movement mode."});
}

TEST_F(MovementComponentTest, VelocityIsMeasuredAndKeptWhileTheGameIsPaused) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({0, 0, 1}, 3.0f)));
    m.startMode = MovementComponent::StartMode::StartOnPlay;
    Activate(o);
    Frames(3, 0.02f);
    const glm::vec3 measured = m.GetActiveMovementMode()->CurrentVelocity();
    EXPECT_NEAR(measured.z, 3.0f, 1e-3f);

    // With a time scale of 0 the tick has no length, and dividing a distance by it would give NaN
    // or infinity. The last measured value has to be kept instead.
    world.time().timeScale = 0.0f;
    Frames(3, 0.02f);
    const glm::vec3 paused = m.GetActiveMovementMode()->CurrentVelocity();
    EXPECT_TRUE(std::isfinite(paused.x) && std::isfinite(paused.y) && std::isfinite(paused.z));
    EXPECT_EQ(paused, measured);
}

TEST_F(MovementComponentTest, TurnTowardsWithoutAMovementTurnsTheEntityFlat) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({1, 0, 0})));
    Activate(o);
    world.tick(0.02f);
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition({3, 4, 0});
    // The offset (3, 4, 0) has length 5. With the first flag false the height is dropped and the
    // entity faces (1, 0, 0); with true it tilts up to (0.6, 0.8, 0).
    m.TurnTowards(&target.transform(), false, false);
    EXPECT_NEAR(glm::distance(o.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    m.TurnTowards(&target.transform(), true, false);
    EXPECT_NEAR(glm::distance(o.transform().forward(), glm::vec3(0.6f, 0.8f, 0)), 0.0f, 1e-5f);

    const glm::quat before = o.transform().rotation();
    // Putting the target on the entity leaves no direction to normalise.
    target.transform().setPosition(o.transform().position());
    m.TurnTowards(&target.transform(), false, false);  // zero direction: nothing
    EXPECT_EQ(o.transform().rotation(), before);
}

TEST_F(MovementComponentTest, TurnTowardsDuringAPausedMovementNeedsForce) {
    SceneObject& o = NewObject();
    MovementComponent& m = AddMovement(o, One(Walker({1, 0, 0})));
    m.startMode = MovementComponent::StartMode::StartOnPlay;
    Activate(o);
    world.tick(0.02f);
    m.PauseMove(false);
    SceneObject& target = world.createObject("Target");
    // Placed relative to the entity, which has already walked one tick, so the expected facing is
    // exactly -X.
    target.transform().setPosition(o.transform().position() + glm::vec3(-5, 0, 0));
    const glm::quat before = o.transform().rotation();
    m.TurnTowards(&target.transform(), false, false);
    EXPECT_EQ(o.transform().rotation(), before);
    // The last argument forces the turn although the movement in progress is paused.
    m.TurnTowards(&target.transform(), false, true);
    EXPECT_NEAR(glm::distance(o.transform().forward(), glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
}

// ---- physics: falling out and pushback ---------------------------------------------------------

namespace {

struct MovementPhysicsTest : MovementFixture {
    PhysicsSystem* physics = nullptr;

    void SetUp() override {
        MovementFixture::SetUp();
        physics = &world.getOrAddSystem<PhysicsSystem>();
    }

    /// A static floor 4 m wide in x (from -2 to 2), 20 m deep in z, top face at y = 0.
    SceneObject& Floor() {
        SceneObject& floor = world.createObject("Floor");
        floor.setLayer(layers::fromName("Floor"));
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>()->size = {4, 1, 20};
        return floor;
    }

    /// A fighter with a rigid body and a sphere, moving with the physics step.
    SceneObject& Fighter(std::unique_ptr<MovementMode> mode, bool kinematic, MovementComponent*& movement) {
        SceneObject& o = NewObject("Fighter", {0, 1, 0});
        auto* body = o.addComponent<Rigidbody>();
        body->isKinematic = kinematic;
        // Without gravity the body stays at y = 1. Its sphere of radius 0.5 ends half a metre
        // above the floor, so no contact or friction changes the velocities checked below.
        body->useGravity = false;
        // The mass enters the pushback numbers: an impulse of 20 N·s on 2 kg gives 10 m/s.
        body->mass = 2.0f;
        o.addComponent<SphereCollider>()->radius = 0.5f;
        std::vector<std::unique_ptr<MovementMode>> modes;
        // A null mode gives a component with an empty list, so in the pushback tests nothing but
        // the push moves the body.
        if (mode) modes.push_back(std::move(mode));
        movement = &AddMovement(o, std::move(modes), 0, UpdateMode::Fixed);
        return o;
    }
};

}  // namespace

TEST_F(MovementPhysicsTest, FighterWalkedOffTheEdgeFallsOutAndDiesOnce) {
    Floor();
    MovementComponent* m = nullptr;
    SceneObject& o = Fighter(Walker({1, 0, 0}, 5.0f), true, m);
    m->checkIfFallingOut = true;
    m->startMode = MovementComponent::StartMode::StartOnPlay;
    auto* anim = o.addComponent<FakeAnimation>();
    auto* life = o.addComponent<FakeLife>();
    Activate(o);
    int fallOuts = 0;
    float fellAtX = 0.0f;
    m->onFallOut.addListener([&] {
        ++fallOuts;
        // Stored inside the listener, because the position read after the loop would include later
        // travel.
        fellAtX = o.transform().position().x;
    });

    // 5 m/s from x = 0 passes the edge at x = 2 after 0.4 s.
    Frames(18, 0.02f);
    // After 18 ticks the fighter is at x = 1.8, still over the floor. The next six would bring it
    // to 2.4 and so cover the moment it passes the edge.
    EXPECT_FALSE(m->IsFallingOut());
    EXPECT_EQ(life->deaths, 0);
    Frames(6, 0.02f);
    EXPECT_TRUE(m->IsFallingOut());
    // The ray is cast from the pose of the last step: at most one step's travel past the edge.
    EXPECT_GE(fellAtX, 2.0f - 1e-4f);
    EXPECT_LE(fellAtX, 2.0f + 5.0f * 0.02f + 1e-4f);
    Frames(20, 0.02f);
    // Twenty more ticks pass with no floor below, so the check must not fire a second time for the
    // same fall.
    EXPECT_EQ(life->deaths, 1);
    EXPECT_EQ(fallOuts, 1);
    EXPECT_TRUE(anim->falling);
}

TEST_F(MovementPhysicsTest, FallenFighterDiesThroughItsLifeWithNoCauserNeitherHiddenNorDestroyed) {
    Floor();
    MovementComponent* m = nullptr;
    SceneObject& o = Fighter(Walker({-1, 0, 0}, 5.0f), true, m);
    m->checkIfFallingOut = true;
    m->startMode = MovementComponent::StartMode::StartOnPlay;
    SceneObject& look = world.createObject("Look", &o.transform());
    auto* life = o.addComponent<LifeComponent>();
    // These settings ask for the look to be hidden and the object destroyed right after a death,
    // so finding both untouched shows that a fall-out death skips that part.
    life->destroyOnDeath = true;
    life->timeToDestroyAfterDeath = 0.0f;
    life->objectToHideOnDestroy = &look;
    Activate(o);
    int deaths = 0;
    // Starts as a non-null pointer so that the null found later can only have been written by the
    // callback.
    SceneObject* causer = &o;
    life->onDieDelegate.add([&](Entity*, SceneObject* c) {
        ++deaths;
        causer = c;
    });
    // The edge is passed after 0.4 s; the remaining 0.8 s would be ample for a destruction with
    // zero delay to happen.
    Frames(60, 0.02f);
    const Ref<SceneObject> fighter(o);
    ASSERT_TRUE(fighter);
    EXPECT_TRUE(m->IsFallingOut());
    EXPECT_FALSE(life->IsAlive());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(causer, nullptr);
    EXPECT_TRUE(look.activeSelf());
}

TEST_F(MovementPhysicsTest, FloorUnderTheDetectorOriginKeepsTheFighterIn) {
    Floor();
    MovementComponent* m = nullptr;
    SceneObject& o = Fighter(Walker({1, 0, 0}, 5.0f), true, m);
    m->checkIfFallingOut = true;
    SceneObject& origin = world.createObject("Origin");
    // The origin is not a child of the fighter, so it stays over the middle of the floor while the
    // fighter walks away. It shows that the floor is sought below this object and not below the
    // fighter.
    origin.transform().setPosition({0, 1, 0});
    m->floorDetectorOrigin = &origin;
    m->startMode = MovementComponent::StartMode::StartOnPlay;
    auto* life = o.addComponent<FakeLife>();
    Activate(o);
    Frames(40, 0.02f);  // the fighter is past the edge; the origin is not
    EXPECT_GT(o.transform().position().x, 2.0f);
    EXPECT_FALSE(m->IsFallingOut());
    EXPECT_EQ(life->deaths, 0);
}

TEST_F(MovementPhysicsTest, OneOffPushbackGivesOneImpulseAndStopsAfterThePushbackTime) {
    MovementComponent* m = nullptr;
    SceneObject& o = Fighter(nullptr, false, m);
    auto* anim = o.addComponent<FakeAnimation>();
    Activate(o);
    // One tick before the push lets the component start first, and the start position is read
    // after it.
    world.tick(0.02f);
    auto* body = o.getComponent<Rigidbody>();
    const glm::vec3 start = body->position();

    m->PushBack({1, 0, 0}, 2.0f, false);
    EXPECT_TRUE(m->IsBeingPushedBack());
    EXPECT_TRUE(anim->falling);
    world.tick(0.02f);
    // Impulse 10 × 2 = 20 N·s on 2 kg.
    EXPECT_NEAR(body->velocity().x, 10.0f, 1e-3f);

    // The timer grows by the step until it reaches pushbackTime; the velocity is zeroed on that
    // step before the body moves again.
    const float dt = world.time().fixedDeltaTime;
    int steps = 0;
    // Repeats the summing of the step length instead of dividing, so rounding gives the same
    // number of steps as a timer built up that way.
    for (float timer = 0.0f; timer < m->pushbackTime; timer += dt) ++steps;
    // One step has already run to check the velocity, so this ends exactly on the step that stops
    // the pushback.
    Frames(steps - 1, 0.02f);
    EXPECT_FALSE(m->IsBeingPushedBack());
    EXPECT_FALSE(anim->falling);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    // The last step zeroes the velocity before moving the body, so it adds no distance and steps -
    // 1 moves of 10 m/s × dt remain.
    EXPECT_NEAR(body->position().x - start.x, (steps - 1) * dt * 10.0f, 1e-3f);
    Frames(5, 0.02f);
    // The same distance after five more ticks shows that the body does not drift on.
    EXPECT_NEAR(body->position().x - start.x, (steps - 1) * dt * 10.0f, 1e-3f);
}

TEST_F(MovementPhysicsTest, PushbackKindsChangeTheVelocityAsStated) {
    struct Case {
        bool continuous;
        int steps;
        float expectedVelocity;  // m/s after `steps` physics steps
    };
    // One-off: 20 N·s / 2 kg. Continuous: 2 × 0.02 × 10 m/s per step, whatever the mass.
    const Case cases[] = {{false, 1, 10.0f}, {false, 3, 10.0f}, {true, 1, 0.4f}, {true, 3, 1.2f}};
    // The one-off rows expect the same 10 m/s after one and three steps, because the impulse is
    // given once. The continuous rows grow by 0.4 m/s per step and reach 1.2 after three.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.continuous) + " " + std::to_string(c.steps));
        MovementComponent* m = nullptr;
        SceneObject& o = Fighter(nullptr, false, m);
        Activate(o);
        world.tick(0.02f);
        m->PushBack({1, 0, 0}, 2.0f, c.continuous);
        Frames(c.steps, 0.02f);
        EXPECT_NEAR(o.getComponent<Rigidbody>()->velocity().x, c.expectedVelocity, 1e-3f);
        // Each case needs a fresh body at rest, since leftover velocity would add to the next
        // result.
        world.destroyImmediate(&o);
    }
}

TEST_F(MovementPhysicsTest, PushbackIsIgnoredWithoutABodyAMultiplierOrThePhysicsTick) {
    MovementComponent* m = nullptr;
    SceneObject& o = Fighter(nullptr, false, m);
    Activate(o);
    world.tick(0.02f);
    // The body and the Fixed mode are in place here, so the zero multiplier alone causes the
    // refusal. The two blocks below likewise leave out one requirement each.
    m->PushBack({1, 0, 0}, 0.0f, false);
    EXPECT_FALSE(m->IsBeingPushedBack());

    SceneObject& bodiless = NewObject("Bodiless");
    // Fixed mode and a valid multiplier, but no Rigidbody for the impulse to act on.
    MovementComponent& noBody = AddMovement(bodiless, One(Walker({1, 0, 0})), 0, UpdateMode::Fixed);
    Activate(bodiless);
    world.tick(0.02f);
    noBody.PushBack({1, 0, 0}, 2.0f, false);
    EXPECT_FALSE(noBody.IsBeingPushedBack());

    // Outside the physics tick nothing would ever end the pushback.
    SceneObject& framed = NewObject("Framed");
    framed.addComponent<Rigidbody>()->useGravity = false;
    // This one has a body, but the component runs in the normal update and not in the physics
    // step.
    MovementComponent& frameMover = AddMovement(framed, One(Walker({1, 0, 0})), 0, UpdateMode::Normal);
    Activate(framed);
    world.tick(0.02f);
    frameMover.PushBack({1, 0, 0}, 2.0f, false);
    EXPECT_FALSE(frameMover.IsBeingPushedBack());
}

TEST_F(MovementPhysicsTest, ModeIsNotUpdatedDuringAPushback) {
    MovementComponent* m = nullptr;
    SceneObject& o = Fighter(std::make_unique<CountingMode>(), false, m);
    m->startMode = MovementComponent::StartMode::StartOnPlay;
    Activate(o);
    world.tick(0.02f);
    auto* mode = m->GetMovementMode<CountingMode>();
    // The mode has already been updated during the tick above, so the checks compare with this
    // count and not with zero.
    const int before = mode->updates;
    m->PushBack({0, 0, 1}, 1.0f, false);
    // These ten ticks have to lie within pushbackTime, and the twenty that follow have to outlast
    // it so that the updates resume. A different default for that time may need other counts here.
    Frames(10, 0.02f);
    EXPECT_EQ(mode->updates, before);
    Frames(20, 0.02f);
    EXPECT_GT(mode->updates, before);
}
