/*
 * Tests the UI manager and its screens: the menu at level start, the first tap, the tutorial hint,
 * the end screens, pausing, and the sound and haptics switches. The fixture loads scene 0, takes
 * the UI manager and menu from its level manager, and gives the menu an animator whose parameters
 * the tests read back. Most effects come after a delay, so the tests call a button handler
 * directly, run frames for a chosen time, and check which screens are active on either side of the
 * deadline.
 */
#include <memory>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/DebugCanvas.h"
#include "GameFramework/UI/EndScreens.h"
#include "GameFramework/UI/MenuCanvas.h"
#include "GameFramework/UI/UIManager.h"
#include "ShellTestSupport.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiText.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::GameManager;
using GameFramework::LevelManager;
using GameFramework::UI::GameCanvas;
using GameFramework::UI::MenuCanvas;
using GameFramework::UI::UIManager;
using namespace shelltest;

namespace {

/// A controller with the menu's parameters and one idle state, so the parameters can be read.
std::shared_ptr<const engine::anim::AnimatorController> menuController() {
    using engine::anim::ParameterType;
    auto c = std::make_shared<engine::anim::AnimatorController>();
    c->name = "Menu UI";
    for (const char* trigger : {"Start Game", "Settings Pressed", "Show Tutorial"})
        c->parameters.push_back({trigger, ParameterType::Trigger});
    for (const char* flag : {"Tutorial Section", "Turn Off Tutorial"}) c->parameters.push_back({flag, ParameterType::Bool});
    // The single state has no transitions, so nothing uses up a trigger once it is set, and
    // isTriggerSet can still see it frames later.
    engine::anim::AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back({});
    layer.states.back().name = "Idle";
    c->layers.push_back(layer);
    return c;
}

class UIFlow : public ShellTest {
protected:
    // The order matters: the UI manager and menu exist once scene 0 is loaded, and the animator
    // must be in place before the first frame and the first button press. The menu and the tests
    // share this one animator, so what the menu sets is what the tests read.
    void SetUp() override {
        ShellTest::SetUp();
        world->getOrAddSystem<engine::anim::AnimationSystem>(engine::anim::AnimationSystem::Content::None);
        ASSERT_TRUE(loadScene(0));
        ui = GameManager::Level()->UI();
        menu = ui->CanvasObject(GameCanvas::Menu)->getComponent<MenuCanvas>();
        animator = ui->sceneObject().addComponent<engine::anim::Animator>();
        animator->setController(menuController());
        menu->uIAnimator = animator;
        frame();  // the UI's first frame: every screen off, then the menu
    }
    // Reads the screen object's own active flag, not whether its parents are active too.
    bool shown(GameCanvas key) { return ui->CanvasObject(key)->activeSelf(); }

