// The animator as a scene component: a fighter built from a template, animated by the world's
// animation system through its child transforms, with events reaching its other components.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/AnimatedPropertyReceiver.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParameterSnapshot.h"
#include "engine/animation/RootMotionReceiver.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::anim {
namespace {

/// Stands in for the fighting component: records every call the animation makes.
class Striker : public Component {
public:
    // One recorded call. Both times are read inside the handler, so a test can hold the moment of
    // delivery against the time written in the clip.
    struct Call {
        std::string what;
        float argument = 0.0f;
        double worldTime = 0.0;
        // Normalised time of the state, with whole loops counted in: 1.2 s into the 0.5 s swing
        // clip reads 2.4, not 0.4.
        float stateTime = 0.0f;
    };
    std::vector<Call> calls;
    // Reached by its registered name, which a clip event spells out as its "function"; SetUp makes
    // that link, and a name missing there would leave the event unhandled.
    void Attack(float strength) { note("Attack", strength); }
    void PlayFootstepSound() { note("PlayFootstepSound", 0.0f); }

private:
    void note(const char* what, float argument) {
        // The animator is a sibling on the same object. Without one the state time is recorded as
        // 0 instead of failing.
        const Animator* animator = getComponent<Animator>();
        calls.push_back({what, argument, world().time().time, animator ? animator->currentStateNormalizedTime() : 0.0f});
    }
};

/// An attack that swaps which fighters are in play, from inside the animation system's walk.
class Switcher : public Component {
public:
    // Set by the test after spawning. Either may stay empty, and Attack then skips that half of
    // the swap.
    Ref<SceneObject> leaves, joins;
    void Attack() {
        if (leaves) leaves->setActive(false);
        if (joins) joins->setActive(true);
    }
};

/// Stands in for a renderer: material floats the animator writes.
class FloatSink : public Component, public AnimatedPropertyReceiver {
public:
    std::string lastName;
    // Starts at -1, a value outside the 0 to 1 range of the glow clip, so an untouched sink can't
    // pass for one that was written with 0.
    float last = -1.0f;
    int writes = 0;
    // Accepts every name and keeps just the latest name and value, so it suits an object with one
    // animated float.
    bool setAnimatedFloat(std::string_view name, float value) override {
        lastName = std::string(name);
        last = value;
        ++writes;
        return true;
    }
};

/// Stands in for a physics body: takes the root motion instead of the transform.
class MotionTaker : public Component, public RootMotionReceiver {
public:
    glm::vec3 moved{0.0f};
    glm::quat turned{1, 0, 0, 0};
    int calls = 0;
    // Chains the steps as a transform would. The position delta is given in the frame held at the
    // start of the step, so it is turned by the rotation gathered so far, and the rotation delta
    // is added afterwards. With the order swapped, each offset would also be bent by its own
    // step's turn and the straight two-metre path would drift off +Z. Normalising stops rounding
    // errors from building up over many frames.
    void receiveRootMotion(Animator&, const RootMotionDelta& d, float) override {
        moved += turned * d.position;
        turned = glm::normalize(turned * d.rotation);
        ++calls;
    }
};

// spawn swaps %ANIMATOR% for component JSON. The mark sits inside the array, so the text put there
// may hold several entries parted by commas. Curves and tests find the limbs by path, such as
// "Body/ArmR", so renaming a child here unbinds its curves.
constexpr const char* kFighter = R"({"name": "Fighter", "components": [%ANIMATOR%, {"type": "Striker"}],
  "children": [{"name": "Body", "position": [0, 0.9, 0], "children": [
     {"name": "Head", "position": [0, 0.55, 0]},
     {"name": "ArmL", "position": [-0.3, 0.45, 0]}, {"name": "ArmR", "position": [0.3, 0.45, 0]},
     {"name": "LegL", "position": [-0.12, 0, 0]}, {"name": "LegR", "position": [0.12, 0, 0]}]}]})";

