// The clicker action's meter: default functions, refill at the computed rate over scaled time,
// upgrades of either level, automatic and button-driven performing, the button's display and
// interactability, invalidation, and the inputs that would otherwise break the meter.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ClickerTestSupport.h"
#include "GameFramework/ClickerModule/Action.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using engine::LogCapture;
using engine::LogLevel;
using GameFramework::ClickerModule::Action;
using clicker_test::ActionTicker;
using clicker_test::RecordingButton;

namespace {

// 1/8 s: every refill time of these tests is a whole number of such frames, and every meter step
// below is exact in binary floating point, so "full after N frames" holds without tolerance.
constexpr float kFrame = 0.125f;

struct Actions : ::testing::Test {
    engine::World world;
    LogCapture log;
    std::vector<bool> completions;
    engine::SubscriptionId completionListener = 0;

    void SetUp() override {
        clicker_test::RegisterTestTypes();
        completionListener = Action::onAnyActionComplete().addListener([this](bool ok) { completions.push_back(ok); });
    }
    void TearDown() override { Action::onAnyActionComplete().removeListener(completionListener); }

    ActionTicker& ticker(std::shared_ptr<Action> action) {
        auto& t = *world.createObject("Controller").addComponent<ActionTicker>();
        t.actions.push_back(std::move(action));
        return t;
    }
    RecordingButton& button(const char* name = "Button") { return *world.createObject(name).addComponent<RecordingButton>(); }
    /// Frames of `frameSeconds` (real time) until the meter first reads full; -1 after `limit`.
    int framesUntilFull(Action& action, float frameSeconds, int limit = 10000) {
        for (int frame = 1; frame <= limit; ++frame) {
            world.tick(frameSeconds);
            if (action.CanPerform()) return frame;
        }
        return -1;
    }
};

TEST_F(Actions, DefaultFunctionsGiveAHundredPerLevelAndTenSecondsOverTheLevel) {
    Action action("Collect");
    EXPECT_FLOAT_EQ(action.MaxAmount(), 100);
    EXPECT_FLOAT_EQ(action.RechargeRate(), 10);
    EXPECT_FLOAT_EQ(action.CurrentAmount, 100);  // starts full
    EXPECT_FLOAT_EQ(action.VisualAmount, 100);
    EXPECT_TRUE(action.CanPerform());
    action.MaxAmount_Level = 3;
    action.RechargeRate_Level = 4;
    EXPECT_FLOAT_EQ(action.MaxAmount(), 300);
    EXPECT_FLOAT_EQ(action.RechargeRate(), 2.5f);
    EXPECT_FALSE(action.CanPerform());  // the meter did not grow with the maximum
    action.Reset();
    EXPECT_FLOAT_EQ(action.CurrentAmount, 300);
    EXPECT_TRUE(log.lines().empty());
}

struct FillCase {
    float maxLevel, rechargeLevel, modifier;
};

TEST_F(Actions, AnEmptyMeterFillsInTheRefillTimeTimesTheModifier) {
    const FillCase cases[] = {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {1, 1, 0.5f}, {3, 4, 2}, {1, 5, 1}, {4, 1, 1.5f}};
    for (const FillCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "levels " << k.maxLevel << "/" << k.rechargeLevel << ", modifier " << k.modifier);
        auto action = std::make_shared<Action>("Collect");
        action->MaxAmount_Level = k.maxLevel;
        action->RechargeRate_Level = k.rechargeLevel;
        action->RechargeRate_Modifier = k.modifier;
        action->CurrentAmount = 0;
        ActionTicker& t = ticker(action);
        const float seconds = 10.0f / k.rechargeLevel * k.modifier;
        const int expectedFrames = static_cast<int>(std::lround(seconds / kFrame));
        EXPECT_EQ(framesUntilFull(*action, kFrame), expectedFrames);
        EXPECT_FLOAT_EQ(action->CurrentAmount, 100 * k.maxLevel);
        world.tick(kFrame);  // a full meter stays at its maximum
        EXPECT_FLOAT_EQ(action->CurrentAmount, 100 * k.maxLevel);
        world.destroy(&t.sceneObject());
        world.tick(0);
    }
}

