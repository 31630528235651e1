/*
 * Steps a tween manager by hand with chosen scaled and unscaled times and checks the values and
 * completions its callbacks report. Many tests pass a FloatProbe's two callbacks to tweenFloat,
 * call update with steps that are easy to add up, then compare the last value, the number of steps
 * and the completion count. Later tests call back into the manager from inside update or stopAll,
 * to pin down that a callback may stop its own tween, start others or reuse its key. The probes
 * are captured by address, so they have to stay in place as long as their tweens can step.
 */
#include "engine/tween/TweenManager.h"

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::Ease;
using engine::TweenId;
using engine::TweenLoop;
using engine::TweenManager;
using engine::TweenSettings;
using engine::TweenTime;

namespace {

TweenSettings over(float seconds, Ease e = Ease::Linear) {
    TweenSettings s;
    s.duration = seconds;
    s.ease = e;
    return s;
}

// Records every value and completion of one float tween.
struct FloatProbe {
    std::vector<float> values;
    int completions = 0;

    // The callback holds a pointer to this probe, so copying or moving the probe afterwards would
    // leave the tween writing to the old one.
    std::function<void(float)> onUpdate() {
        return [this](float v) { values.push_back(v); };
    }
    // Works on a copy of the settings and replaces any onComplete already in it; the caller's
    // object keeps its own.
    TweenSettings with(TweenSettings s) {
        s.onComplete = [this] { ++completions; };
        return s;
    }
    // Gives -1 before the first step. The tweens here run through values of 0 and above, so one
    // that never stepped fails a comparison instead of matching by chance.
    float last() const { return values.empty() ? -1.0f : values.back(); }
};

}  // namespace

TEST(TweenManager, CubicInOutTweenIsAtTheMidpointValueAtHalfItsDuration) {
    TweenManager tweens;
    FloatProbe probe;
    tweens.tweenFloat("Lens", 10.0f, 30.0f, probe.with(over(2.0f, Ease::InOutCubic)), probe.onUpdate());

    tweens.update(0.5f, 0.5f);
    // 0.5 s of 2 s is t = 0.25, where the curve gives 4 * 0.25^3 = 0.0625, so the value is 10 + 20
    // * 0.0625 = 11.25. A linear tween would already be at 15, which the midpoint check below
    // could not tell apart.
    EXPECT_NEAR(probe.last(), 10.0f + 20.0f * engine::ease(Ease::InOutCubic, 0.25f), 1e-4f);
    tweens.update(0.5f, 0.5f);
    EXPECT_NEAR(probe.last(), 20.0f, 1e-4f);
}