// A clip with one looping swing of ArmR and a hit event, and a one-second step forward that
// turns a quarter to the right, for the component's event and root-motion paths.
constexpr const char* kSwingClip = R"({"name": "swing", "length": 0.5, "loop": true,
  "curves": [{"path": "Body/ArmR", "property": "localRotation", "keys": [{"time": 0, "value": [0, 0, 0]},
             {"time": 0.25, "value": [-90, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}],
  "events": [{"time": 0.2, "function": "Attack", "float": 2.5}, {"time": 0.4, "function": "Unheard"}]})";
// It does not loop, so a test that runs past one second still collects two metres and 90 degrees
// in total, with nothing added by a second round.
constexpr const char* kStepClip = R"({"name": "step", "length": 1, "loop": false, "curves": [],
  "rootMotion": {"path": "", "position": {"keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 2]}]},
                 "rotation": {"keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}}})";
// The Body curve rises from 0 to 1 over its second, so its value equals the elapsed seconds; the
// Head curve stays at 0. The fighter template has no receiver on either object.
constexpr const char* kGlowClip = R"({"name": "glow", "length": 1, "loop": true,
  "curves": [{"path": "Body", "property": "float:_Offset", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
             {"path": "Body/Head", "property": "float:_Offset", "keys": [{"time": 0, "value": 0}]}]})";

// Builds a controller with a single default state, so its clip plays from the first frame with no
// parameter set. Both names are pasted in unescaped and must not contain quotes or backslashes.
std::string controllerPlaying(const char* name, const char* clip) {
    return std::string(R"({"name": ")") + name + R"(", "layers": [{"name": "Base", "defaultState": "Only",
        "states": [{"name": "Only", "clip": ")" + clip + R"("}]}]})";
}

// Each test gets its own World, while the type registry, the content root and the template cache
// are shared by the whole process. That is why SetUp fills or resets those and TearDown puts the
// root back.
class AnimatorComponent : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& registry = TypeRegistry::instance();
        // Types are registered before any template is read, because templates name their
        // components by these strings.
        registerAnimationTypes(registry);
        registry.component<Striker>("Striker")
            .method("Attack", &Striker::Attack)
            .method("PlayFootstepSound", &Striker::PlayFootstepSound);
        registry.component<FloatSink>("FloatSink");
        registry.component<Switcher>("Switcher").method("Attack", &Switcher::Attack);
        registry.component<MotionTaker>("MotionTaker");
        previousRoot_ = contentRoot();
        // The fixture adds no "fighter" or "fighter_hammer" controller itself; those come from the
        // content under this root, which is set before the animation system is created.
        setContentRoot(HAT_CONTENT_DIR);
        Template::clearCache();

        AnimationLibrary& lib = world.getOrAddSystem<AnimationSystem>().library();
        // Clips go in first: parsing a controller looks its clips up by name through the callback
        // below.
        for (const char* text : {kSwingClip, kStepClip, kGlowClip}) lib.addClip(parseAnimationClip(text, "test clip"));
        auto clips = [&lib](std::string_view n) { return lib.clip(n); };
        // Each controller shares its clip's name, so "swing" in a test stands for a controller
        // that plays the swing clip.
        for (const char* clip : {"swing", "step", "glow"})
            lib.addController(parseAnimatorController(controllerPlaying(clip, clip), "test controller", clips));
    }
    void TearDown() override {
        Template::clearCache();
        setContentRoot(previousRoot_);
    }

    /// A fighter whose Animator component entry is `animatorJson`.
    SceneObject* spawn(const std::string& animatorJson, Transform* parent = nullptr) {
        std::string text = kFighter;
        // The 10 is the length of "%ANIMATOR%" and must change along with it. If the mark were
        // absent, find would give npos and replace would throw.
        text.replace(text.find("%ANIMATOR%"), 10, animatorJson);
        // The name given here is what load messages quote as the file, and a test below compares
        // that text. Text that yields no template gives a null fighter, hence the checks after
        // each spawn.
        auto tmpl = Template::fromText(text, "fighter.json");
        return tmpl ? world.instantiate(*tmpl, parent) : nullptr;
    }
    SceneObject* spawnWith(const char* controller) {
        return spawn(std::string(R"({"type": "Animator", "controller": ")") + controller + "\"}");
    }

    // X angle in degrees of a limb's swing about its pivot (0 hangs straight down).
    static float pitch(SceneObject& fighter, std::string_view limb) {
        // Turns the straight-down vector by the limb's local rotation and measures it in the YZ
        // plane. A turn of +35 degrees about X gives y = -0.82 and z = -0.57, and atan2(0.57,
        // 0.82) is 35 again. The limb must exist, as the result of find is used unchecked.
        const glm::vec3 down = fighter.transform().find(limb)->localRotation() * glm::vec3(0, -1, 0);
        return glm::degrees(std::atan2(-down.z, -down.y));
    }
    void run(float seconds, float frame = 0.02f) {
        // Rounds to a whole number of frames, so that 0.21 / 0.03 landing just under 7 in float
        // still gives 7. Time that does not divide evenly is rounded too: 1.5 s in 45 ms frames is
        // 33 frames, or 1.485 s.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / frame)); i < n; ++i) world.tick(frame);
    }

    World world;
    std::string previousRoot_;
};

