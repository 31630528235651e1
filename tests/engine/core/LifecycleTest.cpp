/*
 * Fixes the order and timing of component hooks as a World creates, ticks, disables and destroys
 * objects. Recorder components append "label.hook" lines to one shared journal, and the tests
 * compare that journal after each step, clearing it in between so that a comparison covers a
 * single phase. Changes to active and enabled state take effect at once, whereas destroy() waits
 * for the end of a tick. The later tests cover refs, lookups, the tick lists and the debug drawing
 * pass.
 */
#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "engine/core/DebugGui.h"

using namespace engine;
using coretest::Recorder;

namespace {
struct Lifecycle : ::testing::Test {
    World world;
    // This is a reference to the journal that Recorder instances share, not a copy, so lines from
    // an earlier test would still be there if SetUp did not clear it.
    std::vector<std::string>& journal = Recorder::journal();
    void SetUp() override { journal.clear(); }
    Recorder* make(const std::string& label, Transform* parent = nullptr) {
        auto* r = world.createObject(label, parent).addComponent<Recorder>();
        r->label = label;
        journal.clear();  // the label was set after creation; drop the unlabeled lines
        return r;
    }
};

class Quiet : public Component {};
class Ticker : public Component {
public:
    int frames = 0;
    void onFrame() override { ++frames; }
};
class SelfDestroyer : public Component {
public:
    // Asks for destruction from inside the walk that is calling this hook, which is the case where
    // removing entries at once would upset the iteration.
    void onFrame() override { world().destroy(&sceneObject()); }
};
}  // namespace

TEST_F(Lifecycle, HooksRunInOrderAcrossTheFirstFrameAndDestruction) {
    SceneObject& o = world.createObject("A");
    auto* r = o.addComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));
    journal.clear();
    // One tick of 0.02 s is exactly one fixed step, so the physics hook appears once. Start comes
    // ahead of it because a component must be started before any of its tick hooks.
    world.tick(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.physics", "r.frame", "r.afterFrame"}));
    journal.clear();
    world.destroy(&o);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    world.tick(0.02f);
    // The doomed object still gets a whole frame of hooks, and disable and destroy follow after
    // afterFrame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.physics", "r.frame", "r.afterFrame", "r.disable", "r.destroy"}));
    (void)r;
}

TEST_F(Lifecycle, InactiveObjectGetsNoHooksUntilActivated) {
    SceneObject& o = world.createObject("A");
    o.setActive(false);
    auto* r = o.addComponent<Recorder>();
    world.tick(0.02f);
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    // Creation is postponed along with enabling: a component added to an inactive object gets its
    // create hook when the object is first activated.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));
    journal.clear();
    world.tick(0.02f);
    EXPECT_EQ(journal.front(), "r.start");
    (void)r;
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNeitherStartedNorTicked) {
    SceneObject& o = world.createObject("A");
    // The object is inactive while the component is added, so setEnabled(false) lands before the
    // create hook. On an active object, enable would already have been journaled by then.
    o.setActive(false);
    auto* r = o.addComponent<Recorder>();
    r->setEnabled(false);
    o.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create"}));
    world.tick(0.02f);
    EXPECT_EQ(journal.size(), 1u);
    r->setEnabled(true);
    world.tick(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.physics", "r.frame", "r.afterFrame"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtree) {
    Recorder* parent = make("p");
    make("c", &parent->transform());
    world.tick(0.02f);
    journal.clear();
    parent->sceneObject().setActive(false);
    // The hooks run inside setActive itself, parent first and then child, with no tick needed.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.disable", "c.disable"}));
    journal.clear();
    world.tick(0.02f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeInFixedSteps) {
    Recorder* r = make("r");
    world.tick(0.05f);  // 2 steps, 0.01 s carried over
    world.tick(0.05f);  // 0.06 s: 3 steps
    // 0.1 s in steps of 0.02 s gives 2 + 3 = 5. Dropping the 0.01 s remainder between ticks would
    // give 2 + 2 = 4.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.physics"), 5);
    journal.clear();
    // A zero time scale stops physics and scaled time, but the frame hook still runs once and the
    // unscaled delta keeps the real 0.5 s.
    world.time().timeScale = 0.0f;
    world.tick(0.5f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.physics"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.frame"), 1);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.5f);
    (void)r;
}

TEST_F(Lifecycle, DestroyedObjectReadsAsMissingThroughEveryRef) {
    SceneObject& o = world.createObject("A");
    Ref<SceneObject> objectRef(o);
    Ref<Recorder> componentRef(o.addComponent<Recorder>());
    // Destroying the parent takes the child with it, so the child's ref has to go empty although
    // destroy was not called on the child.
    Ref<SceneObject> childRef(world.createObject("child", &o.transform()));
    world.destroy(&o);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    world.tick(0.02f);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(childRef);
    // A new object reusing the slot is not reached through the old refs.
    SceneObject& reused = world.createObject("B");
    EXPECT_FALSE(objectRef);
    EXPECT_NE(objectRef.get(), &reused);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
    SceneObject& o = world.createObject("A");
    Ref<SceneObject> ref(o);
    world.destroy(&o, 0.1f);
    // Four ticks make 0.08 s, short of the 0.1 s delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i) world.tick(0.02f);
    EXPECT_TRUE(ref);
    world.tick(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingDuringTheFrameWalkIsSafe) {
    for (int i = 0; i < 5; ++i) world.createObject("x").addComponent<SelfDestroyer>();
    auto* survivor = world.createObject("y").addComponent<Ticker>();
    world.tick(0.02f);
    world.tick(0.02f);
    EXPECT_EQ(world.objectCount(), 1u);
    // The survivor was created after the five that destroy themselves, so a walk that skipped or
    // repeated entries would show as a count other than 2.
    EXPECT_EQ(survivor->frames, 2);
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsBeforeItsFirstTick) {
    class Spawner : public Component {
    public:
        void onFrame() override {
            // The pointer doubles as a once-only guard, so later frames add no further objects and
            // the journal holds one Recorder's lines.
            if (!spawned) spawned = world().createObject("late").addComponent<Recorder>();
        }
        Recorder* spawned = nullptr;
    };
    auto* spawner = world.createObject("s").addComponent<Spawner>();
    world.tick(0.02f);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));
    world.tick(0.02f);
    // Entries 0 and 1 are the create and enable lines from the spawning frame, so index 2 is the
    // first thing the next frame did with the new component.
    EXPECT_EQ(journal[2], "r.start");
    EXPECT_EQ(journal[3], "r.physics");
}

