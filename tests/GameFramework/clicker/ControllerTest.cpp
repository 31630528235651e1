// The clicker, idle and save-test controllers: actions built from descriptions and ticked while
// the game runs, upgrades by index, milestones with their checkpoint rollback, and funds kept in
// the save file.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ClickerTestSupport.h"
#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/ClickerModule/ActionButton.h"
#include "GameFramework/ClickerModule/ClickerController.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/IdleModule/IdleController.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/IdleModule/SaveTestController.h"
#include "GameFramework/SaveData.h"
#include "GameFramework/SaveFileStore.h"
#include "GameFramework/SaveManager.h"
#include "engine/core/SceneObject.h"

using engine::LogLevel;
using GameFramework::SaveManager;
using GameFramework::ClickerModule::Action;
using GameFramework::ClickerModule::ActionButton;
using GameFramework::ClickerModule::ClickerController;
using GameFramework::IdleModule::IdleController;
using GameFramework::IdleModule::SaveTestController;

namespace {

constexpr float kFrame = 0.125f;  // whole frames per refill below, exact in binary

// Adds players and save file checks to the level fixture. Both player helpers return null when the
// template fails, after recording a failure that shows the first log line.
struct Controllers : clicker_test::ClickerLevel {
    template <class T>
    T* player(const std::string& type, const std::string& fields = "") {
        // The player is the template's root here, so make() can find its controller and hand it to
        // the level. The extra fields go into the controller's own component.
        engine::SceneObject* object = make(R"({"name": "Player", "tag": "Player", "components": [{"type": "Entity"}, {"type": ")" +
                                               type + R"(", "playHapticsOnFundsChange": false)" +
                                               (fields.empty() ? "" : ", " + fields) + "}]}",
                                           true);
        EXPECT_NE(object, nullptr) << (log.lines().empty() ? "" : log.lines().front().text);
        return object ? object->getComponent<T>() : nullptr;
    }
    /// A save-test controller on "Player" with three linear actions (50 per level, 2 s) shown on
    /// buttons "A", "B", "C" under "HUD", all in one "Level" object.
    SaveTestController* saveTestPlayer() {
        // With these equations the maximum is 50 times the level, while the refill time stays 2 s
        // at any level because its slope is 0. An unupgraded action therefore gains 25 per second.
        std::string list;
        for (const char* name : {"A", "B", "C"}) {
            if (!list.empty()) list += ", ";
            list += std::string(R"({"type": "LinearActionDescription", "name": ")") + name + R"(", "actionButton": "/Level/HUD/)" +
                    name + R"(", "maxAmountEquation": {"m": 50, "c": 0}, "rechargeRateEquation": {"m": 0, "c": 2}})";
        }
        // Buttons and player share one template because the descriptions refer to the buttons by
        // their path from "Level".
        engine::SceneObject* root = make(R"({"name": "Level", "children": [{"name": "HUD", "children": [)" +
                                         buttonJson(R"("eqIdx": 0)", "A") + ", " + buttonJson(R"("eqIdx": 0)", "B") + ", " +
                                         buttonJson(R"("eqIdx": 0)", "C") +
                                         R"(]}, {"name": "Player", "tag": "Player", "components": [{"type": "Entity"},
            {"type": "SaveTestController", "playHapticsOnFundsChange": false, "idleActionDescArchetypes": [)" +
                                         list + "]}]}]}");
        EXPECT_NE(root, nullptr) << (log.lines().empty() ? "" : log.lines().front().text);
        if (!root) return nullptr;
        auto* controller = world->findByName("Player")->getComponent<SaveTestController>();
        // The root is "Level", not the player, so make() was not told to look for a controller and
        // the level learns of it here.
        level->playerController = controller;
        return controller;
    }
    // Reads the file from disk instead of asking the save manager, so a value counts only once it
    // was really written. The result -1 covers a missing file, a failed load, an absent key and a
    // value that is not a 32-bit integer.
    int savedFunds(const char* key) {
        const SaveLoadResult loaded = loadSaveFile(dataDir / "save.dat");
        if (!loaded.fileExisted || !loaded.ok) return -1;
        const SaveValue* v = loaded.data.getEntry(key);
        return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
    }
};