TEST_F(AnimatorComponent, RunningSwingsTheTemplatesLimbsThroughTheirKeyedAngles) {
    SceneObject* fighter = spawnWith("fighter");
    ASSERT_TRUE(fighter);
    Animator* animator = fighter->getComponent<Animator>();
    ASSERT_TRUE(animator);
    // Zero means that each animated path and property found its target in the template, so the
    // angles below come from curves that are really bound.
    EXPECT_EQ(animator->unboundChannelCount(), 0);
    EXPECT_EQ(world.system<AnimationSystem>()->animatorCount(), 1);

    animator->setBool("Moving", true);
    // Long enough for the transition to finish. The two asserts that follow guard this, since a
    // blend with another state would falsify the angles.
    run(0.4f);
    ASSERT_EQ(animator->currentStateName(), "Moving");
    ASSERT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentClipName(), "fighter_run");
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.6f);

    // The run clip keys LegL at +35, -35, +35 degrees over 0.6 s with flat tangents at the keys,
    // so half way between two keys the leg hangs straight; ArmL swings the other way (-40, +40).
    animator->play("Moving", 0, 0.0f);
    // A tick of zero length poses the limbs at the time just set without moving on, which lets the
    // first key be measured exactly.
    world.tick(0.0f);
    EXPECT_NEAR(pitch(*fighter, "Body/LegL"), 35.0f, 0.5f);
    EXPECT_NEAR(pitch(*fighter, "Body/ArmL"), -40.0f, 0.5f);
    world.tick(0.15f);
    EXPECT_NEAR(pitch(*fighter, "Body/LegL"), 0.0f, 0.5f);
    // Now 0.3 s into the 0.6 s clip: the middle key, and a normalised time of 0.5.
    world.tick(0.15f);
    EXPECT_NEAR(pitch(*fighter, "Body/LegL"), -35.0f, 0.5f);
    EXPECT_NEAR(pitch(*fighter, "Body/ArmL"), 40.0f, 0.5f);
    EXPECT_NEAR(animator->currentStateNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(fighter->transform().find("Body")->localPosition().y, 0.9f, 1e-4f) << "the hips bob from 0.9 m";
    EXPECT_EQ(fighter->transform().position(), glm::vec3(0.0f)) << "curves never move the fighter's own root";
}

