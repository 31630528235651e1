// The action speed input translation mode driven through the input manager: taps and drags on
// a pad entity change the refill speed factor of the level's idle player's first action.
// The player stands in for the idle controller: a PlayerController that offers its actions by
// position (IIdleActions) and ticks them every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ClickerTestSupport.h"
#include "engine/core/Log.h"
#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/ClickerModule/ActionSpeedInputTranslationMode.h"
#include "GameFramework/ClickerModule/IIdleActions.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/IdleModule/IdleController.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "tests/GameFramework/input/ScrubTestSupport.h"

using engine::LogLevel;
using engine::input::ScriptedInput;
using GameFramework::ClickerModule::Action;
using GameFramework::ClickerModule::ActionSpeedInputTranslationMode;
using GameFramework::EC::InputTranslationComponent;
using inputtest::kFrame;

namespace {

// Checks that touches on a pad change how fast an idle action refills. Each case builds a
// SpeedPad: a level with managers, a player and a pad whose speed mode listens to the tapping or
// dragging mode. GameStart() makes the mode look up its action through the level's player, so
// players and actions must be in place before it. After that a scripted touch sets
// targetEffectAmount, each frame moves it back toward 1, currentEffectAmount follows it with a
// lag, and the result is written to the action's RechargeRate_Modifier. A factor below 1 shortens
// the refill time and one above 1 lengthens it.
class IdlePlayer : public GameFramework::PlayerController, public GameFramework::ClickerModule::IIdleActions {
public:
    // Owned jointly with the fixture, which keeps its own pointer to the same action. Entries must
    // not be null, as onFrame() calls each one unchecked.
    std::vector<std::shared_ptr<Action>> actions;
    std::shared_ptr<Action> GetIdleActionShared(int idx) const override {
        // The sign is tested before the cast to an unsigned type, so -1 and positions past the end
        // both give null.
        return idx >= 0 && static_cast<size_t>(idx) < actions.size() ? actions[static_cast<size_t>(idx)] : nullptr;
    }
    void onFrame() override {
        // The base class runs first, so the controller's own frame work is not lost by overriding
        // it.
        PlayerController::onFrame();
        for (auto& action : actions) action->UpdateAction();
    }
};

/// Tapping (1) and Dragging (2) report nothing while no finger is down, so every record is a touch.
constexpr const char* kQuietModes = R"([{"type": "Tapping", "shouldUpdateOnNoInput": false},
    {"type": "Dragging", "shouldUpdateOnNoInput": false}])";

struct SpeedPad {
    // Builds the three input modes the pad listens to; the position in this set is what
    // connectedInputModeIdx refers to.
    inputtest::TranslationWorld t{kQuietModes};
    engine::LogCapture log;
    engine::SceneObject* level = nullptr;
    GameFramework::LevelManager* levelManager = nullptr;
    InputTranslationComponent* pad = nullptr;
    ActionSpeedInputTranslationMode* mode = nullptr;
    // Has no button, so its meter is driven by the ticking in IdlePlayer alone.
    std::shared_ptr<Action> action = std::make_shared<Action>("Mine");

