// The shipped game from its first scene, which hands over to the arena of the saved level: tap
// to start through the scripted input, the UI system and the menu, a win, the next-level button,
// and the next level's arena with the counted level saved.

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "ShellTestSupport.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::GameManager;
using GameFramework::LevelManager;
using GameFramework::UI::GameCanvas;
using namespace shelltest;

namespace {

class ShippedContent : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::setContentRoot(HAT_CONTENT_DIR);
        engine::Template::clearCache();
        ASSERT_TRUE(world->scenes().loadBuildList());
    }
    engine::input::InputSystem& input() { return world->getOrAddSystem<engine::input::InputSystem>(); }
    /// Schedules a tap at the centre of the named, laid-out UI object, in the next frame.
    void tapOn(const char* objectName) {
        engine::SceneObject* target = world->findByName(objectName);
        ASSERT_NE(target, nullptr) << objectName;
        engine::ui::UiSystem::of(*world).layout();
        const glm::vec2 at = target->getComponent<engine::ui::UiRect>()->screenRect().center();
        input().script().tap(at, input().script().time(), 0, 0.05);
    }
    bool shown(GameCanvas key) {
        LevelManager* level = GameManager::Level();
        engine::SceneObject* c = level ? level->UI()->CanvasObject(key) : nullptr;
        return c && c->activeInHierarchy();
    }
};

TEST_F(ShippedContent, TheFirstSceneHandsOverToTheSavedArenaAndAWinsNextButtonLeadsToTheNextLevelsArena) {
    LogCapture log;
    ASSERT_TRUE(loadScene(0));
    frames(4);
    // Nothing saved yet: the saved arena is build index 1, the one level 0 plays in.
    EXPECT_EQ(activeScene(), 1);
    EXPECT_EQ(world->scenes().sceneName(activeScene()), "arena_1");
    ASSERT_TRUE(GameManager::IsGameInitialized());
    ASSERT_TRUE(shown(GameCanvas::Menu));
    EXPECT_TRUE(shown(GameCanvas::LevelNumber));

    tapOn("TapToStart");
    runFor(0.5f);
    EXPECT_EQ(log.count(LogLevel::Information, "Starting Game."), 1);
    EXPECT_FALSE(shown(GameCanvas::Menu));
    EXPECT_TRUE(shown(GameCanvas::HUD));
    EXPECT_TRUE(GameManager::IsGameRunning());

    GameManager::EndGame(true);
    frame();
    ASSERT_TRUE(shown(GameCanvas::LevelComplete));
    EXPECT_FALSE(shown(GameCanvas::HUD));

    runFor(1.5f);  // the unlock picture fills before its button takes a press
    tapOn("UnlockButton");
    frames(12);

    // The button loads the next build index, whose session hands level 1 on to its arena, 3.
    EXPECT_EQ(activeScene(), 3);
    EXPECT_EQ(world->scenes().sceneName(activeScene()), "arena_3");
    EXPECT_EQ(LevelManager::levelsPlayed(), 1);
    EXPECT_EQ(savedInt("levelsPlayed"), 1);
    EXPECT_EQ(savedInt("buildIdx"), 3);
    EXPECT_TRUE(GameManager::IsGameInitialized());
    EXPECT_TRUE(shown(GameCanvas::Menu)) << "the arena starts over at its menu";
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.texts(LogLevel::Error));
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.texts(LogLevel::Warning));
}

TEST_F(ShippedContent, EveryBuildSceneLoadsWithoutErrors) {
    for (int i = 0; i < world->scenes().sceneCount(); ++i) {
        LogCapture log;
        ASSERT_TRUE(loadScene(i)) << world->scenes().sceneName(i);
        frames(2);
        EXPECT_TRUE(log.texts(LogLevel::Error).empty())
            << world->scenes().sceneName(i) << ": " << ::testing::PrintToString(log.texts(LogLevel::Error));
    }
}

}  // namespace