TEST_F(AnimatorComponent, PausedScaledTimeFreezesAnimatorsExceptThoseOnUnscaledTime) {
    struct Case {
        bool unscaled;
        // The swing clip lasts 0.5 s, so 0.25 s of real time is 0.5 for the animator that ignores
        // the scale.
        float expectedTime;  // normalised, after 0.25 s of real time at time scale 0
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, 0.5f}}) {
        SceneObject* fighter = spawn(std::string(R"({"type": "Animator", "controller": "swing", "unscaledTime": )") +
                                     (c.unscaled ? "true" : "false") + "}");
        ASSERT_TRUE(fighter);
        Animator* animator = fighter->getComponent<Animator>();
        EXPECT_EQ(animator->unscaledTime(), c.unscaled);
        world.time().timeScale = 0.0f;
        run(0.25f, 0.05f);
        EXPECT_NEAR(animator->currentStateNormalizedTime(), c.expectedTime, 1e-4f) << "unscaled " << c.unscaled;
        // The scale belongs to the world, which both cases share, so it is put back before the
        // next fighter is spawned.
        world.time().timeScale = 1.0f;
        world.destroyImmediate(fighter);
    }
}

TEST_F(AnimatorComponent, AClipEventCallsTheNamedMethodOfAnotherComponentOncePerLoop) {
    SceneObject* fighter = spawnWith("swing");
    ASSERT_TRUE(fighter);
    Striker* striker = fighter->getComponent<Striker>();
    // Three loops of 0.5 s: the hit is due at 0.2, 0.7 and 1.2 s. Frames of 45 ms never end
    // exactly on one of those moments.
    constexpr double frame = 0.045;
    // The hits are crossed in frames 5, 16 and 27, which end at 0.225, 0.72 and 1.215 s.
    run(1.5f, static_cast<float>(frame));
    // An assert, because the loop below would otherwise pass without checking anything if no call
    // had arrived.
    ASSERT_EQ(striker->calls.size(), 3u);
    for (size_t i = 0; i < striker->calls.size(); ++i) {
        const Striker::Call& call = striker->calls[i];
        const double due = 0.2 + 0.5 * static_cast<double>(i);
        EXPECT_EQ(call.what, "Attack");
        EXPECT_FLOAT_EQ(call.argument, 2.5f) << "the event's float argument reaches the method";
        // World time has already moved to the end of the frame when the handler runs. For the
        // first hit it reads 0.225; the frame's start, 0.18, would fail here.
        EXPECT_GE(call.worldTime, due - 1e-6) << "loop " << i;
        EXPECT_LT(call.worldTime, due + frame) << "delivered in the frame that crosses it, loop " << i;
        // The same bounds in normalised time: the third hit, due at 1.2 s, must read at least 2.4
        // and less than 2.49.
        EXPECT_GE(call.stateTime, due / 0.5 - 1e-4) << "the handler sees the step that crossed the event";
        EXPECT_LT(call.stateTime, (due + frame) / 0.5);
    }
}

TEST_F(AnimatorComponent, AnEventNobodyHandlesIsReportedOnceAndDropped) {
    SceneObject* first = spawnWith("swing");
    SceneObject* second = spawnWith("swing");
    ASSERT_TRUE(first && second);
    // Capture begins after the spawns, so the lists below hold only what the run itself logs.
    LogCapture log;
    run(1.5f, 0.05f);  // "Unheard" fires three times on each of the two fighters
    // The whole list is compared, so a second report from either fighter would fail. Six
    // deliveries at 0.4, 0.9 and 1.4 s on two animators must leave this one line.
    EXPECT_EQ(log.texts(LogLevel::Information),
              std::vector<std::string>{"Animator on \"/Fighter\": no component handles the animation event \"Unheard\" "
                                       "of clip \"swing\"; dropped (reported once)"});
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    EXPECT_EQ(first->getComponent<Striker>()->calls.size(), 3u) << "the handled event still arrives";
}

