/*
 * Loads the stored test scenes through the scene manager and checks what lives, what dies and what
 * is reported. A load is requested first and carried out by later world ticks, so tests tick
 * before they look for the new objects. The fixture reads the build list, which gives scenes their
 * indices, before any test asks for one. A refused load must leave both the objects and the active
 * index as they were.
 */
#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace engine;
using coretest::Probe;
using coretest::Recorder;

namespace {
struct SceneLoading : ::testing::Test {
    World world;
    void SetUp() override {
        coretest::registerTypes();
        setContentRoot(std::string(HAT_TEST_DATA_DIR) + "/data");
        Template::clearCache();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // its build list.
        ASSERT_TRUE(world.scenes().loadBuildList());
        // The journal is reached through a static function, so entries from earlier tests would
        // otherwise be counted.
        Recorder::journal().clear();
    }
    // Ticks at most three times, so a load that never finishes fails the test instead of hanging
    // it. A failed ASSERT leaves only this helper; the calling test goes on.
    void loadAndWait(int index) {
        auto op = world.scenes().loadSceneAsync(index);
        ASSERT_TRUE(op);
        for (int i = 0; i < 3 && !op->isDone(); ++i) world.tick(0.02f);
        ASSERT_TRUE(op->isDone());
    }
};
}  // namespace

TEST_F(SceneLoading, LoadsByBuildIndexAndKeepsMarkedObjectsAcrossLoads) {
    EXPECT_EQ(world.scenes().sceneCount(), 4);
    loadAndWait(0);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 0);
    SceneObject* left = world.findByName("Left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->tag(), "Player");
    EXPECT_EQ(left->layer(), layers::fromName("Floor"));
    EXPECT_FLOAT_EQ(left->transform().position().z, 3.0f);
    Probe* probe = left->getComponent<Probe>();
    EXPECT_EQ(probe->count, 4);
    EXPECT_EQ(probe->otherProbe->title, "right");
    probe->Fire();
    // The amount travels from Left's hook to the Probe on the right, which shows that the call's
    // argument was loaded with its target.
    EXPECT_EQ(probe->otherProbe->lastAmount, 5);
    EXPECT_TRUE(world.findByName("Hidden"));

    // A Ref turns empty when its object is destroyed, so it can be asked after the load. The raw
    // `left` must not be used from then on.
    Ref<SceneObject> keeper(world.findByName("Keeper"));
    Ref<SceneObject> leftRef(left);
    loadAndWait(1);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1);
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(leftRef);
    EXPECT_TRUE(world.findByName("Second"));
    // The Ref shows that the object survived, and the journal shows that its components were not
    // torn down on the way.
    EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "keeper.destroy"), 0);
}

TEST_F(SceneLoading, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto op = world.scenes().loadSceneAsync(1);
    // Must be cleared before the first tick, since a single tick can carry a load through to
    // activation. Progress then stops at 0.9, with the new objects not yet in the world, until
    // activation is allowed.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    world.tick(0.02f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(world.findByName("Second"));
    op->allowSceneActivation = true;
    world.tick(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(world.findByName("Second"));
}

TEST_F(SceneLoading, BrokenSceneIsRefusedAndTheLoadedSceneStays) {
    loadAndWait(1);
    LogCapture log;
    auto op = world.scenes().loadSceneAsync(2);
    world.tick(0.02f);
    EXPECT_TRUE(op->isDone());
    // A refused load is also done, so isDone() alone does not mean success: callers must ask
    // failed() too.
    EXPECT_TRUE(op->failed());
    // All four messages come from one load. Checking goes on past the first error, so whoever
    // edits the scene sees every one of these at once.
    EXPECT_TRUE(log.contains(LogLevel::Error, "scenes/broken.json: /Bad:Probe.count: expected an integer, found string"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "scenes/broken.json: /Bad:Probe.nosuch: unknown field of Probe"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "scenes/broken.json: /Bad.components[1].type: unknown component type \"Missing\""));
    EXPECT_TRUE(log.contains(LogLevel::Error, "scenes/broken.json: /Dangling:Probe.other: no object at path \"/Nowhere\""));
    EXPECT_TRUE(world.findByName("Second"));
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1);
}

TEST_F(SceneLoading, OutOfRangeBuildIndexIsRefused) {
    LogCapture log;
    // A bad index gives no operation at all, unlike a broken scene, which gives one that fails.
    // With 4 scenes the valid indices are 0 to 3.
    EXPECT_EQ(world.scenes().loadSceneAsync(9), nullptr);
    EXPECT_EQ(world.scenes().loadSceneAsync(-1), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Cannot load scene with build index 9: the build has 4 scenes."));
}

TEST_F(SceneLoading, AdditiveLoadAndUnloadByName) {
    loadAndWait(1);
    auto op = world.scenes().loadSceneAdditiveAsync("overlay");
    ASSERT_TRUE(op);
    world.tick(0.02f);
    EXPECT_TRUE(world.findByName("OverlayRoot"));
    EXPECT_TRUE(world.findByName("Second"));
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1);
    // Unloading takes effect inside the call, as the check below runs without another tick. It
    // removes the overlay's objects only.
    EXPECT_TRUE(world.scenes().unloadScene("overlay"));
    EXPECT_FALSE(world.findByName("OverlayRoot"));
    EXPECT_TRUE(world.findByName("Second"));
}
