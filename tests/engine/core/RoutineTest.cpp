/*
 * Drives coroutines owned by a component through a world whose time moves only when the test ticks
 * it. A test starts a routine on the host, which runs it to its first wait inside the call, then
 * ticks a known number of frames and looks at what the routine changed through references. Time
 * scale, physics steps and the state of the owner decide whether a waiting routine resumes. The
 * referenced locals must live for as long as the routine can still resume.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {
class Host : public Component {};

struct Routines : ::testing::Test {
    World world;
    // Built from `world`, so it must stay declared after it: members are initialised in
    // declaration order.
    Host* host = world.createObject("host").addComponent<Host>();
    void run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) world.tick(dt);
    }
};

// `seconds` and `unscaled` are copied into the coroutine, but `marks` stays a reference to the
// caller's counter.
Routine waitThenMark(float seconds, bool unscaled, int& marks) {
    co_await (unscaled ? wait::unscaledSeconds(seconds) : wait::seconds(seconds));
    ++marks;
}
}  // namespace

TEST_F(Routines, RunToTheFirstWaitAtOnce) {
    int steps = 0;
    // The counter comes in as a parameter and not as a capture. Captures live in the lambda
    // object, which a suspended coroutine does not keep alive, while parameters are stored with
    // the coroutine.
    auto body = [](int& s) -> Routine {
        ++s;
        co_await wait::nextFrame();
        ++s;
    };
    host->startRoutine(body(steps));
    EXPECT_EQ(steps, 1);
    run(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(Routines, ScaledWaitResumesAtTheFirstFrameAtOrAfterItsTime) {
    int marks = 0;
    host->startRoutine(waitThenMark(1.5f, false, marks));
    // 74 frames reach 1.48 s, just short of the wait.
    run(74);
    EXPECT_EQ(marks, 0);
    run(1);  // 75 frames of 0.02 s = 1.5 s
    EXPECT_EQ(marks, 1);
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsButNotUnscaledOnes) {
    int scaled = 0, unscaled = 0;
    host->startRoutine(waitThenMark(0.2f, false, scaled));
    host->startRoutine(waitThenMark(0.2f, true, unscaled));
    world.time().timeScale = 0.0f;
    // 20 frames are 0.4 s of unscaled time, past the 0.2 s wait, while scaled time does not move.
    run(20);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    world.time().timeScale = 1.0f;
    run(10);
    EXPECT_EQ(scaled, 1);
}

TEST_F(Routines, UntilChecksOncePerFrameAndPhysicsWaitsForAStep) {
    int counter = 0, done = 0, steps = 0;
    auto untilRoutine = [](int& c, int& d) -> Routine {
        co_await wait::until([&c] { return c >= 3; });
        ++d;
    };
    auto physicsRoutine = [](int& s) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await wait::physicsStep();
            ++s;
        }
    };
    host->startRoutine(untilRoutine(counter, done));
    host->startRoutine(physicsRoutine(steps));
    // Set after the start, so the routine has already suspended with the counter at 0 and must
    // notice the change on a later tick.
    counter = 3;
    world.time().timeScale = 0.0f;
    run(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(steps, 0) << "no physics step runs while paused";
    world.time().timeScale = 1.0f;
    // The routine waits anew after each step, so reaching 3 needs it to resume once per step
    // within the frame, not once per frame.
    run(1, 0.06f);  // three steps in one frame
    EXPECT_EQ(steps, 3);
}

TEST_F(Routines, StopOneOrAllAndDieWithTheOwner) {
    int a = 0, b = 0, c = 0;
    RoutineHandle first = host->startRoutine(waitThenMark(0.1f, false, a));
    host->startRoutine(waitThenMark(0.1f, false, b));
    host->stopRoutine(first);
    run(10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    host->startRoutine(waitThenMark(0.1f, false, c));
    host->stopAllRoutines();
    run(10);
    EXPECT_EQ(c, 0);

    auto* other = world.createObject("other").addComponent<Host>();
    int d = 0;
    other->startRoutine(waitThenMark(0.1f, false, d));
    world.destroy(&other->sceneObject());
    run(10);
    EXPECT_EQ(d, 0);
    // Stopped, finished and orphaned routines must all leave the list, not merely stay silent.
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(Routines, DeactivatingTheOwnerEndsItsRoutines) {
    int marks = 0;
    host->startRoutine(waitThenMark(0.1f, false, marks));
    host->sceneObject().setActive(false);
    run(10);
    // Activating the object again must not revive the wait that was pending when it went inactive.
    host->sceneObject().setActive(true);
    run(10);
    EXPECT_EQ(marks, 0);
}

TEST_F(Routines, NestedRoutineResumesTheCallerWhenItEnds) {
    std::vector<int> order;
    auto inner = [](std::vector<int>& o) -> Routine {
        o.push_back(2);
        co_await wait::seconds(0.1f);
        o.push_back(3);
    };
    auto outer = [&inner](std::vector<int>& o) -> Routine {
        o.push_back(1);
        co_await inner(o);
        o.push_back(4);
    };
    host->startRoutine(outer(order));
    // Awaiting the inner routine runs it at once up to its own wait, so 2 is recorded before any
    // tick. The outer one goes on to 4 only after the inner has recorded 3.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    run(10);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Routines, ARoutineMayStopItselfAndStartOthers) {
    int started = 0;
    auto self = [](Host* h, int& s) -> Routine {
        // The new routine has no wait and ends inside startRoutine, so it has counted before the
        // stop that follows.
        h->startRoutine([](int& s2) -> Routine {
            ++s2;
            co_return;
        }(s));
        // Stopping does not cut off the code that is running: the body carries on to its next
        // co_await and is never resumed from there.
        h->stopAllRoutines();
        co_await wait::nextFrame();
        ADD_FAILURE() << "a stopped routine must not resume";
    };
    host->startRoutine(self(host, started));
    run(3);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}
