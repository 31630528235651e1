/*
 * Checks the animated, bobbing, follow, custom and delayed movement modes by stepping a world in
 * fixed ticks and comparing the result with hand-worked values. A test configures a mode while it
 * still owns it, passes it to Give, which attaches it through a new MovementComponent and returns
 * a typed reference, then calls Activate and runs ticks. The fixture's movement pointer refers to
 * the component made last and serves to pause, resume or end the movement and to count
 * completions. Animated sequences are played by the world's TweenSystem, which AnimatedTest adds
 * in SetUp; the plain ModesTest fixture adds none, and one test relies on that.
 */
#include <cmath>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenSystem.h"
#include "GameFramework/EC/Movement/AnimatedMovementMode.h"
#include "GameFramework/EC/Movement/BobbingMovementMode.h"
#include "GameFramework/EC/Movement/CustomMovementMode.h"
#include "GameFramework/EC/Movement/DelayedMovementMode.h"
#include "GameFramework/EC/Movement/FollowMovementMode.h"
#include "GameFramework/EC/Movement/MovementMath.h"
#include "MovementTestSupport.h"

using namespace movement_test;

namespace {

struct ModesTest : MovementFixture {
    MovementComponent* movement = nullptr;

    // Moves the mode into a new component and returns a reference of its concrete type, so a test
    // can still call functions the base class lacks. The reference is bound before the move and is
    // valid as long as the component keeps the mode.
    template <class T>
    T& Give(SceneObject& o, std::unique_ptr<T> mode, UpdateMode update = UpdateMode::Normal, bool startOnPlay = true) {
        T& ref = *mode;
        movement = &AddMovement(o, One(std::move(mode)), 0, update);
        if (startOnPlay) movement->startMode = MovementComponent::StartMode::StartOnPlay;
        return ref;
    }
};

// Builds a step with a given goal: specificEffect makes the mode use the value instead of picking
// a random place. Facing is switched off so that a translation leaves the rotation alone unless a
// test turns it on.
InternalAnimMovement Step(InternalAnimMovement::EffectMode kind, const glm::vec3& value, float seconds) {
    InternalAnimMovement step;
    step.effectMode = kind;
    step.specificEffect = true;
    step.specificEffectValue = value;
    step.timeToCompleteMove = seconds;
    step.lookInMovementDirection = false;
    return step;
}

struct AnimatedTest : ModesTest {
    void SetUp() override {
        // The base runs first so that whatever it prepares is in place before the system is added.
        ModesTest::SetUp();
        world.getOrAddSystem<TweenSystem>();
    }
};

}  // namespace

// ---- animated ---------------------------------------------------------------------------------