TEST_F(Controllers, AClickerControllerBuildsActionsFromItsButtonsAndTicksThem) {
    // One template: the controller's list names the button inside it.
    engine::SceneObject* root = make(R"({"name": "Level", "children": [)" +
        buttonJson(R"("eqIdx": 0, "actionDescArchetype": {"type": "LinearActionDescription", "name": "Sew",
            "maxAmountEquation": {"m": 40, "c": 0}, "rechargeRateEquation": {"m": 0, "c": 1}})") +
        R"(, {"name": "Player", "tag": "Player", "components": [{"type": "ClickerController",
            "playHapticsOnFundsChange": false, "actionButtons": ["/Level/Button"]}]}]})");
    ASSERT_NE(root, nullptr) << (log.lines().empty() ? "" : log.lines().front().text);
    auto* controller = world->findByName("Player")->getComponent<ClickerController>();
    level->playerController = controller;
    ASSERT_TRUE(controller->Actions());
    ASSERT_EQ(controller->Actions()->size(), 1u);
    Action* sew = controller->GetIdleAction(0);
    EXPECT_EQ(sew->Name, "Sew");
    EXPECT_EQ(sew->ActionButton(), world->findByName("Button")->getComponent<ActionButton>());
    EXPECT_EQ(ClickerController::GetIdleActionMaxAmountInt(sew), 40);
    EXPECT_EQ(ClickerController::GetIdleActionRechargeRateInt(sew), 1);

    sew->CurrentAmount = 0;
    // Four frames of 0.125 s are half a second, so the meter goes from 0 to 20. The same four
    // frames while paused must add nothing.
    run(4, kFrame);  // 40 per second
    EXPECT_FLOAT_EQ(sew->CurrentAmount, 20);
    GameFramework::GameManager::PauseGame();
    run(4, kFrame);
    EXPECT_FLOAT_EQ(sew->CurrentAmount, 20);
    GameFramework::GameManager::ResumeGame();

    // The description belongs to the button: once the button is gone the action calls nothing.
    world->destroy(world->findByName("Button"));
    run(2, kFrame);
    // An invalid action answers 0 for its maximum instead of calling the equation of a description
    // that went with the button.
    EXPECT_FALSE(sew->IsValid());
    EXPECT_EQ(sew->MaxAmount(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Controllers, UpgradesAndLookupsGoByIndexAndRefuseUnknownOnes) {
    auto* controller = saveTestPlayer();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->Actions()->size(), 3u);
    EXPECT_EQ(controller->GetIdleAction(7), nullptr);
    EXPECT_EQ(controller->GetIdleAction(-1), nullptr);
    EXPECT_EQ(ClickerController::GetIdleActionMaxAmount(nullptr), 0);
    EXPECT_EQ(ClickerController::GetIdleActionRechargeRateInt(nullptr), 0);

    controller->IncrementActionMaxAmtLevel(1);
    controller->IncrementActionRechargeLevel(2);
    // Level 1 becomes 2, and 50 per level makes the maximum 100. The two upgrades hit different
    // actions, and action 0 is checked to show that its neighbours' upgrades leave it alone.
    EXPECT_EQ(controller->GetIdleAction(1)->MaxAmount_Level, 2);
    EXPECT_EQ(ClickerController::GetIdleActionMaxAmountInt(controller->GetIdleAction(1)), 100);
    EXPECT_EQ(controller->GetIdleAction(2)->RechargeRate_Level, 2);
    EXPECT_EQ(controller->GetIdleAction(0)->MaxAmount_Level, 1);

    // Index 3 is the first one past the end of the three actions, the closest wrong value.
    controller->IncrementActionMaxAmtLevel(3);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Cannot increment the max amount level as there is no action at index 3 on Player! In ClickerController."}));
    controller->AddActionAmountToFunds(1);
    // Funds start at 100 and action 1 adds its upgraded maximum of 100.
    EXPECT_EQ(controller->Funds(), 200);
}

