/*
 * Plays the game's life cycle through the static GameManager calls on loaded scenes: start, pause,
 * end, respawn and moving on to another scene. One game manager survives scene loads while each
 * scene brings its own level manager, through which the UI canvases are reached. Tests therefore
 * load a scene first, except the one that needs no manager, and run frames after a scene change
 * before they look at the result.
 */
#include <algorithm>

#include "GameFramework/Checkpoint.h"
#include "GameFramework/GameEvents.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "GameFramework/UI/UIManager.h"
#include "ShellTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::GameManager;
using GameFramework::LevelManager;
using GameFramework::UI::GameCanvas;
using namespace shelltest;

namespace {

class GameFlow : public ShellTest {
protected:
    // The canvas is looked up afresh on each call, because a scene load replaces the level manager
    // and its UI. The result is null when there is no level or no UI.
    engine::SceneObject* canvas(GameCanvas key) {
        LevelManager* level = GameManager::Level();
        return level && level->HasUI() ? level->UI()->CanvasObject(key) : nullptr;
    }
    // Needs a loaded scene whose canvas exists and carries an EnableCounter, since neither pointer
    // is checked.
    int enables(GameCanvas key) { return canvas(key)->getComponent<EnableCounter>()->enables; }
};

TEST_F(GameFlow, SecondScenesManagerReinitialisesUnderTheFirstAndDisappears) {
    LogCapture log;
    ASSERT_TRUE(loadScene(0));
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    // The id is kept instead of the pointer because the first level manager is destroyed by the
    // load, and a new object could reuse its address.
    const engine::ObjectId firstLevel = GameManager::Level()->id();
    EXPECT_EQ(&GameManager::Level()->transform().parent()->sceneObject(), &first->sceneObject());

    GameManager::Level()->Load(1, false);
    frames(3);

    ASSERT_EQ(activeScene(), 1);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(world->findObjectsOfType<GameManager>(true).size(), 1u);
    LevelManager* level = GameManager::Level();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->id(), firstLevel);
    // The new scene's level manager has been moved under the surviving game manager, taking the
    // place of the first one.
    EXPECT_EQ(&level->transform().parent()->sceneObject(), &first->sceneObject());
    EXPECT_EQ(world->findObjectsOfType<LevelManager>(true).size(), 1u) << "the first scene's level manager is gone";
    EXPECT_TRUE(GameManager::IsGameInitialized());
    // The capture began before the first load, so the two entries are one initialisation per
    // scene.
    EXPECT_EQ(log.count(LogLevel::Information, "Initialized Game Manager."), 2);
    // The new scene's objects were found by the new level manager.
    EXPECT_EQ(level->UI()->sceneObject().scene()->buildIndex(), 1);
}

TEST_F(GameFlow, EndGameTwiceShowsTheLevelCompleteScreenOnce) {
    ASSERT_TRUE(loadScene(0));
    frame();
    GameManager::StartGame();
    // The canvas may have been enabled while the scene loaded, so the test counts from here and
    // not from zero.
    const int shownBefore = enables(GameCanvas::LevelComplete);
    LogCapture log;
    GameManager::EndGame(true);
    ASSERT_TRUE(canvas(GameCanvas::LevelComplete)->activeSelf());
    // Hiding the screen by hand makes a second showing visible: the canvas would be active again
    // and the count would be up by two.
    canvas(GameCanvas::LevelComplete)->setActive(false);

    GameManager::EndGame(true);

    EXPECT_FALSE(canvas(GameCanvas::LevelComplete)->activeSelf());
    EXPECT_EQ(enables(GameCanvas::LevelComplete), shownBefore + 1);
    // The whole list is compared, so a second log entry from the repeated call would fail here.
    EXPECT_EQ(log.texts(LogLevel::Information), std::vector<std::string>{"Game Ended. Was Level Completed: True"});
    EXPECT_FALSE(GameManager::IsGameRunning());
}

TEST_F(GameFlow, LostGameWithoutRespawnShowsGameOver) {
    ASSERT_TRUE(loadScene(0));
    frame();
    GameManager::StartGame();
    // The pause screen is opened first so that the check below shows the end of the game closing
    // it.
    canvas(GameCanvas::Pause)->setActive(true);
    LogCapture log;

    GameManager::EndGame(false);

    EXPECT_TRUE(log.contains(LogLevel::Information, "Game Ended. Was Level Completed: False"));
    EXPECT_TRUE(canvas(GameCanvas::GameOver)->activeSelf());
    EXPECT_FALSE(canvas(GameCanvas::Pause)->activeSelf());
    EXPECT_TRUE(GameManager::gameEnded());
}