TEST_F(AnimatedTest, TwoTranslationsPlayInOrderAndEndTheMovementOnce) {
    SceneObject& o = NewObject();
    auto mode = std::make_unique<AnimatedMovementMode>();
    // The values are goals in local space, not offsets. The second step ends at (2, 0, 4); as an
    // offset it would end at (4, 0, 4).
    mode->iams = {Step(InternalAnimMovement::EffectMode::Translation, {2, 0, 0}, 0.5f),
                  Step(InternalAnimMovement::EffectMode::Translation, {2, 0, 4}, 0.5f)};
    AnimatedMovementMode& animated = Give(o, std::move(mode));
    Activate(o);
    int completions = 0;
    movement->onMoveCompleteDelegate.add([&] { ++completions; });

    // The first tween starts in the first tick, before the tweens step: 13 ticks run 0.26 s of 0.5.
    Frames(13, 0.02f);
    // The tween is linear: 2 × 0.26 / 0.5 = 1.04.
    EXPECT_NEAR(o.transform().localPosition().x, 2.0f * 0.26f / 0.5f, 1e-4f);
    Frames(13, 0.02f);
    // 26 ticks make 0.52 s, past the 0.5 s of the first step, so the second one is playing.
    EXPECT_EQ(animated.CurrentIndex(), 1);
    Frames(40, 0.02f);
    EXPECT_NEAR(glm::distance(o.transform().localPosition(), glm::vec3(2, 0, 4)), 0.0f, 1e-4f);
    EXPECT_FALSE(animated.IsMovementInProgress());
    // The completion belongs to the whole sequence; one per step would give 2 here.
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimatedTest, RotationAndScaleStepsReachTheirValues) {
    SceneObject& o = NewObject();
    auto mode = std::make_unique<AnimatedMovementMode>();
    // The rotation value is in degrees per axis, so 90 about Y turns the forward vector from +Z to
    // +X. Both steps together take 0.4 s, and the 30 ticks below give 0.6 s.
    mode->iams = {Step(InternalAnimMovement::EffectMode::Rotation, {0, 90, 0}, 0.2f),
                  Step(InternalAnimMovement::EffectMode::Scale, {2, 3, 4}, 0.2f)};
    AnimatedMovementMode& animated = Give(o, std::move(mode));
    Activate(o);
    Frames(30, 0.02f);
    EXPECT_NEAR(glm::distance(o.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(o.transform().localScale(), glm::vec3(2, 3, 4)), 0.0f, 1e-4f);
    EXPECT_FALSE(animated.IsMovementInProgress());
}

TEST_F(AnimatedTest, TranslationFacesItsGoalAndCanKeepItsHeight) {
    SceneObject& o = NewObject("Fighter", {0, 1, 0});
    auto mode = std::make_unique<AnimatedMovementMode>();
    InternalAnimMovement step = Step(InternalAnimMovement::EffectMode::Translation, {-3, 5, 0}, 0.1f);
    step.lookInMovementDirection = true;
    // Keeps the starting height of 1 and drops the goal's 5. The facing is checked as exactly -X,
    // so it must not tilt up towards the raw goal either.
    step.ignoreYInTranslation = true;
    mode->iams = {step};
    Give(o, std::move(mode));
    Activate(o);
    world.tick(0.02f);
    // One tick into the 0.1 s step the turn is already complete; the facing is set at once, not
    // blended over the step.
    EXPECT_NEAR(glm::distance(o.transform().forward(), glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
    Frames(10, 0.02f);
    EXPECT_NEAR(glm::distance(o.transform().localPosition(), glm::vec3(-3, 1, 0)), 0.0f, 1e-4f);
}

TEST_F(AnimatedTest, LoopGoesBackToTheFirstStep) {
    SceneObject& o = NewObject();
    auto mode = std::make_unique<AnimatedMovementMode>();
    mode->loop = true;
    mode->iams = {Step(InternalAnimMovement::EffectMode::Translation, {1, 0, 0}, 0.1f),
                  Step(InternalAnimMovement::EffectMode::Translation, {0, 0, 0}, 0.1f)};
    AnimatedMovementMode& animated = Give(o, std::move(mode));
    Activate(o);
    int completions = 0;
    movement->onMoveCompleteDelegate.add([&] { ++completions; });
    Frames(25, 0.02f);  // 0.5 s: past both steps twice
    EXPECT_TRUE(animated.IsMovementInProgress());
    EXPECT_EQ(completions, 0);
    // Each round lasts about 0.2 s, so after 0.5 s the third round is in its first step. A looping
    // sequence has no end and therefore reports no completion.
    EXPECT_EQ(animated.CurrentIndex(), 0);
}

TEST_F(AnimatedTest, PauseHoldsTheTweenAndEndLeavesTheValueWhereItWas) {
    SceneObject& o = NewObject();
    auto mode = std::make_unique<AnimatedMovementMode>();
    mode->iams = {Step(InternalAnimMovement::EffectMode::Translation, {1, 0, 0}, 1.0f)};
    Give(o, std::move(mode));
    Activate(o);
    Frames(10, 0.02f);
    movement->PauseMove(false);
    const float held = o.transform().localPosition().x;
    Frames(10, 0.02f);
    // Exact equality is intended: a paused tween must not write the position at all.
    EXPECT_EQ(o.transform().localPosition().x, held);
    movement->ResumeMove(false);
    Frames(10, 0.02f);
    const float moved = o.transform().localPosition().x;
    EXPECT_GT(moved, held);
    movement->EndMove(false);
    Frames(10, 0.02f);
    // Ending neither jumps to the goal at x = 1 nor lets the tween run on. The entity stays near
    // 0.4, the part covered by the 20 unpaused ticks of a 1 s step.
    EXPECT_EQ(o.transform().localPosition().x, moved);
}

TEST_F(AnimatedTest, EmptyStepListPlaysNothing) {
    LogCapture log;
    SceneObject& o = NewObject();
    AnimatedMovementMode& animated = Give(o, std::make_unique<AnimatedMovementMode>());
    Activate(o);
    Frames(5, 0.02f);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(0.0f));
    // Checks the tween manager directly, because an unmoved entity alone would not rule out a
    // tween that does nothing.
    EXPECT_EQ(world.system<TweenSystem>()->manager().count(), 0u);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"AnimatedMovementMode in entity Fighter has no steps; nothing plays."});
    movement->EndMove(false);
    EXPECT_FALSE(animated.IsMovementInProgress());
}