TEST_F(Actions, TheMeterRunsOnScaledTimeAndStandsStillWhilePaused) {
    auto action = std::make_shared<Action>("Collect");
    action->CurrentAmount = 0;
    ticker(action);
    world.time().timeScale = 0;
    for (int i = 0; i < 100; ++i) world.tick(kFrame);
    EXPECT_EQ(action->CurrentAmount, 0);

    world.time().timeScale = 0.5f;  // 0.25 s real frames are 0.125 s of game time
    EXPECT_EQ(framesUntilFull(*action, 0.25f), 80);  // 10 s of game time, 20 s of real time
    EXPECT_FLOAT_EQ(action->CurrentAmount, 100);
}

TEST_F(Actions, AMaxAmountUpgradeRaisesTheMaximumButKeepsTheRefillTime) {
    auto action = std::make_shared<Action>("Collect");
    action->CurrentAmount = 0;
    ticker(action);
    for (int i = 0; i < 40; ++i) world.tick(kFrame);  // 5 s: half of 100
    EXPECT_FLOAT_EQ(action->CurrentAmount, 50);
    action->MaxAmount_Level += 1;  // 200 in 10 s: 20 per second; 150 to go is 7.5 s
    EXPECT_EQ(framesUntilFull(*action, kFrame), 60);
    EXPECT_FLOAT_EQ(action->CurrentAmount, 200);
}

TEST_F(Actions, ARechargeUpgradeShortensTheRefillTime) {
    auto action = std::make_shared<Action>("Collect");
    action->CurrentAmount = 0;
    ticker(action);
    for (int i = 0; i < 40; ++i) world.tick(kFrame);
    EXPECT_FLOAT_EQ(action->CurrentAmount, 50);
    action->RechargeRate_Level += 1;  // 100 in 5 s: 20 per second; 50 to go is 2.5 s
    EXPECT_EQ(framesUntilFull(*action, kFrame), 20);
}

TEST_F(Actions, AnAutomaticActionPerformsOnceEveryRefillPeriod) {
    auto action = std::make_shared<Action>("Collect");
    action->CurrentAmount = 0;
    action->SetupAutomaticAction(true);
    ticker(action);
    std::vector<int> performFrames;
    for (int frame = 1; frame <= 240; ++frame) {  // 30 s
        const size_t before = completions.size();
        world.tick(kFrame);
        if (completions.size() != before) performFrames.push_back(frame);
    }
    EXPECT_EQ(performFrames, (std::vector<int>{80, 160, 240}));
    EXPECT_EQ(completions, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(action->CurrentAmount, 0);  // the default perform empties the meter
}

TEST_F(Actions, PerformingANotFullMeterDoesNothingAndSaysNothing) {
    int performs = 0;
    Action action("Collect", nullptr, {}, {}, {}, [&](Action*) {
        ++performs;
        return true;
    });
    action.CurrentAmount = 99.5f;
    action.Perform();
    EXPECT_EQ(performs, 0);
    EXPECT_TRUE(completions.empty());
    EXPECT_FLOAT_EQ(action.CurrentAmount, 99.5f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Actions, CompletionReportsThePerformResultAndClearsThePerformingFlag) {
    bool flagDuringPerform = false;
    Action action("Collect", nullptr, {}, {}, {}, [&](Action* a) {
        flagDuringPerform = a->performingAction;
        return false;
    });
    EXPECT_TRUE(action.IsActionInteractable());
    action.Perform();
    EXPECT_TRUE(flagDuringPerform);
    EXPECT_FALSE(action.performingAction);
    EXPECT_EQ(completions, (std::vector<bool>{false}));
}

TEST_F(Actions, APerformFunctionThatPerformsAgainRunsOnce) {
    int performs = 0;
    Action action("Collect", nullptr, {}, {}, {}, [&](Action* a) {
        ++performs;
        a->Perform();  // e.g. through a hook that presses the button
        return true;
    });
    action.Perform();
    EXPECT_EQ(performs, 1);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(Actions, TheButtonsPressPerformsAFullActionOnly) {
    RecordingButton& b = button();
    Action action("Collect", &b);
    EXPECT_EQ(b.onSuccessfulPress.listenerCount(), 1u);
    EXPECT_EQ(action.ActionButton(), &b);
    b.Press();  // full: performs and empties
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(action.CurrentAmount, 0);
    b.Press();  // empty: nothing
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(Actions, EachFrameTheButtonShowsTheMeterAndNameAndFollowsInteractability) {
    RecordingButton& b = button();
    b.interactable = false;
    Action action("Collect", &b, {}, {}, {}, {}, {});
    EXPECT_FALSE(action.actionButtonInteractable);  // copied from the button
    std::vector<bool> changes;
    action.OnActionInteractionStateChanged.addListener([&](bool on) { changes.push_back(on); });

    action.UpdateAction(0);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(b.interactable);
    EXPECT_FLOAT_EQ(b.maxValue, 100);
    EXPECT_FLOAT_EQ(b.currentValue, 100);
    EXPECT_EQ(b.text, "Collect");

    b.Press();
    action.UpdateAction(0.05f);  // meter 0.5; display closes half the gap: 100 + (0.5 − 100) · 0.5
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(b.interactable);
    EXPECT_FLOAT_EQ(action.CurrentAmount, 0.5f);
    EXPECT_FLOAT_EQ(b.currentValue, 50.25f);
    action.UpdateAction(0.2f);  // a frame of 0.1 s or more snaps the display to the meter
    EXPECT_FLOAT_EQ(b.currentValue, action.CurrentAmount);

    for (int i = 0; i < 79 && !action.CanPerform(); ++i) action.UpdateAction(kFrame);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));  // transitions only

    action.IsInteractable = [] { return false; };  // a designer test can veto a full meter
    action.UpdateAction(0);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Actions, InitActionUIShowsTheButtonByItsConditionAndReportsAMissingButton) {
    RecordingButton& b = button();
    bool shown = false;
    Action action("Collect", &b, [&] { return shown; });
    action.InitActionUI();
    EXPECT_FALSE(b.sceneObject().activeSelf());
    shown = true;
    action.InitActionUI();
    EXPECT_TRUE(b.sceneObject().activeSelf());

    Action bare("Bare");
    bare.InitActionUI();
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"Action Button Reference is not set in Idle Action."}));
    bare.UpdateAction(1);  // still works undisplayed
    EXPECT_FLOAT_EQ(bare.CurrentAmount, 100);
}

