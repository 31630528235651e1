/*
 * Tests how a level manager loads, reloads and counts levels, and what it logs when it refuses. A
 * test loads a build scene through the fixture, fetches that scene's level manager from
 * GameManager, calls it, and compares the static counters, the save values in memory and the save
 * file on disk. A load request and its result are separate steps: counters and saves are checked
 * straight after the call, while the active scene is read after a few frames.
 */
#include <variant>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "ShellTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::GameManager;
using GameFramework::LevelManager;
using GameFramework::SaveManager;
using namespace shelltest;

namespace {

// Reads what SaveManager holds in memory, which can differ from the file that savedInt reads:
// after a reload this gives 1 for "buildIdx" while no file exists. A value of another type gives
// -1, so -1 is no use as an expected value.
int memoryInt(const char* key) {
    const SaveValue v = SaveManager::Get(key);
    const int32_t* i = std::get_if<int32_t>(&v);
    return i ? *i : -1;
}

class LevelFlow : public ShellTest {};

TEST_F(LevelFlow, FreshSaveRedirectsToTheSavedSceneAndWritesTheFile) {
    world->scenes().setBuildList({"scenes/redirect.json", "scenes/one.json"});
    LogCapture log;
    ASSERT_TRUE(loadScene(0));

    // "buildIdx" was created with 1, which is not scene 0: Init loaded scene 1 and returned false.
    EXPECT_FALSE(GameManager::IsGameInitialized());
    EXPECT_EQ(log.count(LogLevel::Information, "Initialized Game Manager."), 0);
    EXPECT_EQ(savedInt("buildIdx"), 1);

    frames(3);
    EXPECT_EQ(activeScene(), 1);
    EXPECT_TRUE(GameManager::IsGameInitialized());
    EXPECT_EQ(log.count(LogLevel::Information, "Initialized Game Manager."), 1);
    // The session of scene 0 counts too, although its initialisation gave way to the redirect;
    // scene 1 adds the second.
    EXPECT_EQ(LevelManager::SessionCount(), 2);
}

TEST_F(LevelFlow, ReloadKeepsTheCounterAndStoresTheIndexOnlyInMemory) {
    ASSERT_TRUE(loadScene(1));
    // A value set by hand and not saved: a reload that reset the counter or took it from the save
    // file would lose the 4.
    LevelManager::levelsPlayed() = 4;
    const int sessions = LevelManager::SessionCount();

    GameManager::Level()->Reload();

    EXPECT_EQ(LevelManager::levelsPlayed(), 4);
    // The new session is counted by the time Reload returns, before a frame has run.
    EXPECT_EQ(LevelManager::SessionCount(), sessions + 1);
    EXPECT_EQ(memoryInt("buildIdx"), 1);
    EXPECT_FALSE(std::filesystem::exists(savePath())) << "a reload writes no file";
    frames(3);
    EXPECT_EQ(activeScene(), 1);
    EXPECT_NE(GameManager::Level(), nullptr);
}

TEST_F(LevelFlow, LoadNextCountsTheLevelAndSavesWithTheSceneIndex) {
    ASSERT_TRUE(loadScene(0));
    GameManager::Level()->LoadNext();
    EXPECT_EQ(LevelManager::levelsPlayed(), 1);
    EXPECT_EQ(savedInt("levelsPlayed"), 1);
    // The file already names the scene to come: from scene 0 the stored index is 0 + 1 = 1,
    // although no frame has passed since the call.
    EXPECT_EQ(savedInt("buildIdx"), 1);
    frames(3);
    ASSERT_EQ(activeScene(), 1);
    // The next scene's initialisation re-read the file and kept the counter.
    EXPECT_EQ(LevelManager::levelsPlayed(), 1);
    EXPECT_EQ(GameManager::Level()->SuccessfulLevelsPlayed(), 1);
}

// Scene 2 is the last of the build list, so LoadNext asks for index 3. The level is counted before
// the load is refused, which takes the counter from 0 to 1 and stores it in memory.
TEST_F(LevelFlow, LoadNextPastTheLastSceneCountsButStays) {
    ASSERT_TRUE(loadScene(2));
    LevelManager* level = GameManager::Level();
    LogCapture log;

    level->LoadNext();

    EXPECT_EQ(LevelManager::levelsPlayed(), 1);
    EXPECT_EQ(memoryInt("levelsPlayed"), 1);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Couldn't load level 3"});
    frames(3);
    EXPECT_EQ(activeScene(), 2);
    EXPECT_EQ(GameManager::Level(), level) << "the level manager is kept when nothing loads";
}

TEST_F(LevelFlow, RefusedLoadsAreLogged) {
    ASSERT_TRUE(loadScene(0));
    LevelManager* level = GameManager::Level();
    // The cases share one level manager and run in order. The second puts hasNextLevel back for
    // the next one, and the empty build list has to come last because nothing restores it.
    struct Case {
        const char* what;
        std::function<void()> act;
        LogLevel level;
        const char* line;
    } cases[] = {
        {"negative index", [&] { level->Load(-3, false); }, LogLevel::Error, "Couldn't load level -3"},
        {"no next level", [&] { level->hasNextLevel = false; level->LoadNext(); level->hasNextLevel = true; },
         LogLevel::Warning, "Requested next level, but hasNextLevel is false in LevelManager."},
        {"empty build", [&] { world->scenes().setBuildList({}); level->Load(1, false); }, LogLevel::Warning,
         "No scenes found in build settings when Loading in LevelManager!"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.act();
        // Compares the whole capture, so an extra message fails the case as well as a wrong level
        // or text.
        EXPECT_EQ(log.lines(), (std::vector<engine::LogLine>{{c.level, c.line}})) << c.what;
    }
    // Gives a load that was wrongly queued by one of the cases time to show up as a change of
    // scene.
    frames(2);
    EXPECT_EQ(activeScene(), 0);
}

TEST_F(LevelFlow, LevelCounterIsTheBuildIndexWithoutAutoIncrement) {
    ASSERT_TRUE(loadScene(2));
    LevelManager* level = GameManager::Level();
    // 7 differs from the build index 2, so the two results below tell which source the getter
    // used.
    LevelManager::levelsPlayed() = 7;
    EXPECT_EQ(level->SuccessfulLevelsPlayed(), 7);
    level->useAutoIncrementingLevelNumber = false;
    EXPECT_EQ(level->SuccessfulLevelsPlayed(), 2);
}

TEST_F(LevelFlow, MissingReferencesAreReportedWhenRead) {
    ASSERT_TRUE(loadScene(0));
    LevelManager* level = GameManager::Level();
    // Clears what the scene filled in, so the getters for the UI and the player have nothing to
    // return. The planner and camera cases rely on the scene leaving those references unset.
    level->uiManager.reset();
    level->storeUIManagerReference = false;
    level->playerController.reset();
    struct Case {
        std::function<bool()> read;
        const char* line;
    } cases[] = {
        {[&] { return level->UI() == nullptr; },
         "If UIManager reference is required in the LevelManager, please tick the \"storeUIManagerReference\" in the "
         "LevelManager!"},
        {[&] { return level->Player() == nullptr; },
         "PlayerController not found! (variable is set to null). In GetPlayerController() of GameManager"},
        {[&] { return level->LevelPlanner() == nullptr; },
         "If LevelPlanningManager reference is required in the LevelManager, please tick the "
         "\"storePlanningLevelManagerReference\" in the LevelManager!"},
        {[&] { return level->GetCameraManager() == nullptr; }, "Camera Manager not found in level!"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The getter has to run inside the capture, because the error is logged at the read and
        // not when the scene loads.
        EXPECT_TRUE(c.read());
        EXPECT_TRUE(log.contains(LogLevel::Error, c.line)) << c.line;
    }
}

}  // namespace