TEST_F(AnimatedTest, FailedRandomPlaceQueryStopsTheSequenceAndEndsTheMovement) {
    // No navigation in this world: the query for a random walkable place fails.
    LogCapture log;
    SceneObject& o = NewObject();
    auto mode = std::make_unique<AnimatedMovementMode>();
    InternalAnimMovement random;
    random.effectMode = InternalAnimMovement::EffectMode::Translation;
    // Makes the mode ask navigation for a random goal instead of using a given value.
    random.specificEffect = false;
    // The second step has a valid goal, so any movement towards x = 5 would show that the sequence
    // went on after the failure.
    mode->iams = {random, Step(InternalAnimMovement::EffectMode::Translation, {5, 0, 0}, 0.1f)};
    AnimatedMovementMode& animated = Give(o, std::move(mode));
    Activate(o);
    int completions = 0;
    movement->onMoveCompleteDelegate.add([&] { ++completions; });
    Frames(20, 0.02f);
    EXPECT_EQ(log.texts(LogLevel::Information),
              std::vector<std::string>{"Could not find random move position 2! In MoveToRandomPosition()"});
    EXPECT_FALSE(animated.IsMovementInProgress());
    // Failure still counts as the end of the movement, so listeners waiting for the completion are
    // not left hanging.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(0.0f));  // the later step never played
}

TEST_F(AnimatedTest, RandomStepGoesToAWalkablePlaceAtItsOwnHeight) {
    SceneObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    // A box 1 m thick centred at y = -0.5 puts the walkable top at y = 0, below the fighter's
    // height of 1.
    floor.addComponent<BoxCollider>()->size = {10, 1, 10};
    floor.addComponent<NavMeshSource>()->navArea = NavAreas::kWalkable;
    // Added before the fighter starts, since its first step already needs a place on the mesh.
    world.createObject("Navigation").addComponent<NavMeshSurface>();
    SceneObject& o = NewObject("Fighter", {0, 1, 0});
    auto mode = std::make_unique<AnimatedMovementMode>();
    InternalAnimMovement random;
    random.specificEffect = false;
    random.randomMoveRadius = 3.0f;
    random.timeToCompleteMove = 0.2f;
    mode->iams = {random};
    AnimatedMovementMode& animated = Give(o, std::move(mode));
    Activate(o);
    Frames(20, 0.02f);
    // The mode writes the random goal back into the step, which is how the test learns where the
    // entity had to go.
    const glm::vec3 goal = animated.iams[0].specificEffectValue;
    EXPECT_FALSE(animated.IsMovementInProgress());
    EXPECT_NEAR(glm::distance(o.transform().position(), goal), 0.0f, 1e-4f);
    // The goal keeps the fighter's height of 1 and not the 0 of the floor, so the move is level.
    EXPECT_EQ(goal.y, 1.0f);
    EXPECT_LE(glm::length(glm::vec2(goal.x, goal.z)), 3.0f + 0.5f);  // the random point, moved onto the mesh
}