TEST_F(AnimatorComponent, AnEventHandlerMayDeactivateAndActivateAnimatorsDuringTheWalk) {
    // Two component entries in one string: both land in the template's component array, beside the
    // Striker.
    SceneObject* a = spawn(R"({"type": "Animator", "controller": "swing"}, {"type": "Switcher"})");
    SceneObject* b = spawnWith("swing");
    SceneObject* c = spawnWith("swing");
    SceneObject* d = spawnWith("swing");
    ASSERT_TRUE(a && b && c && d);
    // Done before the first tick, so d's state time is still 0 when it joins.
    d->setActive(false);
    auto* switcher = a->getComponent<Switcher>();
    switcher->leaves = b;
    switcher->joins = d;
    auto time = [](SceneObject* f) { return f->getComponent<Animator>()->currentStateNormalizedTime(); };

    // a's hit is due at 0.2 s, crossed in the seventh 30 ms frame: b leaves after a's step and
    // before its own, d joins.
    run(0.21f, 0.03f);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(d->activeInHierarchy());
    // a, c and d; b no longer counts.
    EXPECT_EQ(world.system<AnimationSystem>()->animatorCount(), 3);
    EXPECT_NEAR(time(a), 0.21f / 0.5f, 1e-4f);
    // Six frames of 30 ms give b 0.18 s, or 0.36 of the clip, against 0.42 for a and c.
    EXPECT_NEAR(time(b), 0.18f / 0.5f, 1e-4f) << "b missed the frame in which it left";
    EXPECT_NEAR(time(c), 0.21f / 0.5f, 1e-4f) << "the walk went on past the hole b left";
    EXPECT_NEAR(time(d), 0.0f, 1e-4f) << "d joins from the next frame";
    // Three more frames bring a to 0.30 s. Its next hit is due at 0.7 s, so no further swap
    // disturbs these times.
    run(0.09f, 0.03f);
    EXPECT_NEAR(time(c), 0.30f / 0.5f, 1e-4f);
    EXPECT_NEAR(time(d), 0.09f / 0.5f, 1e-4f);
    EXPECT_NEAR(time(b), 0.18f / 0.5f, 1e-4f);
}

TEST_F(AnimatorComponent, ParametersSurviveAnOverrideControllerSwapButTriggersDoNot) {
    SceneObject* fighter = spawnWith("fighter");
    ASSERT_TRUE(fighter);
    Animator* animator = fighter->getComponent<Animator>();
    animator->setBool("Fighting", true);
    animator->setInteger("AttackIdx", 2);
    animator->setBool("ContinuousAttack", false);
    run(0.5f);
    ASSERT_EQ(animator->currentStateName(), "Fighting");
    const float before = animator->currentStateNormalizedTime();
    // No tick follows before the swap, so the trigger is still pending when the controller changes
    // and has to be dropped by the swap, not used up by a transition.
    animator->setTrigger("TakeDamage");

    ASSERT_TRUE(animator->setController("fighter_hammer"));
    EXPECT_EQ(animator->controllerName(), "fighter_hammer");
    EXPECT_TRUE(animator->getBool("Fighting"));
    EXPECT_EQ(animator->getInteger("AttackIdx"), 2);
    EXPECT_FALSE(animator->isTriggerSet("TakeDamage"));
    EXPECT_EQ(animator->currentStateName(), "Fighting") << "the same state keeps playing";
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), before);

    // The hammer's attack plays its smash clip; swapping back restores the plain attack.
    animator->setTrigger("Attack");
    // The swap itself did not restart or change the state, so this run is what takes the trigger
    // and enters the attack.
    run(0.2f);
    EXPECT_EQ(animator->currentStateName(), "DoAttack");
    EXPECT_EQ(animator->currentClipName(), "fighter_smash");
    {
        LogCapture log;
        // A failed swap returns false and changes nothing. The message ends differently from the
        // one for an animator that never had a controller, which "stays inert".
        EXPECT_FALSE(animator->setController("no_such_hat"));
        EXPECT_EQ(log.texts(LogLevel::Error),
                  std::vector<std::string>{
                      "Animator on \"/Fighter\": no animator controller named \"no_such_hat\"; it keeps its controller"});
        EXPECT_EQ(animator->controllerName(), "fighter_hammer");
    }
    // The game's own snapshot (taken around a swap it makes) agrees with the component's.
    const ParameterSnapshot snapshot(animator->runtime());
    ASSERT_TRUE(animator->setController("fighter"));
    // The runtime is asked for again after the swap instead of being kept from before it. The
    // component already carried the values over, so applying the snapshot must leave them as they
    // are.
    snapshot.applyTo(animator->runtime());
    EXPECT_TRUE(animator->getBool("Fighting"));
    EXPECT_EQ(animator->getInteger("AttackIdx"), 2);
}