TEST_F(GameFlow, LostGameRespawnsThePlayerAtTheActivatedCheckpoint) {
    ASSERT_TRUE(loadScene(0));
    frame();
    GameManager::Instance()->respawnAtCheckpointOnPlayerDeath = true;
    engine::SceneObject& spot = world->createObject("Checkpoint");
    spot.transform().setPosition({3.0f, 0.0f, 5.0f});
    auto* checkpoint = spot.addComponent<GameFramework::Checkpoint>();
    engine::SceneObject* player = world->findWithTag("Player");
    auto* life = player->getComponent<ReviveProbe>();
    // With no health left, the return to 100 can only come from the revival.
    life->health = 0.0f;
    GameManager::StartGame();

    // The checkpoint has to be activated before the loss, as the respawn uses the activated one.
    checkpoint->Activate();
    LogCapture log;
    GameManager::EndGame(false);

    // A respawn takes the place of the ending, so not even the "Game Ended" line is written.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(GameManager::gameEnded());
    EXPECT_TRUE(GameManager::IsGameRunning());
    EXPECT_EQ(player->transform().position(), glm::vec3(3.0f, 0.0f, 5.0f));
    EXPECT_EQ(life->health, 100.0f);
    EXPECT_EQ(life->revives, 1);
    EXPECT_FALSE(canvas(GameCanvas::GameOver)->activeSelf());

    // Once the checkpoint is gone, a loss ends the game.
    world->destroy(&spot);
    frame();
    // The respawn flag is still on, so what sends this loss to the game over screen is the missing
    // checkpoint.
    GameManager::EndGame(false);
    EXPECT_TRUE(GameManager::gameEnded());
    EXPECT_TRUE(canvas(GameCanvas::GameOver)->activeSelf());
}

TEST_F(GameFlow, StartGameReachesEveryStarterOnceWithDesignerHooksLast) {
    ASSERT_TRUE(loadScene(0));
    frame();
    auto* events = world->findObjectOfType<GameFramework::GameEvents>();
    ASSERT_NE(events, nullptr);
    events->GameStartEvent.addListener([] { startLog().push_back("designer hook"); });
    // Pausing first sets the time scale to 0, so the value of 1 checked below shows that StartGame
    // restarts the clock.
    GameManager::PauseGame();
    LogCapture log;

    GameManager::StartGame();

    // GameEvents comes first in the scene, yet its hook runs after every code-level GameStart;
    // the starter on the inactive object is not reached.
    EXPECT_EQ(startLog(), (std::vector<std::string>{"zero first", "zero child", "designer hook"}));
    EXPECT_EQ(log.texts(LogLevel::Information), std::vector<std::string>{"Starting Game."});
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_TRUE(GameManager::IsGameRunning());
}

TEST_F(GameFlow, PauseStopsTheClockAndResumeRestartsIt) {
    ASSERT_TRUE(loadScene(0));
    GameManager::StartGame();
    GameManager::PauseGame();
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_TRUE(GameManager::IsGamePaused());
    EXPECT_FALSE(GameManager::IsGameRunning());
    GameManager::ResumeGame();
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_TRUE(GameManager::IsGameRunning());
}

TEST_F(GameFlow, UniqueIdsCountOnAcrossSceneLoads) {
    ASSERT_TRUE(loadScene(0));
    EXPECT_EQ(GameManager::GetUniqueID(), 1);
    EXPECT_EQ(GameManager::GetUniqueID(), 2);
    // The next scene after 0 is 1. The id counter is not reset by the load, so the next id is 3
    // and not 1.
    GameManager::Level()->LoadNext();
    frames(3);
    ASSERT_EQ(activeScene(), 1);
    EXPECT_EQ(GameManager::GetUniqueID(), 3);
}

TEST_F(GameFlow, PersistentRoutineOutlivesTheSceneThatStartedIt) {
    ASSERT_TRUE(loadScene(0));
    bool finished = false;
    // The flag is passed as a parameter because a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object and are lost if that goes first.
    auto wait = [](bool* done) -> engine::Routine {
        co_await engine::wait::seconds(0.1f);
        *done = true;
    };
    GameManager::StartPersistentRoutine(wait(&finished));
    // The load is requested while the routine still has its 0.1 s to wait, so it has to finish
    // after its starting scene is replaced.
    GameManager::Level()->Load(1, false);
    runFor(0.3f);
    EXPECT_EQ(activeScene(), 1);
    EXPECT_TRUE(finished);
}

TEST_F(GameFlow, PersistentRoutineWithoutAManagerIsRefused) {
    bool ran = false;
    auto body = [](bool* r) -> engine::Routine {
        *r = true;
        co_return;
    };
    LogCapture log;
    // No scene has been loaded here, so there is no manager to run the routine. The body stays
    // unrun because creating a routine does not start it.
    const engine::RoutineHandle handle = GameManager::StartPersistentRoutine(body(&ran));
    EXPECT_TRUE(handle.isNull());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Cannot start persistent routine as the GameManager instance is invalid!"));
}

TEST_F(GameFlow, SwitchesAreSharedWithTheGameStateAndSurviveSceneLoads) {
    ASSERT_TRUE(loadScene(0));
    GameManager::SwitchSound(false);
    GameManager::SwitchHaptics(false);
    GameManager::Level()->Load(1, false);
    frames(3);
    // The values are read both through the manager and through GameState after the load, so a
    // switch kept in the old scene or in only one of them would fail.
    EXPECT_FALSE(GameManager::GetSoundStatus());
    EXPECT_FALSE(GameFramework::GameState::SoundOn());
    EXPECT_FALSE(GameFramework::GameState::HapticsOn());
    GameManager::PauseGame();
    EXPECT_TRUE(GameFramework::GameState::IsPaused());
}

}  // namespace