    /// `fields` appended to the mode's entry; `player` the player's controller type.
    explicit SpeedPad(const std::string& fields, const char* player = "IdlePlayer") {
        // Must come before the build, because the level's JSON may name this type.
        engine::TypeRegistry::instance().component<IdlePlayer>("IdlePlayer", "PlayerController");
        // `fields` lands at the end of the mode's entry and may repeat a key given before it. The
        // tests rely on the later one winning: "actionToAffect": 0 followed by "actionToAffect":
        // -1 reads as -1.
        level = t.w.build(R"({"name": "Level", "children": [
            {"name": "Managers", "active": false, "components": [{"type": "GameManager"}, {"type": "LevelManager"}]},
            {"name": "Player", "components": [{"type": "Entity"}, {"type": ")" + std::string(player) + R"(", "playHapticsOnFundsChange": false}]},
            {"name": "Pad", "components": [{"type": "Entity"}, {"type": "InputTranslationComponent",
              "inputTranslationModeArchetypes": [{"type": "ActionSpeedInputTranslationMode",
                "inputConnection": {"connectedInputModeIdx": 1}, "connectedInputEvents": ["StartInput"],
                "actionToAffect": 0)" + fields + "}]}]}]}");
        // A constructor cannot return a failure, so load errors are added to the test and mode
        // stays null. Each test therefore asserts on mode before using it.
        if (!level) {
            for (const std::string& e : log.texts(LogLevel::Error)) ADD_FAILURE() << e;
            return;
        }
        engine::SceneObject& managers = level->transform().find("Managers")->sceneObject();
        // The managers sit on an inactive object, so the links between game manager, level and
        // player are made by hand.
        GameFramework::GameManager::instance() = managers.getComponent<GameFramework::GameManager>();
        levelManager = managers.getComponent<GameFramework::LevelManager>();
        GameFramework::GameManager::SetLevel(levelManager);
        engine::SceneObject& playerObject = level->transform().find("Player")->sceneObject();
        levelManager->playerController = playerObject.getComponent<GameFramework::PlayerController>();
        // Only an IdlePlayer receives the action here; with other player types the fixture's
        // action stays unattached.
        if (auto* idle = playerObject.getComponent<IdlePlayer>()) idle->actions.push_back(action);
        pad = level->transform().find("Pad")->sceneObject().getComponent<InputTranslationComponent>();
        mode = static_cast<ActionSpeedInputTranslationMode*>(pad->InputTranslationModes().at(0));
        t.w.frame();
    }
    // Clears the process-wide instance while the world still exists, so the next case does not
    // find a manager from a destroyed level.
    ~SpeedPad() { GameFramework::GameManager::instance().reset(); }

    /// Frames until `script` is done, recording the target factor after each.
    std::vector<float> Run(ScriptedInput script, int frames) {
        t.w.input.setScript(std::move(script));
        std::vector<float> targets;
        // Runs a fixed number of frames, so the caller has to choose enough of them to cover its
        // script.
        for (int i = 0; i < frames; ++i) {
            t.w.frame();
            targets.push_back(mode->targetEffectAmount);
        }
        return targets;
    }
};