TEST_F(Controllers, AControllerWithoutActionsReportsOnCreationAndEveryFrame) {
    player<ClickerController>("ClickerController");
    run(3);
    const std::vector<std::string> errors = log.texts(LogLevel::Error);
    // One error from creation plus one for each of the three frames.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Cannot init actions as 'actions' was null in InitActions! In ClickerController.");
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(errors[i], "Cannot update actions as 'actions' was null in Update! In ClickerController.");
}

// The second completion must neither cancel nor restart the wait of the first. With the first at 0
// s and the second at 0.5 s, the next milestone starts at 1 s and again at 1.5 s.
TEST_F(Controllers, TwoMilestonesWithinASecondBothMoveOnOneRealSecondLater) {
    auto* controller = player<IdleController>("IdleController", R"("actionButtons": [])");
    // An empty list, unlike a null one, can be ticked without logging an error.
    controller->actions = GameFramework::ClickerModule::ActionList{};
    int shown = 0, next = 0;
    controller->showMilestoneUI.addListener([&] { ++shown; });
    controller->startNextMilestone.addListener([&] { ++next; });
    run(1);
    controller->CompleteMilestone();
    run(2, 0.25f);
    controller->CompleteMilestone();
    EXPECT_EQ(controller->MilestoneIdx(), 2);
    EXPECT_EQ(shown, 2);
    // Both waits end during the pause, so a wait on scaled time would never finish here and the
    // counts below would stay at 0.
    GameFramework::GameManager::PauseGame();  // real time runs on
    run(2, 0.25f);
    EXPECT_EQ(next, 1);
    run(2, 0.25f);
    EXPECT_EQ(next, 2);
    GameFramework::GameManager::ResumeGame();
}

TEST_F(Controllers, AFailedMilestoneRollsBackFundsAndListButKeepsUpgrades) {
    auto* controller = saveTestPlayer();
    ASSERT_NE(controller, nullptr);
    controller->serializeFunds = true;  // the rollback must reach "playerFunds" too
    run(1);
    controller->GameStart();  // checkpoint at 100 funds, three actions
    controller->DeductFunds(60);
    controller->IncrementActionMaxAmtLevel(0);
    // Drops the third action from the live list. The rollback has to bring it back from the
    // checkpoint's own list.
    controller->actions->pop_back();
    controller->GetIdleAction(1)->CurrentAmount = 0;
    int restarted = 0;
    controller->restartCurrentMilestone.addListener([&] { ++restarted; });
    controller->FailMilestone();
    EXPECT_FLOAT_EQ(controller->GetIdleAction(1)->CurrentAmount, 50);  // refilled at once
    // Failing refills the meters immediately but leaves the funds at 100 − 60 = 40 until the
    // delayed restart.
    EXPECT_EQ(controller->Funds(), 40);
    // Nine frames are 1.125 s, just past the delay after which the restart is announced and the
    // checkpoint restored.
    run(9, kFrame);
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(controller->Funds(), 100);
    EXPECT_EQ(controller->Actions()->size(), 3u);
    // The checkpoint's list points to the same action objects, so a level raised after the
    // checkpoint survives the rollback.
    EXPECT_EQ(controller->GetIdleAction(0)->MaxAmount_Level, 2);  // references, not copies
    // The funds are stored under two keys, and both must hold the restored value, or a later load
    // could bring back the 40.
    EXPECT_EQ(savedFunds("playerFunds"), 100);
    EXPECT_EQ(savedFunds("funds"), 100);
}