// Uses ModesTest and not AnimatedTest on purpose, because AnimatedTest would add the TweenSystem
// whose absence is tested.
TEST_F(ModesTest, AnimatedWithoutATweenSystemReportsAndEnds) {
    LogCapture log;
    SceneObject& o = NewObject();
    auto mode = std::make_unique<AnimatedMovementMode>();
    mode->iams = {Step(InternalAnimMovement::EffectMode::Scale, {2, 2, 2}, 0.1f)};
    AnimatedMovementMode& animated = Give(o, std::move(mode));
    Activate(o);
    Frames(3, 0.02f);
    // Three ticks run but one error is expected, so the failed start must not be retried each
    // tick.
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"AnimatedMovementMode in entity Fighter needs a MovementComponent and the "
                                       "world's TweenSystem; the sequence does not play."});
    EXPECT_FALSE(animated.IsMovementInProgress());
}

// ---- bobbing ----------------------------------------------------------------------------------

TEST_F(ModesTest, BobbingRisesOvershootsClampsAndFalls) {
    SceneObject& o = NewObject();
    auto mode = std::make_unique<BobbingMovementMode>();
    // Without the spin, height is the only thing that changes.
    mode->rotationSpeed = 0.0f;
    Give(o, std::move(mode));
    Activate(o);
    // bobAmount 0.2, bobSpeed 0.6, ticks of 0.1 s: +0.06 per tick until past 0.2, then clamped.
    const float expected[] = {0.06f, 0.12f, 0.18f, 0.24f, 0.20f, 0.14f, 0.08f};
    // The limit is tested against the height reached before the tick. At 0.18 the entity may still
    // rise and lands on 0.24; the fifth tick finds it above 0.2, sets it to exactly 0.2 and
    // reverses, and the next ones fall by 0.06 each.
    for (float height : expected) {
        world.tick(0.1f);
        EXPECT_NEAR(o.transform().localPosition().y, height, 1e-5f);
    }
}

TEST_F(ModesTest, BobbingSpinsAtTheModifiedRateOnItsAxis) {
    SceneObject& o = NewObject();
    auto mode = std::make_unique<BobbingMovementMode>();
    mode->bobAmount = 0.0f;
    mode->bobSpeed = 0.0f;
    BobbingMovementMode& bob = Give(o, std::move(mode));
    bob.SetRotationSpeedModifier(3.0f);  // 30 °/s
    Activate(o);
    // 50 × 0.02 s is one second, so the angle equals the rate in degrees per second.
    Frames(50, 0.02f);
    EXPECT_NEAR(MovementMath::AngleBetween(o.transform().localRotation(), glm::quat(1, 0, 0, 0)), 30.0f, 1e-2f);
    // The angle above has no sign and no axis; this yaw shows that the spin goes about +Y from +Z
    // towards +X.
    EXPECT_NEAR(glm::degrees(std::atan2(o.transform().forward().x, o.transform().forward().z)), 30.0f, 1e-2f);
}

// ---- follow -----------------------------------------------------------------------------------

TEST_F(ModesTest, FollowWalksToTheTargetAtItsSpeedThenSnapsAndEnds) {
    SceneObject& target = world.createObject("Target");
    // The distance is deliberately no multiple of the 0.04 m covered per tick, so a final snap can
    // be told from an ordinary step.
    target.transform().setPosition({0, 0, 1.05f});
    SceneObject& o = NewObject();
    auto mode = std::make_unique<FollowMovementMode>();
    mode->movementSpeed = 2.0f;
    mode->target = &target;
    FollowMovementMode& follow = Give(o, std::move(mode));
    Activate(o);
    int completions = 0;
    movement->onMoveCompleteDelegate.add([&] { ++completions; });
    // 2 m/s × 0.02 s per tick: after 24 ticks z = 0.96, 0.09 m short, inside the stop distance.
    Frames(24, 0.02f);
    EXPECT_NEAR(o.transform().position().z, 0.96f, 1e-4f);
    EXPECT_TRUE(follow.IsMovementInProgress());
    world.tick(0.02f);
    // An ordinary step from 0.96 would end at 1.00. Landing exactly on 1.05 means the last stretch
    // inside the stop distance is jumped.
    EXPECT_EQ(o.transform().position(), target.transform().position());
    EXPECT_FALSE(follow.IsMovementInProgress());
    EXPECT_EQ(completions, 1);
}