TEST(ActionSpeedInput, OneTapSetsTheTargetWhichReturnsTowardOneAtTheIncreaseSpeed) {
    struct Case {
        float effectAmount;
        float increaseSpeed;
    };
    // The target after n frames from the tap's frame (which already moves it once) is
    // effectAmount moved toward 1 by n × speed × dt, and stops at 1.
    const Case cases[] = {{0.5f, 1.0f}, {0.2f, 2.0f}, {1.5f, 1.0f}, {3.0f, 4.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effectAmount " << c.effectAmount << ", speed " << c.increaseSpeed);
        SpeedPad f(", \"effectAmount\": " + std::to_string(c.effectAmount) + ", \"effectIncreaseSpeed\": " +
                   std::to_string(c.increaseSpeed));
        ASSERT_NE(f.mode, nullptr);
        f.pad->GameStart();
        ASSERT_EQ(f.mode->ActionRef(), f.action.get());
        const std::vector<float> targets = f.Run(ScriptedInput().tap({300, 300}, 0.0), 90);
        // An effect of exactly 1 takes the downward branch, where the lower bound holds the
        // expected value at 1 in every frame.
        const float sign = c.effectAmount < 1.0f ? 1.0f : -1.0f;
        for (size_t n = 0; n < targets.size(); ++n) {
            // The tap's own frame already counts as a step, hence n + 1. From 0.2 at speed 2 the
            // target needs 0.8 / 2 = 0.4 s to reach 1, and from 3.0 at speed 4 it needs 0.5 s.
            const float moved = c.effectAmount + sign * c.increaseSpeed * kFrame * static_cast<float>(n + 1);
            const float expected = sign > 0 ? std::min(moved, 1.0f) : std::max(moved, 1.0f);
            ASSERT_NEAR(targets[n], expected, 1e-4f) << "frame " << n;
        }
        // The applied factor lags behind the target and ends near it; the action carries it.
        EXPECT_NEAR(f.action->RechargeRate_Modifier, f.mode->currentEffectAmount, 0.0f);
        if (c.effectAmount != 1.0f) EXPECT_NE(f.mode->currentEffectAmount, 1.0f) << "still catching up";
    }
}

TEST(ActionSpeedInput, HoldingADragKeepsTheActionRefillingFasterAndReleasingLetsItReturn) {
    // The repeated keys switch the mode from taps to the dragging mode and from the start of a
    // touch to its updates, so the target is set again on every frame the finger is down.
    SpeedPad f(R"(, "inputConnection": {"connectedInputModeIdx": 2}, "connectedInputEvents": ["UpdateInput"],
                  "effectAmount": 0.5, "effectIncreaseSpeed": 2)");
    ASSERT_NE(f.mode, nullptr);
    f.pad->GameStart();
    // Starts from an empty meter so that the amount reached measures the refill alone.
    f.action->CurrentAmount = 0.0f;
    f.action->VisualAmount = 0.0f;
    // A finger down for 4 s (every frame an update record), looked at just before it lifts.
    f.Run(ScriptedInput().drag({300, 300}, {500, 300}, 0.0, 4.0, 20, 0, 0.0), 235);
    EXPECT_NEAR(f.mode->currentEffectAmount, 0.5f, 0.05f) << "the factor settles near effectAmount while touched";
    // Refill of 10 s at factor 1; at about 0.5 for most of the 4 s the meter is well past 40%.
    EXPECT_GT(f.action->CurrentAmount, 60.0f);
    EXPECT_LT(f.action->CurrentAmount, 80.0f) << "the factor needed time to come down";
    f.t.w.frames(125);  // the lift, then 2 s without a touch
    // The target stops exactly at 1, so it can be compared without a tolerance, while the current
    // factor is still on its way.
    EXPECT_EQ(f.mode->targetEffectAmount, 1.0f);
    EXPECT_GT(f.mode->currentEffectAmount, 0.8f) << "back toward 1 once released";
    EXPECT_EQ(f.action->RechargeRate_Modifier, f.mode->currentEffectAmount);
}

TEST(ActionSpeedInput, AnEffectAboveOneReturnsSteadilyInsteadOfAlternating) {
    SpeedPad f(R"(, "effectAmount": 1.5, "effectIncreaseSpeed": 0.5)");
    ASSERT_NE(f.mode, nullptr);
    f.pad->GameStart();
    const std::vector<float> targets = f.Run(ScriptedInput().tap({300, 300}, 0.0), 120);
    // A step that overshot 1 and was then corrected upward would break one of these two
    // conditions: the target may only fall, and never below 1.
    for (size_t n = 1; n < targets.size(); ++n) {
        EXPECT_LE(targets[n], targets[n - 1]) << "frame " << n;
        EXPECT_GE(targets[n], 1.0f) << "frame " << n;
    }
    EXPECT_GT(f.mode->currentEffectAmount, 1.0f) << "the action refills slower for a while";
}

TEST(ActionSpeedInput, AnInactiveModeTakesRecordsButAppliesNothing) {
    SpeedPad f(R"(, "effectAmount": 0.5)");
    ASSERT_NE(f.mode, nullptr);
    f.pad->GameStart();
    // Done after GameStart(), so the mode already has its action and only its updates are switched
    // off.
    f.pad->DeactivateMode(0);
    f.Run(ScriptedInput().tap({300, 300}, 0.0), 30);
    EXPECT_EQ(f.mode->targetEffectAmount, 0.5f) << "the record set it; no update moved it back";
    // The modifier keeps its initial 1 because writing it is part of the update that no longer
    // runs.
    EXPECT_EQ(f.action->RechargeRate_Modifier, 1.0f);
}

TEST(ActionSpeedInput, WithoutAnIdlePlayerOrItsActionTheFactorsRunButTouchNothing) {
    struct Case {
        const char* what;
        const char* fields;
        const char* player;
        bool dropPlayer;
        std::vector<std::string> errors;
    };
    // The first case also drops the player and still expects no error, which shows that -1 ends
    // the lookup before the player is asked for. The fixture adds one action, so position 1 is
    // just past the end. Of the four, only an absent player is reported.
    const Case cases[] = {
        {"actionToAffect -1 looks nothing up", R"(, "actionToAffect": -1)", "IdlePlayer", true, {}},
        {"a position outside the actions", R"(, "actionToAffect": 1)", "IdlePlayer", false, {}},
        {"a player that is no idle controller", "", "PlayerController", false, {}},
        {"no player", "", "IdlePlayer", true, {"PlayerController is required for ActionSpeedInputTranslationMode to work!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpeedPad f(std::string(c.fields) + R"(, "effectAmount": 0.5)", c.player);
        ASSERT_NE(f.mode, nullptr);
        // Must happen before GameStart(), where the player is looked up.
        if (c.dropPlayer) f.levelManager->playerController.reset();
        f.pad->GameStart();
        EXPECT_EQ(f.log.texts(LogLevel::Error), c.errors);
        EXPECT_EQ(f.mode->ActionRef(), nullptr);
        f.Run(ScriptedInput().tap({300, 300}, 0.0), 10);
        EXPECT_LT(f.mode->currentEffectAmount, 1.0f) << "the factors run";
        // The fixture's action must keep its factor of 1 although the mode's own factors have
        // moved.
        EXPECT_EQ(f.action->RechargeRate_Modifier, 1.0f);
    }
}

TEST(ActionSpeedInput, TheShippedIdleControllerHandsTheModeItsActionByPosition) {
    SpeedPad f(R"(, "effectAmount": 0.5)", "IdleController");
    ASSERT_NE(f.mode, nullptr);
    auto* idle = dynamic_cast<GameFramework::IdleModule::IdleController*>(f.levelManager->playerController.get());
    ASSERT_NE(idle, nullptr);
    // The fixture fills only IdlePlayer, so this controller is given the action here, before
    // GameStart() looks it up.
    idle->actions = GameFramework::ClickerModule::ActionList{f.action};
    f.pad->GameStart();
    EXPECT_EQ(f.mode->ActionRef(), f.action.get());
    EXPECT_EQ(idle->GetIdleActionShared(1), nullptr);
    EXPECT_EQ(idle->GetIdleActionShared(-1), nullptr);
    f.Run(ScriptedInput().tap({300, 300}, 0.0), 10);
    EXPECT_LT(f.action->RechargeRate_Modifier, 1.0f) << "the tap slowed the shipped controller's action";
}

TEST(ActionSpeedInput, AnActionTheControllerDropsReadsAsGone) {
    SpeedPad f(R"(, "effectAmount": 0.5)");
    ASSERT_NE(f.mode, nullptr);
    f.pad->GameStart();
    // A weak pointer observes the action without keeping it alive.
    std::weak_ptr<Action> watched = f.action;
    f.action.reset();
    // The fixture and the player were the two owners the test set up. Once both let go the action
    // must be gone, which proves that the mode does not own it.
    f.level->transform().find("Player")->sceneObject().getComponent<IdlePlayer>()->actions.clear();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(f.mode->ActionRef(), nullptr);
    // No check follows: the tap still reaches the mode, and the test passes if these frames run
    // through with no action to write to.
    f.Run(ScriptedInput().tap({300, 300}, 0.0), 10);  // must not write to the freed action
}

}  // namespace