TEST_F(Lifecycle, OnlyOverriddenTickHooksAreListed) {
    world.createObject("q").addComponent<Quiet>();
    EXPECT_EQ(world.tickListSize(), 0u);
    world.createObject("t").addComponent<Ticker>();
    world.tick(0.02f);
    EXPECT_EQ(world.tickListSize(), 1u);
}

TEST_F(Lifecycle, ComponentLookupByExactAndBaseTypeAndThroughTheTree) {
    SceneObject& parent = world.createObject("p");
    SceneObject& child = world.createObject("c", &parent.transform());
    auto* ticker = child.addComponent<Ticker>();
    auto* quiet = parent.addComponent<Quiet>();
    // getComponent also accepts derived types, so asking for the base finds the Ticker, while the
    // exact lookup wants an object whose own type is Component and finds none.
    EXPECT_EQ(child.getComponent<Component>(), ticker);
    EXPECT_EQ(child.getComponentExact<Component>(), nullptr);
    EXPECT_EQ(parent.getComponentInChildren<Ticker>(), ticker);
    EXPECT_EQ(child.getComponentInParent<Quiet>(), quiet);
    child.setActive(false);
    EXPECT_EQ(parent.getComponentInChildren<Ticker>(), nullptr);
    EXPECT_EQ(parent.getComponentInChildren<Ticker>(true), ticker);
}

TEST_F(Lifecycle, FindByTagNameAndTypeSkipInactiveObjects) {
    SceneObject& a = world.createObject("A");
    a.setTag("Player");
    a.addComponent<Ticker>();
    SceneObject& b = world.createObject("B");
    b.setTag("Player");
    b.setActive(false);
    EXPECT_EQ(world.findWithTag("Player"), &a);
    EXPECT_EQ(world.findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(world.findByName("B"), nullptr);
    EXPECT_NE(world.findObjectOfType<Ticker>(), nullptr);
    a.setActive(false);
    EXPECT_EQ(world.findObjectOfType<Ticker>(), nullptr);
    EXPECT_NE(world.findObjectOfType<Ticker>(true), nullptr);
}

TEST_F(Lifecycle, SteadyFramesKeepTheTickListsInPlace) {
    for (int i = 0; i < 100; ++i) world.createObject("t").addComponent<Ticker>();
    world.tick(0.02f);
    const size_t before = world.tickListSize();
    for (int i = 0; i < 10; ++i) world.tick(0.02f);
    // Ten further frames must not list the same 100 components again; an entry added on each frame
    // would show up as growth.
    EXPECT_EQ(world.tickListSize(), before);
}

namespace {
/// Counts the debug passes it is called in.
class DebugDrawer : public Component {
public:
    int passes = 0;
    void onDebugGui(DebugGui&) override { ++passes; }
};
/// A pass double that draws nothing.
struct SilentDebugGui : DebugGui {
    // Returning false reports the button as not pressed, so a drawer that uses it takes no action
    // during the pass.
    bool button(const glm::vec4&, std::string_view) override { return false; }
    void label(const glm::vec4&, std::string_view) override {}
    glm::vec2 screenSize() const override { return {1080.0f, 1920.0f}; }
};
}  // namespace

TEST_F(Lifecycle, DebugPassVisitsOnlyActiveEnabledDrawersAndNoneOnceDestroyed) {
    SilentDebugGui gui;
    world.createObject("q").addComponent<Quiet>();  // draws nothing: never listed
    auto* drawn = world.createObject("d").addComponent<DebugDrawer>();
    SceneObject& hidden = world.createObject("h");
    hidden.setActive(false);
    auto* inactive = hidden.addComponent<DebugDrawer>();
    SceneObject& doomed = world.createObject("x");
    auto* destroyed = doomed.addComponent<DebugDrawer>();
    runDebugGui(world, gui);  // before the first frame too, as the old world walk did
    EXPECT_EQ(drawn->passes, 1);
    EXPECT_EQ(inactive->passes, 0);
    // The destroyed pointer is valid here because destroy has not been called yet. After the tick
    // below its component is gone, so the later checks leave this pointer alone.
    EXPECT_EQ(destroyed->passes, 1);

    drawn->setEnabled(false);
    hidden.setActive(true);
    world.destroy(&doomed);
    world.tick(0.02f);  // the destruction happens at the end of this frame
    runDebugGui(world, gui);  // the freed drawer is no longer listed (a sanitizer run would see a read)
    EXPECT_EQ(drawn->passes, 1) << "disabled";
    // The count goes from 0 to 1 because activating the object put its drawer into the pass; it
    // had been added while the object was inactive.
    EXPECT_EQ(inactive->passes, 1) << "activated";
    drawn->setEnabled(true);
    runDebugGui(world, gui);
    EXPECT_EQ(drawn->passes, 2) << "enabled again";
}