TEST_F(ModesTest, FollowWithoutATargetReportsAndStays) {
    LogCapture log;
    SceneObject& o = NewObject();
    Give(o, std::make_unique<FollowMovementMode>());
    Activate(o);
    world.tick(0.02f);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"No target in follow movement mode!"});
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
}

TEST_F(ModesTest, FollowGoesToAFixedPointAndWarnsInFixedModeWithoutABody) {
    LogCapture log;
    SceneObject& o = NewObject();
    auto mode = std::make_unique<FollowMovementMode>();
    mode->SetTargetLoc(glm::vec3(-1, 0, 0));
    // Arrival then leaves the movement in progress, which the test checks after the entity has
    // reached the point.
    mode->endMoveOnCompletion = false;
    FollowMovementMode& follow = Give(o, std::move(mode), UpdateMode::Fixed);
    Activate(o);
    Frames(60, 0.02f);
    EXPECT_EQ(o.transform().position(), glm::vec3(-1, 0, 0));
    EXPECT_TRUE(follow.IsMovementInProgress());
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(log.texts(LogLevel::Warning).empty());
    EXPECT_EQ(log.texts(LogLevel::Warning).front(), "Update mode is set to Fixed, but no rigidbody found.");
}

// ---- custom -----------------------------------------------------------------------------------

TEST_F(ModesTest, CustomTakesItsPlacementFromTheMethodAndWarnsOnceWithoutOne) {
    LogCapture log;
    SceneObject& o = NewObject();
    CustomMovementMode& custom = Give(o, std::make_unique<CustomMovementMode>());
    Activate(o);
    Frames(3, 0.02f);
    // Three ticks run without a method and one warning is expected.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"CustomMovementMode in entity Fighter has no desired transform method; it does not move."});

    const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    int calls = 0;
    // The method captures locals by reference, so no tick may run once the test body has ended.
    // Its x value is the number of calls, so x = 2 after two ticks proves one call per tick.
    custom.SetDesiredTransformMethod(DesiredTransformMethod([&] {
        ++calls;
        return DesiredTransform{glm::vec3(calls, 0, 0), turn};
    }));
    Frames(2, 0.02f);
    EXPECT_EQ(o.transform().position(), glm::vec3(2, 0, 0));
    EXPECT_NEAR(MovementMath::AngleBetween(o.transform().rotation(), turn), 0.0f, 1e-3f);
}

// ---- delayed ----------------------------------------------------------------------------------

