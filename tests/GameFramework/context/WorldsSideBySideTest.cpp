// Two worlds playing the shipped arena at once, each on its own thread, end exactly as a world
// that plays it alone: same fighters' poses and health, same log lines, same save file, same
// counters. Each run loads the arena, plays the designer autopilot (tap to start, walk to the
// opponent, three swings) with one seed, then advances to the next level, which counts the level,
// writes the save file and loads the next scene.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiSystem.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameTypes.h"

namespace fs = std::filesystem;
using GameFramework::GameManager;
using GameFramework::LevelManager;

namespace {

constexpr float kStep = 0.02f;
constexpr int kArenaBuildIndex = 1;
constexpr int kMatchFrames = 400;      // 8 s: the autopilot's last swing lands by 6 s
constexpr int kNextLevelFrames = 30;   // the next scene is loaded and initialised
constexpr uint64_t kSeed = 20261225;

struct FighterState {
    std::string name;
    glm::vec3 position;
    glm::quat rotation;
    float health;
    bool alive;
    bool operator==(const FighterState&) const = default;
};

struct Outcome {
    std::vector<FighterState> fighters;  // at the end of the match, in scene order
    std::vector<engine::LogLine> log;
    std::string saveFile;                // its bytes
    int32_t nextUniqueId = 0;
    int32_t levelsPlayed = 0;
    int activeBuildIndex = -1;
    uint32_t nextRandom = 0;
    bool operator==(const Outcome&) const = default;
};

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void frames(engine::World& world, int n) {
    auto& input = world.getOrAddSystem<engine::input::InputSystem>();
    for (int i = 0; i < n; ++i) {
        input.advance(kStep);
        world.tick(kStep);
    }
}

/// One whole run on the calling thread, its save file in `dataDir`.
Outcome playArena(const fs::path& dataDir) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::platform::PersistentDataDirectory::setOverride(dataDir);
    Outcome out;
    engine::LogCapture log;
    {
        engine::World world;
        world.random().setSeed(kSeed);
        engine::audio::AudioEngineConfig audio;
        audio.output = engine::audio::AudioOutput::Silent;
        world.getOrAddSystem<engine::audio::AudioSystem>(audio);
        auto& input = world.getOrAddSystem<engine::input::InputSystem>();
        input.state().setScreenSize({540, 960});
        engine::ui::UiSystem::of(world);
        if (!world.scenes().loadBuildList() || !world.scenes().loadSceneNow(kArenaBuildIndex)) return out;
        if (!input.script().loadFile(HAT_CONTENT_DIR "/autopilot/walk_and_tap.json")) return out;
        frames(world, kMatchFrames);

        for (auto* life : world.findObjectsOfType<GameFramework::EC::LifeComponent>()) {
            const engine::Transform& t = life->sceneObject().transform();
            out.fighters.push_back({life->sceneObject().name(), t.position(), t.rotation(), life->Health(), life->IsAlive()});
        }
        if (LevelManager* level = GameManager::Level()) level->LoadNext();
        frames(world, kNextLevelFrames);
        out.nextUniqueId = GameManager::GetUniqueID();
        out.levelsPlayed = LevelManager::levelsPlayed();
        out.activeBuildIndex = world.scenes().activeSceneBuildIndex();
        out.nextRandom = world.random().nextU32();
    }
    out.log = log.lines();
    out.saveFile = readBytes(dataDir / "save.dat");
    engine::platform::PersistentDataDirectory::clearOverride();
    fs::remove_all(dataDir);
    return out;
}

std::string describe(const Outcome& o) {
    std::ostringstream s;
    for (const auto& f : o.fighters)
        s << f.name << " at (" << f.position.x << ", " << f.position.y << ", " << f.position.z << ") health " << f.health
          << (f.alive ? "" : " dead") << "\n";
    s << o.log.size() << " log lines, save file " << o.saveFile.size() << " bytes, next id " << o.nextUniqueId
      << ", levels played " << o.levelsPlayed << ", scene " << o.activeBuildIndex << "\n";
    return s.str();
}

fs::path dataDirFor(const std::string& run) {
    return fs::temp_directory_path() / ("hat_side_by_side_" + run + "_" + std::to_string(::getpid()));
}

class WorldsSideBySide : public ::testing::Test {
protected:
    void SetUp() override {
        // Process-wide settings, made once before any world thread starts; read-only after.
        RegisterAllTypes(engine::TypeRegistry::instance());
        previousRoot_ = engine::contentRoot();
        engine::setContentRoot(HAT_CONTENT_DIR);
    }
    void TearDown() override { engine::setContentRoot(previousRoot_); }

    /// A run alone on a thread of its own (so its caches start as cold as the others').
    static Outcome alone(const std::string& run) {
        Outcome out;
        std::thread([&] { out = playArena(dataDirFor(run)); }).join();
        return out;
    }

private:
    std::string previousRoot_;
};

}  // namespace

TEST_F(WorldsSideBySide, TwoArenaRunsOnTwoThreadsAtOnceEndAsARunAlone) {
    const Outcome reference = alone("alone");
    ASSERT_FALSE(reference.fighters.empty());
    // The run did what it says, so agreeing is not trivially true.
    bool someoneHit = false;
    for (const auto& f : reference.fighters) someoneHit = someoneHit || f.health < 100.0f;
    EXPECT_TRUE(someoneHit) << describe(reference);
    EXPECT_FALSE(reference.saveFile.empty()) << "the next level writes the save file";
    EXPECT_EQ(reference.levelsPlayed, 1);
    EXPECT_NE(reference.activeBuildIndex, kArenaBuildIndex);
    EXPECT_GT(reference.log.size(), 3u) << "the shell's lines are captured";

    Outcome left, right;
    std::thread a([&] { left = playArena(dataDirFor("left")); });
    std::thread b([&] { right = playArena(dataDirFor("right")); });
    a.join();
    b.join();
    EXPECT_EQ(left, reference) << "alone:\n" << describe(reference) << "left:\n" << describe(left);
    EXPECT_EQ(right, reference) << "alone:\n" << describe(reference) << "right:\n" << describe(right);
}

TEST_F(WorldsSideBySide, ARunAfterAnotherOnTheSameThreadStartsFromTheSameState) {
    Outcome first, second;
    std::thread([&] {
        first = playArena(dataDirFor("first"));
        second = playArena(dataDirFor("second"));
    }).join();
    ASSERT_FALSE(first.fighters.empty());
    // Assets loaded by the first run are cached for the second; what the game does is the same.
    EXPECT_EQ(second.fighters, first.fighters);
    EXPECT_EQ(second.saveFile, first.saveFile);
    EXPECT_EQ(second.nextUniqueId, first.nextUniqueId);
    EXPECT_EQ(second.levelsPlayed, first.levelsPlayed);
    EXPECT_EQ(second.nextRandom, first.nextRandom);
    EXPECT_EQ(second.log, first.log);
}