TEST_F(Controllers, TheSaveTestControllerKeepsEveryFundsChangeAcrossARestart) {
    auto* controller = saveTestPlayer();
    ASSERT_NE(controller, nullptr);
    run(1);
    EXPECT_EQ(savedFunds("funds"), -1);  // nothing written before the game starts
    controller->GameStart();
    EXPECT_EQ(savedFunds("funds"), 100);  // a fresh save stores the current funds
    controller->AddFunds(25);
    EXPECT_EQ(savedFunds("funds"), 125);
    controller->DeductFunds(5);
    EXPECT_EQ(savedFunds("funds"), 120);

    // Destroys the first controller and its world but keeps the data directory, so whatever the
    // second controller knows must come from the file.
    newWorld();  // a new start on the same save file
    controller = saveTestPlayer();
    ASSERT_NE(controller, nullptr);
    run(1);
    controller->AddFunds(1000);  // before the game starts: the saved funds win
    // The early 1000 must not reach the file, or it would overwrite the 120 that the game start is
    // about to load.
    EXPECT_EQ(savedFunds("funds"), 120);
    controller->GameStart();
    EXPECT_EQ(controller->Funds(), 120);
    // The displayed funds jump to the loaded value too, instead of counting towards it over the
    // next frames.
    EXPECT_EQ(controller->VisualFunds(), 120);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

// Restoring a checkpoint replaces the controller's action list, here from inside the update of one
// of its elements. The walk must go on over the actions it began with.
TEST_F(Controllers, ARollbackFromAPerformHookDoesNotStopTheFramesOtherActions) {
    auto* controller = saveTestPlayer();
    ASSERT_NE(controller, nullptr);
    run(1);
    controller->GameStart();  // checkpoint: the three actions
    Action* first = controller->GetIdleAction(0);
    Action* last = controller->GetIdleAction(2);
    first->PerformAction = [controller](Action* a) {
        a->CurrentAmount = 0;
        controller->RestoreCheckpoint();  // replaces the list being walked
        return true;
    };
    // The first action's meter is still full, so it performs in the very next frame, before the
    // last action has had its turn.
    first->SetAutomaticallyPerformAction(true);
    last->CurrentAmount = 0;
    run(1, kFrame);
    EXPECT_EQ(first->CurrentAmount, 0);
    // 25 per second over 0.125 s gives 3.125. A walk cut short would leave 0, and one begun again
    // would give more than a single step.
    EXPECT_FLOAT_EQ(last->CurrentAmount, 50.0f / 2.0f * kFrame);  // still ticked in that frame
    EXPECT_EQ(controller->Actions()->size(), 3u);
}

TEST_F(Controllers, TheSaveTestControllerRunsTheFundsCounter) {
    auto* controller = saveTestPlayer();
    ASSERT_NE(controller, nullptr);
    run(1);
    controller->GameStart();
    controller->AddFunds(500);
    run(4, kFrame);  // 500 per second
    // Half a second at 500 per second adds 250 to the initial 100, while the real funds are
    // already 600.
    EXPECT_FLOAT_EQ(controller->VisualFunds(), 350);
}

// Completion is announced through an event shared by all actions, so an action unrelated to the
// controller still reaches its handler, both before and after the controller is destroyed.
TEST_F(Controllers, AnActionsCompletionReturnsTheIdleAnimationOnlyWhileTheControllerLives) {
    auto* controller = player<IdleController>("IdleController");
    controller->actions = GameFramework::ClickerModule::ActionList{};
    engine::Ref<IdleController> ref(controller);
    Action action("Tap");
    action.Perform();  // no animation component: nothing to do, nothing logged
    world->destroy(&controller->sceneObject());
    run(1);
    EXPECT_EQ(ref.get(), nullptr);
    // The first perform emptied the meter, and an action that is not full performs nothing.
    // Without the refill the handler would not be called a second time.
    action.Reset();
    action.Perform();  // the handler outlives its controller harmlessly
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());  // the list was absent until set: creation reported it
    EXPECT_EQ(errors.front(), "Cannot init actions as 'actions' was null in InitActions! In ClickerController.");
}

}  // namespace