TEST_F(Actions, DestroyOnPerformInvalidatesTheActionAndStartsTheButtonsDestruction) {
    RecordingButton& b = button();
    Action action("Collect", &b);
    action.SetDestroyOnPerform(true);
    int destroyed = 0;
    action.OnActionDestroy.addListener([&] { ++destroyed; });
    b.Press();
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(b.destructionsStarted, 1);
    EXPECT_FALSE(action.IsValid());
    EXPECT_EQ(b.onSuccessfulPress.listenerCount(), 0u);

    // Inert from now on: no refill, no perform, no pushes to the fading button.
    b.text.clear();
    action.UpdateAction(20);
    EXPECT_EQ(action.CurrentAmount, 0);
    EXPECT_TRUE(b.text.empty());
    action.Reset();
    action.Perform();
    action.InvalidateAction();
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(b.destructionsStarted, 1);
}

TEST_F(Actions, ActionAndButtonMayEachBeDestroyedFirst) {
    RecordingButton& first = button("First");
    {
        Action action("Collect", &first);
    }
    EXPECT_EQ(first.onSuccessfulPress.listenerCount(), 0u);
    first.Press();
    EXPECT_TRUE(completions.empty());

    RecordingButton& second = button("Second");
    auto action = std::make_shared<Action>("Collect", &second);
    world.destroy(&second.sceneObject());
    world.tick(0);
    EXPECT_EQ(action->ActionButton(), nullptr);
    action->CurrentAmount = 0;
    action->UpdateAction(kFrame);
    EXPECT_FLOAT_EQ(action->CurrentAmount, 1.25f);
    action.reset();  // leaving a destroyed button is fine
}

TEST_F(Actions, ANonPositiveRefillTimeFillsTheMeterAtOnceInsteadOfBreakingIt) {
    for (float refill : {0.0f, -3.0f, NAN}) {
        SCOPED_TRACE(refill);
        Action action("Collect", nullptr, {}, {}, [refill](float) { return refill; });
        action.CurrentAmount = 0;
        action.UpdateAction(kFrame);
        EXPECT_FLOAT_EQ(action.CurrentAmount, 100);
        EXPECT_TRUE(action.CanPerform());
    }
    Action nothing("Nothing", nullptr, {}, [](float) { return 0.0f; }, [](float) { return 0.0f; });
    nothing.UpdateAction(kFrame);
    EXPECT_EQ(nothing.CurrentAmount, 0);  // not 0 / 0
    EXPECT_EQ(nothing.VisualAmount, 0);
}

}  // namespace