TEST_F(AnimatorComponent, RootMotionMovesTheObjectByTheClipsDeltaOnlyWhenApplied) {
    struct Case {
        bool apply;
        // With motion applied, the clip's two metres along +Z are turned by the starting yaw of 90
        // degrees into +X, so x goes from 1 to 3. The clip's own 90 degrees then turn the facing
        // from +X to -Z.
        glm::vec3 position;  // after the one-second step clip, from (1, 0, 0) facing +X
        glm::vec3 facing;
    };
    // On: two metres along the facing at the start (+X), and a quarter turn more.
    for (const Case c : {Case{true, {3, 0, 0}, {0, 0, -1}}, Case{false, {1, 0, 0}, {1, 0, 0}}}) {
        SceneObject* fighter = spawn(std::string(R"({"type": "Animator", "controller": "step", "applyRootMotion": )") +
                                     (c.apply ? "true" : "false") + "}");
        ASSERT_TRUE(fighter);
        // Placed before the first tick, so that the whole delta is applied from this pose.
        fighter->transform().setPositionAndRotation({1, 0, 0}, quatFromEulerDegrees({0, 90, 0}));
        // Sixty frames, ten more than the clip needs: the end pose must hold without further
        // motion.
        run(1.2f);
        const glm::vec3 p = fighter->transform().position();
        EXPECT_NEAR(p.x, c.position.x, 1e-3f) << "apply " << c.apply;
        EXPECT_NEAR(p.y, c.position.y, 1e-3f) << "apply " << c.apply;
        EXPECT_NEAR(p.z, c.position.z, 1e-3f) << "apply " << c.apply;
        EXPECT_LT(glm::distance(fighter->transform().forward(), c.facing), 1e-3f) << "apply " << c.apply;
        // Off, the object belongs to gameplay: moving it mid-clip is not undone by the clip.
        fighter->transform().setPosition({5, 0, 5});
        world.tick(0.02f);
        if (!c.apply) {
            EXPECT_EQ(fighter->transform().position(), glm::vec3(5, 0, 5));
        }
        world.destroyImmediate(fighter);
    }
}

TEST_F(AnimatorComponent, ARootMotionReceiverTakesTheMotionInsteadOfTheTransform) {
    SceneObject* fighter = spawn(R"({"type": "Animator", "controller": "step", "applyRootMotion": true},
                                    {"type": "MotionTaker"})");
    ASSERT_TRUE(fighter);
    run(1.2f);
    const MotionTaker* taker = fighter->getComponent<MotionTaker>();
    // An exact comparison, since with a receiver present the transform is not written at all.
    EXPECT_EQ(fighter->transform().position(), glm::vec3(0.0f));
    // The one-second clip spans about fifty of the sixty frames, so the motion has to arrive in
    // small steps, not in one lump.
    EXPECT_GT(taker->calls, 50);
    EXPECT_NEAR(taker->moved.z, 2.0f, 1e-3f);
    EXPECT_NEAR(taker->moved.x, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::degrees(glm::angle(taker->turned)), 90.0f, 0.05f);
}

