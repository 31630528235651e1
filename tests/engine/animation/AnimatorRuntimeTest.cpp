/*
 * Drives an animator with clips and a controller parsed from inline JSON and checks what comes
 * out: the pose written to a recording target, the events handed to a callback, and the state,
 * clip and parameter queries. The fixture fills a clip library, parses the controller with a
 * lookup into it, then connects target, controller and callback before a test body runs. Tests set
 * parameters or jump to a state, then call update, which moves the playhead, fires events and
 * writes the pose. Several clips hold Body at a height of their own, so one number read from the
 * target tells which clip, or which blend, is showing.
 */
#include <gtest/gtest.h>

#include "RecordingTarget.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/ParameterSnapshot.h"
#include "engine/core/Log.h"

namespace engine::anim {
namespace {

using test::RecordingTarget;

// Builds a curve with a single key, so the value is the same at any time in the clip and a pose
// check does not depend on where the playhead stands. bodyAt(1) yields the value [0, 1.000000, 0].
std::string bodyAt(float y) {
    const std::string v = "[0, " + std::to_string(y) + ", 0]";
    return R"({"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": )" + v + "}]}";
}

// Idle leaves for Attack with no duration, so that change is immediate, while Idle to Run and back
// fades over 0.2 s and Step to Run over 0.5 s. Walk, Finish and Slide have no transitions in or
// out: tests reach them with play and stay there. State names are capitalised and clip names are
// not, which keeps the two kinds of query apart. "Attack" is at once a trigger, a state and an
// event function.
const char* kController = R"({
  "name": "test",
  "parameters": [{"name": "Moving", "type": "bool"}, {"name": "Attack", "type": "trigger"},
                 {"name": "AttackIdx", "type": "int"}, {"name": "Speed", "type": "float", "default": 1}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "idle", "transitions": [
      {"to": "Run", "conditions": [{"parameter": "Moving", "mode": "true"}], "duration": 0.2},
      {"to": "Attack", "conditions": [{"parameter": "Attack"}]}]},
    {"name": "Run", "clip": "run", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Moving", "mode": "false"}], "duration": 0.2}]},
    {"name": "Attack", "clip": "attack", "transitions": [{"to": "Idle", "hasExitTime": true}]},
    {"name": "Walk", "clip": "walk"},
    {"name": "Step", "clip": "step", "transitions": [
      {"to": "Run", "conditions": [{"parameter": "Moving", "mode": "true"}], "duration": 0.5}]},
    {"name": "Finish", "clip": "finish"},
    {"name": "Slide", "clip": "slide"}]}]})";

