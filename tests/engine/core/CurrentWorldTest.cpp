// Several worlds in one process: which world is current on a thread, that hooks always run with
// their own world current, and that the thread-bound facilities (log sink, object table, routine
// scheduler) keep worlds on other threads apart.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

/// Notes which world is current in each hook it receives.
class CurrentProbe : public Component {
public:
    World* atCreate = nullptr;
    World* atFrame = nullptr;
    World* atDestroy = nullptr;
    World** destroyedIn = nullptr;  // outlives the probe
    void onCreate() override { atCreate = World::current(); }
    void onFrame() override { atFrame = World::current(); }
    void onDestroy() override {
        // The pointer stays null until a test sets it, so a probe without one writes nothing.
        if (destroyedIn) *destroyedIn = World::current();
    }
};

// The coroutine holds a reference across its wait, so the caller's int has to outlive the routine.
// It is raised only after the wait, so 0 means the routine has not resumed yet.
Routine waitOneFrame(int& resumed) {
    co_await wait::nextFrame();
    ++resumed;
}

}  // namespace

TEST(CurrentWorld, TheFirstWorldOfAThreadIsCurrentUntilItGoesAndAScopeRestoresThePrevious) {
    // The rest of the test holds only on a thread without a current world, so it stops here if one
    // is left over.
    ASSERT_EQ(World::current(), nullptr);
    {
        World first;
        EXPECT_EQ(World::current(), &first);
        World second;
        EXPECT_EQ(World::current(), &first) << "a later world does not take over";
        {
            World::Scope scope(second);
            EXPECT_EQ(World::current(), &second);
            {
                // Scopes nest: when this one ends, the thread must go back to second, which the
                // outer scope chose, and not to whatever was current before both.
                World::Scope inner(first);
                EXPECT_EQ(World::current(), &first);
            }
            EXPECT_EQ(World::current(), &second);
        }
        EXPECT_EQ(World::current(), &first);
    }
    EXPECT_EQ(World::current(), nullptr) << "a destroyed world is never left current";
}

TEST(CurrentWorld, EveryHookRunsWithItsOwnWorldCurrentWhicheverWorldIsCurrentOutside) {
    World outer;
    World* destroyedIn = nullptr;
    {
        World other;
        ASSERT_EQ(World::current(), &outer);
        auto* probe = other.createObject("Probe").addComponent<CurrentProbe>();
        probe->destroyedIn = &destroyedIn;
        // onCreate has already run by the time addComponent returns, although outer is current at
        // the call.
        EXPECT_EQ(probe->atCreate, &other);
        other.tick(0.02f);
        EXPECT_EQ(probe->atFrame, &other);
        EXPECT_EQ(World::current(), &outer) << "the tick hands the thread back";
        // onDestroy runs inside this call and probe must not be used after it, which is why the
        // result is read from a local variable.
        other.destroyImmediate(&probe->sceneObject());
        EXPECT_EQ(destroyedIn, &other);

        // Cleared so that a value seen after the block can come only from the hook of the late
        // probe, which runs during the world's teardown.
        destroyedIn = nullptr;
        auto* late = other.createObject("Late").addComponent<CurrentProbe>();
        late->destroyedIn = &destroyedIn;
    }
    // The dying world is out of scope here and cannot be named, so it is pinned down by exclusion:
    // not null, and not the only other world in the test.
    EXPECT_NE(destroyedIn, nullptr) << "the world's teardown ran the hook";
    EXPECT_NE(destroyedIn, &outer) << "and ran it with the dying world current";
    EXPECT_EQ(World::current(), &outer);
}

TEST(CurrentWorld, ARoutineWaitsOnTheSchedulerOfItsOwnWorld) {
    World first;
    World second;  // created last: its scheduler is the one a thread would find by default
    auto& host = first.createObject("Host");
    int resumed = 0;
    first.routines().start(waitOneFrame(resumed), host.id());
    EXPECT_EQ(first.routines().runningCount(), 1u);
    EXPECT_EQ(second.routines().runningCount(), 0u);
    // One tick of first carries the routine past its wait to its end, so resumed becomes 1 and the
    // running count returns to 0.
    first.tick(0.02f);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(first.routines().runningCount(), 0u);
}

TEST(CurrentWorld, AnotherThreadHasNoCurrentWorldAndItsOwnObjectsAndLog) {
    World world;
    LogCapture capture;
    SceneObject& here = world.createObject("Here");
    const Ref<SceneObject> ref(here);

    // Each of these starts at the opposite of what is expected, so a thread body that failed to
    // write one of them would fail the test.
    World* seenThere = &world;
    bool resolvedThere = true;
    size_t theirLines = 0;
    // Joined at once, so the captured locals are read only after the thread has ended and need no
    // lock.
    std::thread([&] {
        seenThere = World::current();
        resolvedThere = ref.get() != nullptr;
        // Installed before the thread's own world is made, so a line logged while creating that
        // world or its object would be counted too and break the expected count of 1.
        LogCapture theirs;
        World own;
        own.createObject("There");
        log::error("from the other thread");
        theirLines = theirs.lines().size();
    }).join();

    EXPECT_EQ(seenThere, nullptr);
    EXPECT_FALSE(resolvedThere) << "objects of this thread's world are not reachable from another";
    EXPECT_EQ(theirLines, 1u);
    EXPECT_TRUE(capture.lines().empty()) << "a line on another thread reaches that thread's sink only";
    // The same reference that found nothing on the other thread still resolves here, so the failed
    // lookup did not spoil it.
    EXPECT_EQ(ref.get(), &here);
}