TEST_F(AnimatorComponent, AnInactiveOrDisabledAnimatorHoldsItsPoseAndResumesWhereItStopped) {
    struct Case {
        const char* how;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. True stops the animator and false lets it go on, hence the negation in each.
        void (*stop)(SceneObject& holder, SceneObject& fighter, bool stopped);
    };
    const Case cases[] = {
        {"object inactive", [](SceneObject&, SceneObject& f, bool s) { f.setActive(!s); }},
        {"parent inactive", [](SceneObject& h, SceneObject&, bool s) { h.setActive(!s); }},
        {"component disabled", [](SceneObject&, SceneObject& f, bool s) { f.getComponent<Animator>()->setEnabled(!s); }},
    };
    for (const Case& c : cases) {
        SceneObject& holder = world.createObject("Holder");
        SceneObject* fighter = spawn(R"({"type": "Animator", "controller": "fighter"})", &holder.transform());
        ASSERT_TRUE(fighter);
        Animator* animator = fighter->getComponent<Animator>();
        animator->setBool("Moving", true);
        animator->play("Moving");
        run(0.1f);
        const float time = animator->currentStateNormalizedTime();
        const float leg = pitch(*fighter, "Body/LegL");

        c.stop(holder, *fighter, true);
        // The count drops at once, with no tick in between, for all three ways of stopping.
        EXPECT_EQ(world.system<AnimationSystem>()->animatorCount(), 0) << c.how;
        run(0.5f);
        EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), time) << c.how;
        EXPECT_FLOAT_EQ(pitch(*fighter, "Body/LegL"), leg) << c.how;

        c.stop(holder, *fighter, false);
        EXPECT_EQ(world.system<AnimationSystem>()->animatorCount(), 1) << c.how;
        run(0.12f);
        // The 0.5 s spent stopped is not made up: 0.1 s before and 0.12 s after give 0.22 s of the
        // 0.6 s clip.
        EXPECT_NEAR(animator->currentStateNormalizedTime(), time + 0.12f / 0.6f, 1e-4f) << c.how;
        // Both moments, 0.1 and 0.22 s, lie in the half cycle where the leg swings one way from
        // +35 to -35, so the angle can't come out the same by chance.
        EXPECT_NE(pitch(*fighter, "Body/LegL"), leg) << c.how;
        // Destroying the holder takes the fighter with it and removes its animator from the
        // system, so the next case starts from zero.
        world.destroyImmediate(&holder);
        EXPECT_EQ(world.system<AnimationSystem>()->animatorCount(), 0) << c.how;
    }
}

TEST_F(AnimatorComponent, AMissingControllerIsNamedWithTheObjectAndLeavesTheAnimatorInert) {
    // Capture has to begin before the spawn, as the error is logged while the fighter is being
    // created.
    LogCapture log;
    SceneObject* fighter = spawnWith("no_such_controller");
    ASSERT_TRUE(fighter);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "Animator on \"/Fighter\": no animator controller named \"no_such_controller\"; it stays inert"});
    Animator* animator = fighter->getComponent<Animator>();
    EXPECT_FALSE(animator->controller());
    // Without a controller, setters report failure and queries give empty or zero values, so
    // callers need no check of their own.
    EXPECT_FALSE(animator->setTrigger("Attack"));
    EXPECT_TRUE(animator->currentStateName().empty());
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.0f);
    run(0.5f);
    // The template's own pose, compared exactly because an inert animator writes nothing.
    EXPECT_EQ(fighter->transform().find("Body")->localPosition(), glm::vec3(0, 0.9f, 0));
    EXPECT_EQ(fighter->transform().find("Body/ArmR")->localRotation(), glm::quat(1, 0, 0, 0));
    // A controller given later brings it to life.
    EXPECT_TRUE(animator->setController("swing"));
    // Half way from the key at 0 to the one of -90 degrees at 0.25 s, hence -45.
    run(0.125f, 0.025f);
    EXPECT_NEAR(pitch(*fighter, "Body/ArmR"), -45.0f, 0.5f);
}

TEST_F(AnimatorComponent, AMissingControllerIsNamedWithItsFileWhenTheDataLoads) {
    LogCapture log;
    ASSERT_TRUE(spawnWith("no_such_controller"));
    // A separate message from the error on the object: this one is a warning from reading the
    // data, and it gives the file, object, component and field.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"fighter.json: /Fighter:Animator.controller: no animator controller named "
                                       "\"no_such_controller\" (no controller or override file in the animation "
                                       "folder defines it)"});
    // Cleared so that the check below sees only what the second spawn logs.
    log.clear();
    ASSERT_TRUE(spawnWith("swing"));
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
}