TEST(TweenManager, CompletionFiresOnceAfterTheExactEndValue) {
    TweenManager tweens;
    FloatProbe probe;
    tweens.tweenFloat("Fade", 1.0f, 0.0f, probe.with(over(1.0f, Ease::InCubic)), probe.onUpdate());

    for (int i = 0; i < 4; ++i) tweens.update(0.3f, 0.3f);  // 1.2 s: past the end
    ASSERT_FALSE(probe.values.empty());
    // Compared exactly, without a tolerance: the fourth step overshoots by 0.2 s and must still
    // hand out the end value itself.
    EXPECT_EQ(probe.last(), 0.0f);
    EXPECT_EQ(probe.completions, 1);
    EXPECT_FALSE(tweens.isActive("Fade"));

    // Taken after completion, so an unchanged count after one more second shows that a finished
    // tween gets no further callback.
    const std::size_t steps = probe.values.size();
    tweens.update(1.0f, 1.0f);
    EXPECT_EQ(probe.values.size(), steps);
    EXPECT_EQ(probe.completions, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST(TweenManager, NewTweenUnderALiveKeyReplacesItWithoutItsCompletion) {
    TweenManager tweens;
    FloatProbe first, second;
    tweens.tweenFloat("Scale", 0.0f, 1.0f, first.with(over(1.0f)), first.onUpdate());
    tweens.update(0.5f, 0.5f);
    tweens.tweenFloat("Scale", 5.0f, 6.0f, second.with(over(1.0f)), second.onUpdate());
    EXPECT_EQ(tweens.count(), 1u);

    // These 1.5 s are enough to finish either tween. The first one's single value, from the step
    // before the replacement, and its zero completions therefore show that it was dropped, not
    // merely overtaken.
    for (int i = 0; i < 3; ++i) tweens.update(0.5f, 0.5f);
    EXPECT_EQ(first.values.size(), 1u);
    EXPECT_EQ(first.completions, 0);
    EXPECT_EQ(second.last(), 6.0f);
    EXPECT_EQ(second.completions, 1);
}

TEST(TweenManager, KeysWithDifferentOwnersDoNotCollide) {
    TweenManager tweens;
    FloatProbe a, b, c;
    // A key is an owner number plus a name, and both must match for two tweens to collide. The
    // three keys share either the name or the owner with another, so all three have to live side
    // by side.
    tweens.tweenFloat({1, "Fade"}, 0.0f, 1.0f, a.with(over(1.0f)), a.onUpdate());
    tweens.tweenFloat({2, "Fade"}, 0.0f, 1.0f, b.with(over(1.0f)), b.onUpdate());
    tweens.tweenFloat({2, "Move"}, 0.0f, 1.0f, c.with(over(1.0f)), c.onUpdate());
    EXPECT_EQ(tweens.count(), 3u);

    // The result is the number of tweens stopped: Fade and Move of owner 2, but not the Fade of
    // owner 1.
    EXPECT_EQ(tweens.stopAllOf(2), 2);
    EXPECT_TRUE(tweens.isActive({1, "Fade"}));
    EXPECT_FALSE(tweens.isActive({2, "Fade"}));
    EXPECT_FALSE(tweens.isActive("Fade"));  // owner 0 is its own scope
    tweens.update(1.0f, 1.0f);
    EXPECT_EQ(a.completions, 1);
    // Counts cannot go below zero, so a sum of zero means neither stopped tween completed.
    EXPECT_EQ(b.completions + c.completions, 0);
}

TEST(TweenManager, PausedTweenHoldsItsProgressUntilResumed) {
    TweenManager tweens;
    FloatProbe probe;
    // Running from 0 to 4 in 4 s makes the value equal to the seconds played, which keeps the
    // checks below easy to read.
    tweens.tweenFloat("Move", 0.0f, 4.0f, probe.with(over(4.0f)), probe.onUpdate());
    tweens.update(1.0f, 1.0f);
    ASSERT_TRUE(tweens.pause("Move"));
    EXPECT_TRUE(tweens.isPaused("Move"));
    EXPECT_TRUE(tweens.isActive("Move"));

    // Ten seconds would be more than enough to finish the tween, so the single recorded value
    // shows that paused time is not counted.
    for (int i = 0; i < 10; ++i) tweens.update(1.0f, 1.0f);
    EXPECT_EQ(probe.values.size(), 1u);

    ASSERT_TRUE(tweens.resume("Move"));
    tweens.update(1.0f, 1.0f);
    // One second before the pause and one after it give 2. Paused time that was saved up and
    // applied on resume would have ended the tween at 4.
    EXPECT_FLOAT_EQ(probe.last(), 2.0f);
    // Pausing a key with no tween reports false and is not an error.
    EXPECT_FALSE(tweens.pause("Missing"));
}

TEST(TweenManager, UnscaledTweenAdvancesWhileScaledTimeStandsStill) {
    TweenManager tweens;
    FloatProbe scaled, unscaled;
    TweenSettings real = over(1.0f);
    real.time = TweenTime::Unscaled;
    tweens.tweenFloat("Game", 0.0f, 1.0f, scaled.with(over(1.0f)), scaled.onUpdate());
    tweens.tweenFloat("Menu", 0.0f, 1.0f, unscaled.with(real), unscaled.onUpdate());

    tweens.update(0.0f, 0.5f);  // the game is paused
    // A step of zero length makes no callback at all; it does not repeat the start value.
    EXPECT_TRUE(scaled.values.empty());
    EXPECT_FLOAT_EQ(unscaled.last(), 0.5f);

    // The reverse case: only scaled time moves, so the unscaled probe must still hold the one
    // value from before.
    tweens.update(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(scaled.last(), 0.25f);
    EXPECT_EQ(unscaled.values.size(), 1u);
}

TEST(TweenManager, DelayPassesBeforeTheFirstStepAndItsRemainderCarriesOver) {
    TweenManager tweens;
    FloatProbe probe;
    TweenSettings s = over(1.0f);
    s.delay = 0.5f;
    tweens.tweenFloat("Late", 0.0f, 1.0f, probe.with(s), probe.onUpdate());

    // 0.4 s lies inside the 0.5 s delay, and during the delay the callback is not even given the
    // start value.
    tweens.update(0.4f, 0.4f);
    EXPECT_TRUE(probe.values.empty());
    tweens.update(0.3f, 0.3f);  // 0.1 s of delay left, 0.2 s into the tween
    EXPECT_NEAR(probe.last(), 0.2f, 1e-5f);
}

TEST(TweenManager, StopEndsWhereItIsAndStopWithCompletionJumpsToTheEnd) {
    TweenManager tweens;
    FloatProbe kept, completed;
    tweens.tweenFloat("A", 0.0f, 1.0f, kept.with(over(1.0f)), kept.onUpdate());
    tweens.tweenFloat("B", 0.0f, 1.0f, completed.with(over(1.0f)), completed.onUpdate());
    tweens.update(0.25f, 0.25f);

    EXPECT_TRUE(tweens.stop("A"));
    // Completing by hand delivers the end value and fires onComplete within this call; no update
    // follows before the checks.
    EXPECT_TRUE(tweens.stop("B", true));
    // The first stop already removed B, so there is nothing left to stop and the completion cannot
    // fire a second time.
    EXPECT_FALSE(tweens.stop("B"));

    EXPECT_FLOAT_EQ(kept.last(), 0.25f);
    EXPECT_EQ(kept.completions, 0);
    EXPECT_EQ(completed.last(), 1.0f);
    EXPECT_EQ(completed.completions, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST(TweenManager, RestartLoopsRepeatAndPingPongLoopsEndWhereTheyStarted) {
    TweenManager tweens;
    FloatProbe restart, pingPong;
    TweenSettings r = over(1.0f);
    // loops is the total number of plays, not the number of repeats: three plays of 1 s complete
    // at 3 s.
    r.loops = 3;
    TweenSettings p = over(1.0f);
    // In ping-pong mode the way out and the way back count as one play each, so two of them end at
    // the start value.
    p.loops = 2;
    p.loopMode = TweenLoop::PingPong;
    tweens.tweenFloat("R", 0.0f, 10.0f, restart.with(r), restart.onUpdate());
    tweens.tweenFloat("P", 0.0f, 10.0f, pingPong.with(p), pingPong.onUpdate());

    // Both tweens are halfway through their second play and read 5, whether running forwards or
    // backwards. The next step to 1.75 s separates them into 7.5 and 2.5.
    tweens.update(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(restart.last(), 5.0f);
    EXPECT_FLOAT_EQ(pingPong.last(), 5.0f);
    tweens.update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(restart.last(), 7.5f);
    EXPECT_FLOAT_EQ(pingPong.last(), 2.5f);  // on its way back

    tweens.update(0.5f, 0.5f);  // 2.25 s
    // The step went 0.25 s past the end at 2 s, and the value must be exactly 0, not something
    // from a third leg.
    EXPECT_EQ(pingPong.last(), 0.0f);
    EXPECT_EQ(pingPong.completions, 1);
    EXPECT_EQ(restart.completions, 0);
    tweens.update(0.75f, 0.75f);  // 3 s
    // At exactly 3 s the last play reports its end value of 10; wrapping round to a new play would
    // give 0.
    EXPECT_EQ(restart.last(), 10.0f);
    EXPECT_EQ(restart.completions, 1);
}

TEST(TweenManager, ForeverLoopNeverCompletesUntilStopped) {
    TweenManager tweens;
    FloatProbe probe;
    TweenSettings s = over(0.5f);
    s.loops = -1;
    tweens.tweenFloat("Spin", 0.0f, 1.0f, probe.with(s), probe.onUpdate());
    // 100 s in all, about 200 rounds of 0.5 s, with no completion at any of the turns.
    for (int i = 0; i < 1000; ++i) tweens.update(0.1f, 0.1f);
    tweens.update(1e6f, 1e6f);  // a huge step wraps instead of spinning
    EXPECT_EQ(probe.completions, 0);
    EXPECT_TRUE(tweens.isActive("Spin"));

    // A tween without a last round can still be completed by hand, and it then jumps to the end
    // value like one with a fixed number of plays.
    tweens.stop("Spin", true);
    EXPECT_EQ(probe.last(), 1.0f);
    EXPECT_EQ(probe.completions, 1);
}

TEST(TweenManager, CustomCurveReplacesTheEase) {
    TweenManager tweens;
    FloatProbe probe;
    TweenSettings s = over(2.0f, Ease::InCubic);
    // Three samples sit at t = 0, 0.5 and 1 with straight lines between them. At 0.5 s of 2 s the
    // curve gives 0.5 and the value is 4, while the InCubic set above would give only 0.125.
    s.curve = engine::SampledCurve({0.0f, 1.0f, 0.0f});  // there and back
    tweens.tweenFloat("Pulse", 0.0f, 8.0f, probe.with(s), probe.onUpdate());

    tweens.update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(probe.last(), 4.0f);
    tweens.update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(probe.last(), 8.0f);
    tweens.update(1.0f, 1.0f);
    // The final value follows the last sample of the curve, which is 0, and not the end value 8
    // passed to tweenFloat.
    EXPECT_FLOAT_EQ(probe.last(), 0.0f);
    EXPECT_EQ(probe.completions, 1);
}

TEST(TweenManager, RotationSlerpsAndColourBlendsPerChannel) {
    TweenManager tweens;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 colour{0.0f};
    glm::vec3 position{0.0f};
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tweens.tweenRotation("Turn", glm::quat(1, 0, 0, 0), quarterTurn, over(1.0f),
                         [&](const glm::quat& q) { rotation = q; });
    tweens.tweenColour("Tint", {1, 0, 0, 1}, {0, 0, 1, 0}, over(1.0f), [&](const glm::vec4& c) { colour = c; });
    tweens.tweenVec3("Move", {0, 0, 0}, {2, 4, -6}, over(1.0f), [&](const glm::vec3& p) { position = p; });

    tweens.update(0.5f, 0.5f);
    // Half of a quarter turn is 45 degrees, and the axis must still be y.
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.0f, 1e-3f);
    EXPECT_NEAR(glm::axis(rotation).y, 1.0f, 1e-5f);
    EXPECT_NEAR(colour.r, 0.5f, 1e-6f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-6f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-6f);
    EXPECT_NEAR(position.z, -3.0f, 1e-6f);

    tweens.update(0.5f, 0.5f);
    // Exact equality: the finished rotation must be the target itself, with no rounding left over
    // from the interpolation.
    EXPECT_EQ(rotation, quarterTurn);
}

TEST(TweenManager, CallbackStoppingItsOwnTweenIsSafe) {
    TweenManager tweens;
    int updates = 0, completions = 0;
    TweenSettings s = over(1.0f);
    s.onComplete = [&] { ++completions; };
    // The capture owns heap memory that is read after stop(): the sanitizer run catches a
    // callback destroyed while it runs.
    const std::string key = "a key long enough to live on the heap, not in the string itself";
    tweens.tweenFloat(key, 0.0f, 1.0f, s, [&tweens, &updates, copy = key](float) {
        tweens.stop(copy);
        // Reads the captured string after stop() has removed the tween, so the callback object has
        // to live until this call returns.
        updates += static_cast<int>(copy.size() > 0);
    });

    tweens.update(0.1f, 0.1f);
    // The second step shows that the stop took hold: without it, updates would reach 2.
    tweens.update(0.1f, 0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweens.isActive(key));
}

TEST(TweenManager, CompletionMayStartTheNextTweenUnderTheSameKey) {
    TweenManager tweens;
    std::vector<float> values;
    int legs = 0;
    // Declared as std::function so that the lambda can call itself by name. Both lambdas capture
    // by reference, so startLeg must outlive the last completion.
    std::function<void()> startLeg = [&] {
        TweenSettings s = over(1.0f);
        s.onComplete = [&] {
            // legs is 1, 2 and 3 in turn, so the first two completions start another leg and the
            // third ends the walk.
            if (++legs < 3) startLeg();
        };
        tweens.tweenFloat("Walk", 0.0f, 1.0f, s, [&](float v) { values.push_back(v); });
    };
    startLeg();

    tweens.update(1.0f, 1.0f);
    EXPECT_EQ(legs, 1);
    EXPECT_TRUE(tweens.isActive("Walk"));
    EXPECT_EQ(values.size(), 1u);  // the new leg waits for the next update
    // Only two legs are left for these three updates; the last one runs with no tween and must not
    // change legs.
    tweens.update(1.0f, 1.0f);
    tweens.update(1.0f, 1.0f);
    tweens.update(1.0f, 1.0f);
    EXPECT_EQ(legs, 3);
    EXPECT_FALSE(tweens.isActive("Walk"));
}

TEST(TweenManager, CallbacksMayGrowThePoolWhileTheyRun) {
    TweenManager tweens(1);
    int started = 0, childUpdates = 0;
    const std::string tag(100, 'x');  // heap-held capture, read after the pool grew
    tweens.tweenFloat("Spawner", 0.0f, 1.0f, over(1.0f), [&, tag](float) {
        // started keeps counting across calls, so each child gets a key of its own. A repeated
        // name would replace an earlier child and spoil the count of 300 children plus the
        // spawner.
        for (int i = 0; i < 300; ++i) {
            tweens.tweenFloat("Child " + std::to_string(started++), 0.0f, 1.0f, over(1.0f),
                              [&](float) { ++childUpdates; });
        }
        EXPECT_EQ(tag.size(), 100u);
    });
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(tweens.count(), 301u);
    // Tweens started during an update are not stepped by that same update.
    EXPECT_EQ(childUpdates, 0);
    tweens.update(0.1f, 0.1f);
    // The first 300 children step once. The spawner runs as well and adds another 300, which again
    // have to wait, so the count is not 600.
    EXPECT_EQ(childUpdates, 300);
}

TEST(TweenManager, IdGoesStaleWhenItsTweenEnds) {
    TweenManager tweens;
    const TweenId id = tweens.tweenFloat("", 0.0f, 1.0f, over(1.0f), nullptr);  // anonymous
    EXPECT_TRUE(tweens.isActive(id));
    tweens.update(1.0f, 1.0f);
    EXPECT_FALSE(tweens.isActive(id));

    const TweenId reused = tweens.tweenFloat("", 0.0f, 1.0f, over(1.0f), nullptr);
    // The old id has to stay distinct after its tween ended. If the new tween got the same id, the
    // stop below would end a tween that the holder of the old id never started.
    EXPECT_NE(reused, id);
    EXPECT_FALSE(tweens.stop(id));
    EXPECT_TRUE(tweens.isActive(reused));
}

TEST(TweenManager, StopAllCompletingDoesNotStopTweensStartedByCompletions) {
    TweenManager tweens;
    int completions = 0;
    TweenSettings s = over(1.0f);
    s.onComplete = [&] {
        ++completions;
        tweens.tweenFloat("Next", 0.0f, 1.0f, over(1.0f), nullptr);
    };
    tweens.tweenFloat("First", 0.0f, 1.0f, s, nullptr);
    // Completing First starts Next while stopAll is still at work. Next has no completion of its
    // own, so the count alone would not reveal that it was stopped too; isActive does.
    tweens.stopAll(true);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tweens.isActive("Next"));
}

TEST(TweenManager, InvalidSettingsAreLoggedAndMadeSafe) {
    // Set up before the tween is started, because both warnings are checked before any update has
    // run.
    engine::LogCapture capture;
    TweenManager tweens;
    FloatProbe probe;
    // The two corrections build on each other: -1 becomes a duration of 0, and only with that zero
    // length does the endless loop below become impossible and get cut to one play.
    TweenSettings s = over(-1.0f);
    s.loops = -1;
    tweens.tweenFloat("Broken", 0.0f, 1.0f, probe.with(s), probe.onUpdate());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning,
                                 "Tween 'Broken': duration must be a number >= 0; using 0"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning,
                                 "Tween 'Broken': a zero-length tween cannot repeat forever; playing it once"));

    tweens.update(0.01f, 0.01f);
    EXPECT_EQ(probe.last(), 1.0f);
    EXPECT_EQ(probe.completions, 1);
}