class AnimatorRuntimeTest : public ::testing::Test {
protected:
    // The clips go into the library before the controller is parsed, because the lookup given to
    // the parser finds them there by name.
    AnimatorRuntimeTest() {
        auto add = [&](const std::string& json) {
            auto c = parseAnimationClip(json, "test clip");
            EXPECT_TRUE(c) << json;
            lib.addClip(c);
        };
        // Heights of Body by clip: idle 0, run 1, attack 2, smash 3. A new clip needs a height of
        // its own if bodyY is to tell it apart.
        add(R"({"name": "idle", "length": 1, "loop": true, "curves": [)" + bodyAt(0) + "]}");
        add(R"({"name": "run", "length": 1, "loop": true, "curves": [)" + bodyAt(1) + "]}");
        add(R"({"name": "attack", "length": 0.5, "curves": [)" + bodyAt(2) +
            R"(], "events": [{"time": 0.25, "function": "Attack"}]})");
        // No state uses this clip; it comes in through the override tests. Its length differs from
        // attack's 0.5 s and it has no events, so both the swap and the silence after it can be
        // observed.
        add(R"({"name": "smash", "length": 0.8, "curves": [)" + bodyAt(3) + "]}");
        // Two keys make x equal to twice the clip time in seconds, so a pose read back shows the
        // exact playhead position.
        add(R"({"name": "walk", "length": 2, "curves": [
               {"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [4, 0, 0]}]}]})");
        // The length of 1 s makes normalised time equal to seconds, which lets the event tests
        // state times directly.
        add(R"({"name": "step", "length": 1, "loop": true, "events": [{"time": 0.25, "function": "Step", "int": 7}]})");
        // The event sits exactly on the clip's last instant, the edge case for a clip that does
        // not loop.
        add(R"({"name": "finish", "length": 0.5, "events": [{"time": 0.5, "function": "Done"}]})");
        // Travels 2 along z in each loop and has no ordinary curves, so whatever moves the root
        // comes from root motion.
        add(R"({"name": "slide", "length": 1, "loop": true,
                "rootMotion": {"position": {"keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 2]}]}}})");
        controller = parseAnimatorController(kController, "test.controller.json", [&](std::string_view n) { return lib.clip(n); });
        EXPECT_TRUE(controller);
        animator.rebind(&target);
        animator.setController(controller);
        // Runs while update is still working, so the normalised time read here is the playhead as
        // the animator reports it at the moment of firing. One entry goes into each list per
        // event, which keeps fired and firedAt matched by index.
        animator.setEventCallback([this](const FiredAnimationEvent& e) {
            fired.push_back(e.event->function);
            firedAt.push_back(animator.currentStateNormalizedTime());
            // Events with another kind of argument leave the last integer in place.
            if (e.event->argumentKind == EventArgumentKind::Integer) lastIntArgument = e.event->intArgument;
        });
    }

    // Reads the target, not the animator, so a change of state shows here only after an update has
    // written the pose.
    float bodyY() { return target.value("Body", PropertyKind::LocalPosition).vector.y; }
    int count(std::string_view function) const { return static_cast<int>(std::count(fired.begin(), fired.end(), function)); }
    // Rounds the step count because the float division may land just under a whole number, and
    // truncation would then drop the last step. 0.5 s at 0.05 gives 10 updates.
    void run(float seconds, float dt) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) animator.update(dt);
    }

    AnimationLibrary lib;
    std::shared_ptr<const AnimatorController> controller;
    // Declared before the animator, which keeps a pointer to it: members are destroyed in reverse
    // order, so the target outlives its user.
    RecordingTarget target{{"Body"}};
    AnimatorRuntime animator;
    std::vector<std::string> fired;
    std::vector<float> firedAt;
    int lastIntArgument = 0;
};

// Thirty steps of 0.1 s cover three loops. The step from 0.2 to 0.3 crosses the event, so the
// reported times are about 0.3, 1.3 and 2.3: normalised time keeps counting loops and does not
// wrap to 0.
TEST_F(AnimatorRuntimeTest, EventFiresOncePerLoopWhenThePlayheadCrossesItsTime) {
    ASSERT_TRUE(animator.play("Step"));
    run(3.0f, 0.1f);
    // Must be an assertion that stops the test, since the loop below indexes firedAt up to 2.
    ASSERT_EQ(count("Step"), 3);
    EXPECT_EQ(lastIntArgument, 7);
    // Reported on the step that moved the playhead over 0.25 of each loop.
    for (int loop = 0; loop < 3; ++loop) EXPECT_NEAR(firedAt[static_cast<std::size_t>(loop)], loop + 0.3f, 1e-4f);
}

// The number of events follows from the distance the playhead travels, not from the number of
// updates, so a long frame loses none.
TEST_F(AnimatorRuntimeTest, ABigStepFiresTheEventOnceForEveryLoopItCrosses) {
    ASSERT_TRUE(animator.play("Step"));
    animator.update(3.5f);  // crosses 0.25, 1.25, 2.25 and 3.25
    EXPECT_EQ(count("Step"), 4);
    animator.update(0.5f);  // 3.5 -> 4.0: nothing to cross
    EXPECT_EQ(count("Step"), 4);
}

// The playhead gets to 0.5 s after about five of the fifteen steps, and the clip then holds its
// end for the rest. Reaching the end has to count as crossing the event, and resting there must
// not count again.
TEST_F(AnimatorRuntimeTest, EventAtTheEndOfAClipThatHoldsFiresOnce) {
    ASSERT_TRUE(animator.play("Finish"));
    run(1.5f, 0.1f);
    EXPECT_EQ(count("Done"), 1);
}

TEST_F(AnimatorRuntimeTest, TriggerTransitionFiresOnceAndIsConsumed) {
    animator.setTrigger("Attack");
    animator.update(0.01f);
    // With no duration on the transition, the new state is current within the same update; compare
    // the crossfade test, where Idle stays current until the fade ends.
    EXPECT_EQ(animator.currentStateName(), "Attack");
    EXPECT_FALSE(animator.isTriggerSet("Attack"));
    // The attack plays to its exit time and returns to Idle, and does not start again.
    int attacksEntered = 1;
    // Starts as "Attack" because that first entry is already counted; from here only a change from
    // another state into Attack adds to the count.
    std::string_view previous = "Attack";
    // A hundred steps of 0.02 s make 2 s, four times the attack's length, which leaves ample time
    // for a second attack if the trigger were still set.
    for (int i = 0; i < 100; ++i) {
        animator.update(0.02f);
        if (animator.currentStateName() == "Attack" && previous != "Attack") ++attacksEntered;
        previous = animator.currentStateName();
    }
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_EQ(attacksEntered, 1);
    EXPECT_EQ(count("Attack"), 1);
}

TEST_F(AnimatorRuntimeTest, BoolConditionTransitionsWhileItHolds) {
    animator.setBool("Moving", true);
    // Ten steps of 0.05 s outlast the 0.2 s fade, so the height is run's alone and can be compared
    // with exactly 1.
    run(0.5f, 0.05f);
    EXPECT_EQ(animator.currentStateName(), "Run");
    EXPECT_FLOAT_EQ(bodyY(), 1.0f);
    animator.setBool("Moving", false);
    run(0.5f, 0.05f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(bodyY(), 0.0f);
}

TEST_F(AnimatorRuntimeTest, CrossfadeReportsTwoClipsThenOneAndBlendsThePose) {
    // True before any update: setting the controller already puts the layer in its default state.
    EXPECT_EQ(animator.playingClipCount(), 1);
    animator.setBool("Moving", true);
    animator.update(0.01f);  // the 0.2 s fade starts at the end of this step
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_EQ(animator.playingClipCount(), 2);
    // During a fade the outgoing state remains the current one and the incoming state is the next
    // one; they change over when the fade completes.
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_EQ(animator.nextStateName(), "Run");
    animator.update(0.1f);  // half way: Body between idle's 0 and run's 1
    EXPECT_EQ(animator.playingClipCount(), 2);
    EXPECT_NEAR(bodyY(), 0.5f, 1e-5f);
    // Brings the fade to 0.1 + 0.1 = 0.2 s, its full duration, so the outgoing clip is dropped in
    // this step.
    animator.update(0.1f);
    EXPECT_EQ(animator.playingClipCount(), 1);
    EXPECT_EQ(animator.currentStateName(), "Run");
    EXPECT_EQ(animator.currentClipName(), "run");
    EXPECT_FLOAT_EQ(bodyY(), 1.0f);
}

// The fade starts at 0.1 s and lasts until about 0.6 s, so Step's playhead would pass 0.25 while
// fading out. The twelve steps that follow add up to 0.6 s, enough to finish the fade and land in
// Run.
TEST_F(AnimatorRuntimeTest, OutgoingClipFiresNoEventsDuringACrossfade) {
    ASSERT_TRUE(animator.play("Step"));
    animator.setBool("Moving", true);
    animator.update(0.1f);  // fade of 0.5 s starts; Step's event at 0.25 would come inside it
    ASSERT_TRUE(animator.isInTransition());
    run(0.6f, 0.05f);
    EXPECT_EQ(animator.currentStateName(), "Run");
    EXPECT_EQ(count("Step"), 0);
}

TEST_F(AnimatorRuntimeTest, PlayAtNormalisedTimeHalfPutsTheClipAtHalfItsLength) {
    ASSERT_TRUE(animator.play("Walk", 0, 0.5f));
    EXPECT_FLOAT_EQ(animator.currentStateNormalizedTime(), 0.5f);
    EXPECT_EQ(animator.currentClipName(), "walk");
    EXPECT_FLOAT_EQ(animator.currentClipLength(), 2.0f);
    // A step of zero length moves no time but still evaluates and writes the pose; play alone is
    // not relied on to do so.
    animator.update(0.0f);
    EXPECT_FLOAT_EQ(target.value("Body", PropertyKind::LocalPosition).vector.x, 2.0f);  // 1 s of 0 -> 4 over 2 s
    // Speed scales time: at speed 0.5, one second moves a 2 s clip a quarter on.
    animator.setSpeed(0.5f);
    // 1 s at speed 0.5 is 0.5 s of clip time, and 0.5 / 2 = 0.25 on top of the 0.5 it started
    // from.
    animator.update(1.0f);
    EXPECT_FLOAT_EQ(animator.currentStateNormalizedTime(), 0.75f);
    EXPECT_TRUE(animator.play("Walk", -1, 0.0f)) << "layer -1 finds the state's layer";
}

TEST_F(AnimatorRuntimeTest, ParameterSnapshotSurvivesAControllerSwap) {
    // Lists the shared parameters in another order, so values can only be carried over by name and
    // not by index, and declares Speed as an int where the first controller has a float. Its
    // single layer gives neither a name nor a default state.
    const auto other = parseAnimatorController(R"({"name": "other",
        "parameters": [{"name": "Moving", "type": "bool"}, {"name": "AttackIdx", "type": "int"},
                       {"name": "Speed", "type": "int", "default": 9}, {"name": "Attack", "type": "trigger"}],
        "layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})",
                                               "other.controller.json", [&](std::string_view n) { return lib.clip(n); });
    ASSERT_TRUE(other);
    animator.setBool("Moving", true);
    animator.setInteger("AttackIdx", 3);
    animator.setFloat("Speed", 2.5f);
    animator.setTrigger("Attack");

    // Unlike setController, this carries over the values whose name and type both match.
    animator.swapController(other);
    EXPECT_TRUE(animator.getBool("Moving"));
    EXPECT_EQ(animator.getInteger("AttackIdx"), 3);
    EXPECT_EQ(animator.getInteger("Speed"), 9) << "same name, other type: the new default";
    EXPECT_FALSE(animator.isTriggerSet("Attack")) << "triggers do not survive a swap";

    // A plain setController starts from the controller's defaults; a snapshot restores them.
    const ParameterSnapshot snapshot(animator);
    animator.setController(controller);
    EXPECT_FALSE(animator.getBool("Moving"));
    snapshot.applyTo(animator);
    EXPECT_TRUE(animator.getBool("Moving"));
    EXPECT_EQ(animator.getInteger("AttackIdx"), 3);
    // The snapshot was taken while the other controller was active, where Speed is an int of 9.
    // Here Speed is a float, so the entry does not apply and the default of 1 stays.
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 1.0f);
}

TEST_F(AnimatorRuntimeTest, OverrideControllerReplacesTheClipButKeepsTheStates) {
    // Pairs the name of the clip to replace with the clip that takes its place.
    const ClipOverride swap[] = {{"attack", lib.clip("smash")}};
    const auto hammer = makeOverrideController(controller, "hammer", swap);
    ASSERT_TRUE(animator.play("Attack", 0, 0.25f));
    animator.swapController(hammer);
    EXPECT_EQ(animator.currentStateName(), "Attack") << "the swap keeps the playing state";
    // Normalised time is kept, not seconds: 0.25 was 0.125 s into the 0.5 s attack and becomes 0.2
    // s into the 0.8 s smash.
    EXPECT_FLOAT_EQ(animator.currentStateNormalizedTime(), 0.25f);
    EXPECT_EQ(animator.currentClipName(), "smash");
    EXPECT_FLOAT_EQ(animator.currentClipLength(), 0.8f);
    animator.update(0.0f);
    EXPECT_FLOAT_EQ(bodyY(), 3.0f);
    ASSERT_EQ(hammer->layers[0].states.size(), controller->layers[0].states.size());
    // Compares by index as well as by name, since a state kept across the swap must mean the same
    // thing in both controllers.
    for (std::size_t i = 0; i < hammer->layers[0].states.size(); ++i) {
        EXPECT_EQ(hammer->layers[0].states[i].name, controller->layers[0].states[i].name);
    }
    // Back to the base: the original clip again.
    animator.swapController(controller);
    EXPECT_EQ(animator.currentClipName(), "attack");
}

TEST_F(AnimatorRuntimeTest, EventCallbackMaySwapTheControllerMidUpdate) {
    const ClipOverride swap[] = {{"attack", lib.clip("smash")}};
    const auto hammer = makeOverrideController(controller, "hammer", swap);
    // Replaces the fixture's callback, so this one has to fill fired itself for count to work.
    animator.setEventCallback([&](const FiredAnimationEvent& e) {
        fired.push_back(e.event->function);
        animator.swapController(hammer);
        animator.update(0.1f);  // refused: no nested update
    });
    LogCapture log;
    animator.setTrigger("Attack");
    // Eight steps take the attack past its event at 0.25 s. The swap then puts in smash, which has
    // no events, so the count stays at 1, and with one callback there is one refused update in the
    // log.
    run(0.4f, 0.05f);
    EXPECT_EQ(count("Attack"), 1);
    EXPECT_EQ(animator.controller(), hammer);
    EXPECT_EQ(log.count(LogLevel::Error,
                        "Animator: update called from inside an animation event; ignored (set a flag and act next frame)"),
              1);
}

TEST_F(AnimatorRuntimeTest, RootMotionIsReportedWhenOnAndMovesTheRootBindingWhenOff) {
    RecordingTarget rootTarget({"Body"});
    // Set before rebind, so the root already has this rest position when the animator binds to it.
    // The x of 1 is there to show whether later writes keep the rest pose or replace it.
    rootTarget.value("", PropertyKind::LocalPosition).vector = {1, 0, 0};  // rest pose of the root
    animator.rebind(&rootTarget);
    ASSERT_TRUE(animator.play("Slide"));

    animator.setRootMotion(true);
    animator.update(0.25f);
    EXPECT_NEAR(animator.rootMotionDelta().position.z, 0.5f, 1e-5f);  // 2 m per 1 s loop
    // Subtracting the sampled positions at 0.25 and 1.25 would give 0, as both lie at the same
    // point of the loop. The delta has to add the 1.5 left before the seam to the 0.5 after it.
    animator.update(1.0f);  // 0.25 -> 1.25 across the seam: one whole loop
    EXPECT_NEAR(animator.rootMotionDelta().position.z, 2.0f, 1e-4f);
    EXPECT_EQ(rootTarget.value("", PropertyKind::LocalPosition).vector, glm::vec3(1, 0, 0))
        << "extracted motion is not written";

    animator.setRootMotion(false);
    // Starts the clip again from 0, so the next 0.25 s gives a z of 0.5 that does not depend on
    // the motion reported above.
    animator.play("Slide");
    animator.update(0.25f);
    EXPECT_EQ(animator.rootMotionDelta().position, glm::vec3(0.0f));
    const glm::vec3 root = rootTarget.value("", PropertyKind::LocalPosition).vector;
    // The clip's own x is 0, so a root at 1 shows that the motion is added to the rest position.
    EXPECT_NEAR(root.x, 1.0f, 1e-5f);
    EXPECT_NEAR(root.z, 0.5f, 1e-5f);
}

TEST_F(AnimatorRuntimeTest, RebindSendsThePoseToTheNewTargetOnly) {
    RecordingTarget second({"Body"});
    animator.update(0.0f);
    // Taken after an update, so the count stands for a target that was in use; it must not rise
    // once the animator has moved to another one.
    const int before = target.writes("Body", PropertyKind::LocalPosition);
    animator.rebind(&second);
    animator.play("Walk", 0, 0.5f);
    animator.update(0.0f);
    EXPECT_EQ(target.writes("Body", PropertyKind::LocalPosition), before);
    EXPECT_FLOAT_EQ(second.value("Body", PropertyKind::LocalPosition).vector.x, 2.0f);

    LogCapture log;
    RecordingTarget bare;  // has only the root: Body cannot be resolved
    animator.rebind(&bare);
    // Four of the controller's clips animate this property, yet the count is 1: it counts distinct
    // properties, not curves.
    EXPECT_EQ(animator.unboundChannelCount(), 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Animator \"test\": 1 animated properties have no target (first: localPosition of \"Body\")"));
    animator.update(0.1f);  // nothing to write, nothing breaks
}