    UIManager* ui = nullptr;
    MenuCanvas* menu = nullptr;
    engine::anim::Animator* animator = nullptr;
};

TEST_F(UIFlow, LevelStartShowsTheMenuAlone) {
    EXPECT_TRUE(shown(GameCanvas::Menu));
    for (GameCanvas key : {GameCanvas::HUD, GameCanvas::Debug, GameCanvas::LevelComplete, GameCanvas::GameOver,
                           GameCanvas::Pause, GameCanvas::Treasure, GameCanvas::LevelNumber})
        EXPECT_FALSE(shown(key)) << GameFramework::UI::GameCanvasName(key);
}

TEST_F(UIFlow, FirstTapStartsTheGameAndASecondDoesNothing) {
    LogCapture log;
    menu->OnTapToStartPressed();
    // A second tap in the same frame, while the menu is still showing; the tap at the end of the
    // test covers the time after it has gone.
    menu->OnTapToStartPressed();
    EXPECT_EQ(log.count(LogLevel::Information, "Starting Game."), 1);
    EXPECT_TRUE(animator->isTriggerSet("Start Game"));
    EXPECT_TRUE(shown(GameCanvas::Menu)) << "the menu waits 0.2 s";

    // Just past the 0.2 s wait of the menu, so the switch of screens has happened.
    runFor(0.25f);
    EXPECT_FALSE(shown(GameCanvas::Menu));
    EXPECT_TRUE(shown(GameCanvas::HUD));
    EXPECT_TRUE(shown(GameCanvas::Debug));
    EXPECT_TRUE(animator->getBool("Tutorial Section"));
    menu->OnTapToStartPressed();
    EXPECT_EQ(log.count(LogLevel::Information, "Starting Game."), 1);
}

TEST_F(UIFlow, TapWhileASceneLoadsDoesNothing) {
    // Set by hand in place of a real load, which would replace the scene and the menu under test.
    GameManager::Level()->isLoadingAScene = true;
    frame();
    LogCapture log;
    menu->OnTapToStartPressed();
    // Longer than the menu's 0.2 s wait, so a start that was merely delayed would show here.
    runFor(0.3f);
    EXPECT_EQ(log.count(LogLevel::Information, "Starting Game."), 0);
    EXPECT_TRUE(shown(GameCanvas::Menu));
    // The refused tap is not remembered as the first one.
    EXPECT_FALSE(menu->hasTappedOnce);
}

TEST_F(UIFlow, TutorialShowsAtLevelThreeAndGoesAtTheFirstHeldTouch) {
    // Three is the last count at which the hint appears; the next test takes 4 and sees none.
    LevelManager::levelsPlayed() = 3;
    menu->startTutorialAtStart = true;
    menu->tutorialTrigger = "Show Tutorial";
    // Starts from true so that the false below proves that the menu cleared the flag when it
    // showed the hint.
    animator->setBool("Turn Off Tutorial", true);
    menu->OnTapToStartPressed();
    runFor(0.25f);
    EXPECT_TRUE(animator->isTriggerSet("Show Tutorial"));
    EXPECT_FALSE(animator->getBool("Turn Off Tutorial"));

    // The hint comes about 0.2 s after the tap and touches count 0.5 s later, at about 0.7 s. The
    // checks at 0.25 s and 0.75 s lie on either side of that.
    EXPECT_FALSE(ui->checkForInput);
    runFor(0.5f);
    EXPECT_TRUE(ui->checkForInput) << "armed 0.5 s after the hint";
    auto& input = world->getOrAddSystem<engine::input::InputSystem>();
    // Holds a touch at the centre of the screen for 0.2 s, so it is still down during the two
    // frames that follow.
    input.script().hold({270.0f, 480.0f}, input.script().time(), 0.2);
    frames(2);
    EXPECT_FALSE(ui->checkForInput);
    EXPECT_TRUE(animator->getBool("Turn Off Tutorial"));
}

TEST_F(UIFlow, TutorialIsNotShownPastLevelThree) {
    LevelManager::levelsPlayed() = 4;
    menu->startTutorialAtStart = true;
    menu->tutorialTrigger = "Show Tutorial";
    menu->OnTapToStartPressed();
    // Goes beyond the five seconds after which a hint turns itself off, about 5.2 s after the tap.
    // The flag still being false shows that no such timer was started.
    runFor(6.0f);
    EXPECT_FALSE(animator->isTriggerSet("Show Tutorial"));
    EXPECT_FALSE(animator->getBool("Turn Off Tutorial"));
    EXPECT_FALSE(ui->checkForInput);
    // The tutorial section is switched on by the start of the game, with or without the hint.
    EXPECT_TRUE(animator->getBool("Tutorial Section"));
}

TEST_F(UIFlow, TutorialTurnsItselfOffAfterFiveSeconds) {
    menu->startTutorialAtStart = true;
    menu->tutorialTrigger = "Show Tutorial";
    menu->OnTapToStartPressed();
    runFor(0.25f);
    ASSERT_FALSE(animator->getBool("Turn Off Tutorial"));
    // The hint appears about 0.2 s after the tap and ends five seconds later, at about 5.2 s. This
    // step reaches 5.15 s, just before the end, and the next one 5.35 s, just after it.
    runFor(4.9f);
    EXPECT_FALSE(animator->getBool("Turn Off Tutorial"));
    runFor(0.2f);
    EXPECT_TRUE(animator->getBool("Turn Off Tutorial"));
}

TEST_F(UIFlow, TreasureScreenComesFirstOnceThenLevelComplete) {
    ui->needTreasureCanvasAtEndOfLevel = true;
    ui->LevelCompleted();
    EXPECT_TRUE(shown(GameCanvas::Treasure));
    EXPECT_FALSE(shown(GameCanvas::LevelComplete));
    // The test closes the treasure screen itself; the second LevelCompleted must then go on to the
    // final screen instead of opening the treasure again.
    ui->DeactivateCanvas(GameCanvas::Treasure);
    ui->LevelCompleted();
    EXPECT_FALSE(shown(GameCanvas::Treasure));
    EXPECT_TRUE(shown(GameCanvas::LevelComplete));
}

TEST_F(UIFlow, ThreeKeysRevealLoadNextAndAFourthPickMovesOn) {
    engine::SceneObject* treasureScreen = ui->CanvasObject(GameCanvas::Treasure);
    auto* treasure = treasureScreen->getComponent<GameFramework::UI::TreasureCanvas>();
    engine::SceneObject& loadNext = world->createObject("LoadNext", &treasureScreen->transform());
    // Hidden beforehand, so that its active flag turning true can only come from the picks below.
    loadNext.setActive(false);
    treasure->loadNextButton = &loadNext;
    ui->ActivateCanvas(GameCanvas::Treasure);

    // The expected state of the button after the first, second and third pick. The treasure screen
    // stays open through all three.
    const bool revealedAfter[] = {false, false, true};
    for (bool revealed : revealedAfter) {
        treasure->OnTreasureSelected();
        EXPECT_EQ(loadNext.activeSelf(), revealed);
        EXPECT_TRUE(shown(GameCanvas::Treasure));
    }
    treasure->OnTreasureSelected();
    EXPECT_FALSE(shown(GameCanvas::Treasure));
    EXPECT_TRUE(shown(GameCanvas::LevelComplete));
}

TEST_F(UIFlow, WhileRecordingOnlyMarkedScreensShow) {
    ui->allUICanvases.clear();
    // The last value marks a screen as allowed while footage is recorded: HUD has it, Pause does
    // not.
    ui->allUICanvases.push_back({GameCanvas::HUD, ui->CanvasObject(GameCanvas::HUD), true});
    ui->allUICanvases.push_back({GameCanvas::Pause, ui->CanvasObject(GameCanvas::Pause), false});
    // The list was replaced after the manager had been set up, so Init runs again to take up the
    // new entries and their marks.
    ui->Init();
    ui->isRecordingFootage = true;
    ui->ActivateCanvas(GameCanvas::HUD);
    ui->ActivateCanvas(GameCanvas::Pause);
    EXPECT_TRUE(shown(GameCanvas::HUD));
    EXPECT_FALSE(shown(GameCanvas::Pause));

    LogCapture log;
    // Shop is not in the replaced list, so the request is logged as an error.
    ui->ActivateCanvas(GameCanvas::Shop);
    EXPECT_TRUE(log.contains(LogLevel::Error, "The canvas Shop is not registered in UIManager UI!"));
}

TEST_F(UIFlow, SwitchesInvertTheMenusOwnValueAndCopyIt) {
    GameManager::SwitchSound(false);  // the menu starts from "on" whatever the game says
    // The game is off and the menu's own value is on. Inverting the menu's value gives off for
    // both; inverting the game's value would have given on.
    menu->OnSoundButtonPressed();
    EXPECT_FALSE(menu->soundOn);
    EXPECT_FALSE(GameManager::GetSoundStatus());
    menu->OnSoundButtonPressed();
    EXPECT_TRUE(GameManager::GetSoundStatus());
    menu->OnHapticsButtonPressed();
    EXPECT_FALSE(GameManager::GetHapticsStatus());
    menu->OnSettingsButtonPressed();
    EXPECT_TRUE(animator->isTriggerSet("Settings Pressed"));
}

TEST_F(UIFlow, SwitchesAreThePlayersAndOutlastTheScene) {
    menu->OnSoundButtonPressed();
    menu->OnHapticsButtonPressed();
    ASSERT_FALSE(GameManager::GetSoundStatus());

    // A later start of the game: the switches are on again in memory, and the save turns them off.
    GameManager::SwitchSound(true);
    GameManager::SwitchHaptics(true);
    ASSERT_TRUE(loadScene(0));
    frame();
    // The load built a new menu, so it is looked up again instead of using the fixture's pointer,
    // which belongs to the earlier scene.
    MenuCanvas* again = GameManager::Level()->UI()->CanvasObject(GameCanvas::Menu)->getComponent<MenuCanvas>();
    EXPECT_FALSE(again->soundOn);
    EXPECT_FALSE(again->hapticsOn);
    EXPECT_FALSE(GameManager::GetSoundStatus());
    EXPECT_FALSE(GameManager::GetHapticsStatus());
    // The icon is an optional reference, so it is checked only where the scene provides one.
    if (engine::SceneObject* off = again->soundOffIcon.get()) {
        EXPECT_TRUE(off->activeSelf());
    }

    // Only the sound is switched back. After another load the sound is on and the haptics still
    // off, so the two settings are saved independently.
    again->OnSoundButtonPressed();
    ASSERT_TRUE(loadScene(0));
    frame();
    EXPECT_TRUE(GameManager::GetSoundStatus()) << "turned back on, and saved so";
    EXPECT_FALSE(GameManager::GetHapticsStatus());
}

TEST_F(UIFlow, LevelNumberShowsTheNextLevel) {
    // Set before the screen is activated. The text counts from one: with 4 levels played, the
    // player is on level 4 + 1 = 5.
    LevelManager::levelsPlayed() = 4;
    ui->ActivateCanvas(GameCanvas::LevelNumber);
    auto* text = ui->CanvasObject(GameCanvas::LevelNumber)->getComponentInChildren<engine::ui::UiText>();
    EXPECT_EQ(text->text, "Level 5");
}

TEST_F(UIFlow, PauseAndUnpauseButtons) {
    // The debug screen, which carries the pause button, appears once the game has started, so the
    // test starts it and waits out the menu's delay.
    menu->OnTapToStartPressed();
    runFor(0.25f);
    ui->CanvasObject(GameCanvas::Debug)->getComponent<GameFramework::UI::DebugCanvas>()->OnPauseButtonPressed();
    EXPECT_TRUE(shown(GameCanvas::Pause));
    EXPECT_TRUE(GameManager::IsGamePaused());
    // The unpause button sits on the pause screen that the first button opened. Both buttons have
    // to change the screen and the game's paused state together.
    ui->CanvasObject(GameCanvas::Pause)->getComponent<GameFramework::UI::PauseCanvas>()->OnUnpauseButtonPressed();
    EXPECT_FALSE(shown(GameCanvas::Pause));
    EXPECT_FALSE(GameManager::IsGamePaused());
}

}  // namespace
