// The shell's class-wide state is each world's own: two worlds on one thread, one after the other
// or alive together, never see each other's instance, counters, switches or notifications, and
// a new world starts from application-start values without any reset.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/Core/GameContext.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "GameTypes.h"

using namespace GameFramework;

namespace {

/// One class-wide value: how a world changes it, and what it reads in a world.
struct SharedValue {
    const char* name;
    // Neither function takes a world: both act on whichever world is current when they are called,
    // so the same probe can be pointed at different worlds.
    std::function<void()> change;
    std::function<std::string()> read;
};

// Each probe must move its value away from the start value, or the isolation checks would pass
// without proving anything. Values are read as strings so that counters, switches and listener
// counts compare in the same way. The read of the unique id uses currentID(), which, unlike
// GetUniqueID(), does not draw a new id.
std::vector<SharedValue> sharedValues() {
    return {
        {"unique id", [] { GameManager::GetUniqueID(), GameManager::GetUniqueID(); },
         [] { return std::to_string(GameManager::currentID()); }},
        {"game ended", [] { GameManager::gameEnded() = true; }, [] { return std::to_string(GameManager::gameEnded()); }},
        {"sound", [] { GameManager::SwitchSound(false); }, [] { return std::to_string(GameManager::GetSoundStatus()); }},
        {"haptics", [] { GameManager::SwitchHaptics(false); }, [] { return std::to_string(GameManager::GetHapticsStatus()); }},
        {"pause", [] { GameState::SetPaused(true); }, [] { return std::to_string(GameManager::IsGamePaused()); }},
        {"levels played", [] { LevelManager::levelsPlayed() = 6; }, [] { return std::to_string(LevelManager::levelsPlayed()); }},
        {"session count", [] { ++LevelManager::sessionCount(); }, [] { return std::to_string(LevelManager::SessionCount()); }},
        {"camera priority", [] { CameraManager::priority() = 1005; }, [] { return std::to_string(CameraManager::priority()); }},
        {"die listeners", [] { EC::LifeComponent::onAnyEntityDieDelegate().add([](EC::Entity*, engine::SceneObject*) {}); },
         [] { return std::to_string(EC::LifeComponent::onAnyEntityDieDelegate().size()); }},
        {"action listeners", [] { ClickerModule::Action::onAnyActionComplete().addListener([](bool) {}); },
         [] { return std::to_string(ClickerModule::Action::onAnyActionComplete().listenerCount()); }},
        {"roster", [] { EC::FightingRoster::Set([](std::vector<EC::Entity*>&) {}); },
         [] { return std::to_string(EC::FightingRoster::HasProvider()); }},
    };
}

struct GameContexts : ::testing::Test {
    void SetUp() override { RegisterAllTypes(engine::TypeRegistry::instance()); }
};

}  // namespace

TEST_F(GameContexts, AValueChangedInOneWorldIsUnchangedInAnotherAliveBesideIt) {
    // Each value gets a new pair of worlds, so a change made by one probe cannot colour the next
    // one's starting value.
    for (const SharedValue& value : sharedValues()) {
        SCOPED_TRACE(value.name);
        engine::World first;
        engine::World second;
        const std::string untouched = value.read();  // `first` is current
        value.change();
        const std::string changed = value.read();
        ASSERT_NE(changed, untouched) << "the probe must change something";
        {
            // Makes `second` current until the closing brace. After that `first` is current again
            // and must still hold its changed value, which shows that the switch itself resets
            // nothing.
            engine::World::Scope scope(second);
            EXPECT_EQ(value.read(), untouched);
        }
        EXPECT_EQ(value.read(), changed);
    }
}

TEST_F(GameContexts, ANewWorldStartsFromApplicationStartValuesWithoutAReset) {
    std::vector<std::string> fresh;
    {
        engine::World world;
        // All start values are read before the first change, so a probe that also disturbs another
        // value cannot spoil the baseline.
        for (const SharedValue& value : sharedValues()) fresh.push_back(value.read());
        for (const SharedValue& value : sharedValues()) value.change();
    }
    // The earlier world is already destroyed here, with every probed value changed in it. The new
    // one becomes current and must read like the baseline.
    engine::World next;
    const std::vector<SharedValue> values = sharedValues();
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].read(), fresh[i]) << values[i].name;
    // The first id drawn in a world is 1, although the previous world drew two. This comes after
    // the loop because drawing an id changes the "unique id" value.
    EXPECT_EQ(GameManager::GetUniqueID(), 1);
}

TEST_F(GameContexts, EachWorldHasItsOwnInstancesAndTheyGoWithTheirObjects) {
    engine::World first;
    engine::World second;
    auto* saver = first.createObject("SaveManager").addComponent<SaveManager>();
    // Init is called by hand because this test never ticks a world. Afterwards instance() yields
    // this manager.
    saver->Init();
    auto* checkpoint = first.createObject("Checkpoint").addComponent<Checkpoint>();
    checkpoint->ActivateCheckpoint();
    EXPECT_EQ(SaveManager::instance().get(), saver);
    EXPECT_EQ(Checkpoint::ActivatedCheckpoint(), checkpoint);
    {
        engine::World::Scope scope(second);
        EXPECT_FALSE(SaveManager::instance());
        EXPECT_EQ(Checkpoint::ActivatedCheckpoint(), nullptr);
        // The capture must exist before the call, since the logged error is the evidence. Set
        // finds its manager through the current world, and `second` has none yet, so it reports
        // that instead of writing through `saver`.
        engine::LogCapture log;
        SaveManager::Set("playerName", std::string("Ann"));
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Save Manager instance was null!"))
            << "the other world's manager is not reached";
        auto* own = second.createObject("SaveManager").addComponent<SaveManager>();
        own->Init();
        EXPECT_EQ(SaveManager::instance().get(), own);
    }
    EXPECT_EQ(SaveManager::instance().get(), saver) << "a second world's manager does not displace the first's";
    // Destroyed at once, without a tick. The instance handle must turn empty rather than keep
    // pointing at the dead manager.
    first.destroyImmediate(&saver->sceneObject());
    EXPECT_FALSE(SaveManager::instance());
}

TEST_F(GameContexts, OutsideAnyWorldTheOperationsActOnTheThreadsOwnContext) {
    ASSERT_EQ(engine::World::current(), nullptr);
    // Kept by reference so that its address can be compared: repeated calls outside a world give
    // this same object, while a live world supplies a different one, namely its own extension.
    GameContext& detached = GameContext::Current();
    EXPECT_EQ(&GameContext::Current(), &detached);
    engine::World world;
    EXPECT_NE(&GameContext::Current(), &detached);
    EXPECT_EQ(world.extension(), &GameContext::Current());
}

TEST(GameContextContract, AWorldWhoseExtensionIsNotTheGamesIsACallerBug) {
#ifdef NDEBUG
    // Returns from the test here. Without asserts the statement below would not die, and
    // EXPECT_DEATH would fail.
    GTEST_SKIP() << "the contract is guarded by an assert; this build has none";
#endif
    GTEST_FLAG_SET(death_test_style, HAT_DEATH_TEST_STYLE);
    struct Foreign final : engine::WorldExtension {};
    // The statement runs in a child process, so the replaced extension and the abort do not touch
    // this one. The child must die and print the quoted text to stderr.
    EXPECT_DEATH(
        {
            engine::World world;
            world.setExtension(std::make_unique<Foreign>());
            GameContext::Of(world);
        },
        "the world's extension is not a GameContext");
}