// Covers an unknown parameter, a known one of the wrong type, an unknown state and a layer out of
// range. The whole list of warnings is compared, so each call must log exactly one, in call order.
TEST_F(AnimatorRuntimeTest, WrongCallsLogAWarningAndChangeNothing) {
    LogCapture log;
    EXPECT_FALSE(animator.setBool("Jumping", true));
    EXPECT_FALSE(animator.setFloat("Moving", 1.0f));
    EXPECT_FALSE(animator.play("Dance"));
    EXPECT_EQ(animator.currentStateName(3), "");
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator \"test\": parameter \"Jumping\" does not exist",
                                        "Animator \"test\": parameter \"Moving\" is a bool, not a float",
                                        "Animator \"test\": state \"Dance\" does not exist in layer 0",
                                        "Animator \"test\": currentStateName on layer 3, which does not exist (1 layers)"}));
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_FALSE(animator.getBool("Moving"));

    // With neither controller nor target, update has nothing to do and setters report failure.
    AnimatorRuntime empty;
    empty.update(0.1f);
    EXPECT_FALSE(empty.setTrigger("Attack"));
}

TEST_F(AnimatorRuntimeTest, ParameterListsByType) {
    std::vector<std::string_view> names;
    animator.parameterNames(ParameterType::Bool, names);
    // Appends to the list the first call filled, which is why the expected names hold both types.
    animator.parameterNames(ParameterType::Trigger, names);
    EXPECT_EQ(names, (std::vector<std::string_view>{"Moving", "Attack"}));
    EXPECT_EQ(animator.parameters().size(), 4u);
    // Indices follow the order of declaration in the JSON, starting at 0.
    EXPECT_EQ(animator.parameterIndex("AttackIdx"), 2);
}