TEST_F(AnimatorComponent, MaterialFloatsReachAReceiverAndBindToNothingWithoutOne) {
    SceneObject* fighter = spawn(R"({"type": "Animator", "controller": "glow"})");
    ASSERT_TRUE(fighter);
    SceneObject& body = fighter->transform().find("Body")->sceneObject();
    // Added after the animator has bound its channels, so the sink stays unknown to it until
    // rebind looks again.
    FloatSink* sink = body.addComponent<FloatSink>();
    Animator* animator = fighter->getComponent<Animator>();
    EXPECT_EQ(animator->unboundChannelCount(), 2) << "bound before the receiver existed";
    {
        LogCapture log;
        animator->rebind();
        EXPECT_EQ(animator->unboundChannelCount(), 1) << "the head has no receiver";
        EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    }
    run(0.25f, 0.05f);
    EXPECT_EQ(sink->lastName, "_Offset");
    // The ramp equals the elapsed seconds, so five frames of 0.05 s give 0.25, with one write per
    // frame.
    EXPECT_NEAR(sink->last, 0.25f, 1e-4f);
    EXPECT_EQ(sink->writes, 5);
    // Destroyed at once and without a rebind, so the animator's channel still refers to the sink
    // when the next frames run. Getting through them is the whole check.
    world.destroyImmediate(sink);
    run(0.1f, 0.05f);  // the receiver is gone: the channel is skipped, not written through
}

TEST_F(AnimatorComponent, ADestroyedLimbIsSkippedWhileTheRestAnimates) {
    SceneObject* fighter = spawnWith("fighter");
    ASSERT_TRUE(fighter);
    fighter->getComponent<Animator>()->setBool("Moving", true);
    fighter->getComponent<Animator>()->play("Moving");
    // The limb is removed after its curves were bound, so the animator has to notice the loss
    // while it runs.
    world.destroy(&fighter->transform().find("Body/LegL")->sceneObject());
    run(0.3f);
    EXPECT_EQ(fighter->transform().find("Body/LegL"), nullptr);
    EXPECT_NEAR(pitch(*fighter, "Body/LegR"), 35.0f, 0.5f) << "half a cycle from -35";
}

TEST_F(AnimatorComponent, DataHooksDriveTheAnimatorByName) {
    SceneObject* fighter = spawnWith("fighter");
    ASSERT_TRUE(fighter);
    Animator* animator = fighter->getComponent<Animator>();
    const TypeRegistry& registry = TypeRegistry::instance();
    EXPECT_TRUE(registry.invoke(*animator, "SetBoolTrue", std::string("Moving")));
    EXPECT_TRUE(animator->getBool("Moving"));
    EXPECT_TRUE(registry.invoke(*animator, "SetBoolFalse", std::string("Moving")));
    EXPECT_FALSE(animator->getBool("Moving"));
    // No tick runs between setting and reading, so no transition can use up the trigger first.
    EXPECT_TRUE(registry.invoke(*animator, "SetTrigger", std::string("Attack")));
    EXPECT_TRUE(animator->isTriggerSet("Attack"));
    EXPECT_TRUE(registry.invoke(*animator, "ResetTrigger", std::string("Attack")));
    EXPECT_FALSE(animator->isTriggerSet("Attack"));
    // Takes effect at once: the state name changes before any tick.
    EXPECT_TRUE(registry.invoke(*animator, "Play", std::string("Sitting")));
    EXPECT_EQ(animator->currentStateName(), "Sitting");
    // The argument's type has to suit the method: a float here, strings for the hooks that take a
    // name.
    EXPECT_TRUE(registry.invoke(*animator, "SetSpeed", 0.5f));
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
    EXPECT_TRUE(registry.invoke(*animator, "SetController", std::string("fighter_hammer")));
    EXPECT_EQ(animator->controller()->name, "fighter_hammer");
}

}  // namespace
}  // namespace engine::anim