TEST_F(ModesTest, DelayedCatchUpSpeedTable) {
    struct Case {
        float distance;
        float factor;  // of movementSpeed
    };
    // The factor is 0 below 0.05 m, then 0.45 + 4.55 × distance / 5, and stays at 5 from 5 m on.
    // At 2.5 m this gives 0.45 + 2.275 = 2.725, so a movementSpeed of 2 yields 5.45 m/s. The first
    // two rows sit on either side of the threshold.
    const Case cases[] = {{0.04f, 0.0f}, {0.05f, 0.45f + 4.55f * 0.01f}, {2.5f, 0.45f + 4.55f * 0.5f}, {5.0f, 5.0f},
                          {10.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(DelayedMovementMode::CatchUpSpeed(c.distance, 2.0f), 2.0f * c.factor, 1e-5f);
    }
}

TEST_F(ModesTest, DelayedTrailsAtFiveTimesItsSpeedFromFarAndStandsWhenClose) {
    SceneObject& leader = world.createObject("Leader");
    SceneObject& o = NewObject("Trailer", {0, 0, -1});
    auto mode = std::make_unique<DelayedMovementMode>();
    mode->goToFollow = &leader;
    DelayedMovementMode& delayed = Give(o, std::move(mode));
    Activate(o);
    world.tick(0.02f);
    // The helper object exists after the first tick. The assertion stops the test before the next
    // line would dereference null.
    ASSERT_NE(delayed.LocationCalculator(), nullptr);
    EXPECT_EQ(delayed.LocationCalculator()->name(), "LC");

    // The trailer started 1 m behind the leader and keeps that offset, so its goal moves to z = 9
    // while it stands at -1.
    leader.transform().setPosition({0, 0, 10});  // the goal is now 10 m ahead
    world.tick(0.02f);
    // 10 m is past the 5 m cap, so the default speed of 1 m/s is multiplied by 5 and one tick
    // covers 0.1 m.
    EXPECT_NEAR(o.transform().position().z, -1.0f + 5.0f * 1.0f * 0.02f, 1e-5f);

    leader.transform().setPosition(o.transform().position() + glm::vec3(0, 0, 1.04f));  // 0.04 m behind the goal
    const glm::vec3 before = o.transform().position();
    world.tick(0.02f);
    // 0.04 m lies below the 0.05 m threshold where the catch-up speed is zero, so the position
    // must stay exactly the same.
    EXPECT_EQ(o.transform().position(), before);
}

TEST_F(ModesTest, DelayedKeepsItsRotationRelativeToTheLeaderAtTheTurnRate) {
    SceneObject& leader = world.createObject("Leader");
    // The leader is turned before the start, so the trailer has to store the difference in
    // rotation; copying the leader's rotation would turn it by 90°.
    leader.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    SceneObject& o = NewObject("Trailer", {0, 0, -1});
    auto mode = std::make_unique<DelayedMovementMode>();
    mode->goToFollow = &leader;
    Give(o, std::move(mode));
    Activate(o);
    Frames(5, 0.02f);
    EXPECT_NEAR(MovementMath::AngleBetween(o.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);

    leader.transform().setRotation(glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0)));  // 30° more
    world.tick(0.1f);  // at most 50 °/s × 0.1 s
    EXPECT_NEAR(MovementMath::AngleBetween(o.transform().rotation(), glm::quat(1, 0, 0, 0)), 5.0f, 1e-2f);
    // A further second would allow 50°, but only 25° are missing. The result of 30° shows that the
    // turn stops at its goal without overshooting.
    Frames(10, 0.1f);
    EXPECT_NEAR(MovementMath::AngleBetween(o.transform().rotation(), glm::quat(1, 0, 0, 0)), 30.0f, 1e-2f);
}

TEST_F(ModesTest, DelayedWithoutALeaderReportsAndTheHelperGoesWithTheMovement) {
    LogCapture log;
    SceneObject& o = NewObject("Trailer");
    DelayedMovementMode& delayed = Give(o, std::make_unique<DelayedMovementMode>());
    Activate(o);
    Frames(3, 0.02f);
    // The leader is looked up at the start, so the error appears once and not in each of the three
    // ticks.
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Go to Follow was invalid in DelayedMovementMode Start! Aborting!"});
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));

    SceneObject& leader = world.createObject("Leader");
    delayed.SetGoToFollow(&leader);
    // The leader was set after the failed start, so the movement has to be ended and started again
    // for the mode to pick it up.
    movement->EndMove(false);
    movement->StartMove(false);
    // A Ref does not keep the object alive; it turns false once the object is destroyed, which a
    // raw pointer could not tell.
    engine::Ref<SceneObject> helper(delayed.LocationCalculator());
    ASSERT_TRUE(helper);
    movement->EndMove(false);
    // Gives the removal of the helper a tick to take effect before the Ref is tested.
    world.tick(0.02f);
    EXPECT_FALSE(helper);
}