// The upper layer moves the height from 0 towards 1 by its weight of 0.5, giving 0.5. Its clip has
// no scale curve, so the scale of 2 from the lower layer must come through whole and not be mixed
// with a default.
TEST(AnimatorLayers, UpperLayerOverridesByItsWeightAndLeavesOtherPropertiesAlone) {
    AnimationLibrary lib;
    lib.addClip(parseAnimationClip(R"({"name": "base", "length": 1, "curves": [
        {"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]},
        {"path": "Body", "property": "localScale", "keys": [{"time": 0, "value": [2, 2, 2]}]}]})", "base"));
    lib.addClip(parseAnimationClip(R"({"name": "wave", "length": 1, "curves": [
        {"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 1, 0]}]}]})", "wave"));
    const auto ctrl = parseAnimatorController(R"({"name": "layered", "layers": [
        {"states": [{"name": "A", "clip": "base"}]},
        {"name": "Upper", "weight": 0.5, "states": [{"name": "W", "clip": "wave"}]}]})",
                                              "layered", [&](std::string_view n) { return lib.clip(n); });
    ASSERT_TRUE(ctrl);
    RecordingTarget target({"Body"});
    AnimatorRuntime animator(ctrl, &target);
    animator.update(0.1f);
    EXPECT_FLOAT_EQ(target.value("Body", PropertyKind::LocalPosition).vector.y, 0.5f);
    EXPECT_EQ(target.value("Body", PropertyKind::LocalScale).vector, glm::vec3(2.0f));
    EXPECT_EQ(animator.layerCount(), 2);
    EXPECT_EQ(animator.currentStateName(1), "W");
}

}  // namespace
}  // namespace engine::anim
