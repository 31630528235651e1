// The purchase button: prices along its curve, the cover while the price is out of reach, the
// filled type's presses, the action it shows and performs, and its selection and destruction.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ClickerTestSupport.h"
#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/ClickerModule/ActionButton.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

using engine::LogLevel;
using GameFramework::PlayerController;
using GameFramework::ClickerModule::Action;
using GameFramework::ClickerModule::ActionButton;

namespace {

// Drives a purchase button through clicks and frames and compares funds, counters, widget state
// and logged errors. build() creates a player and a button from JSON and hooks three counters to
// the button's events before the first frame, so a test can tell a valid press, a completed
// purchase and a refusal apart. A click takes effect at once, while the cover and the widget's
// interactable flag follow the funds only when a frame runs. That is why run(1) stands between a
// change of funds and the checks on the cover.
struct ActionButtons : clicker_test::ClickerLevel {
    // Both point at components owned by objects in the world, so they are usable only after
    // build() and only until that object is destroyed.
    PlayerController* player = nullptr;
    ActionButton* button = nullptr;
    int validPresses = 0, purchases = 0, refusals = 0;

    /// A player with `funds` and a button with `fields`, after one frame.
    void build(int funds, const std::string& fields) {
        player = make(R"({"name": "Player", "tag": "Player", "components": [{"type": "PlayerController",
            "playHapticsOnFundsChange": false, "defaultFunds": )" + std::to_string(funds) + "}]}",
                      true)
                     ->getComponent<PlayerController>();
        engine::SceneObject* object = make(buttonJson(fields));
        // A fatal assertion leaves only build(), not the test that called it, so a failed load
        // still returns to the caller with a null button.
        ASSERT_NE(object, nullptr);
        button = object->getComponent<ActionButton>();
        button->onValidPress.addListener([this] { ++validPresses; });
        button->onSuccessfulPress.addListener([this] { ++purchases; });
        button->onNotEnoughCurrency.addListener([this] { ++refusals; });
        run(1);
    }
    /// A click on the widget, as the player's tap ends it.
    void click() { widget().click(); }
    // Going through the widget keeps its interactable check in play; calling OnPressActionButton()
    // directly bypasses it.
    engine::ui::UiButton& widget() { return *button->button.get(); }
    bool covered() { return button->cover.get()->activeSelf(); }
    float bar() { return button->actionBar.get()->value; }
};

// Curve 1 asks 10, 20, 30 and 40 after 0, 1, 2 and 3 purchases, so three clicks take 1000 funds to
// 990, 970 and 940.
TEST_F(ActionButtons, EachPurchaseChargesThePriceAndPricesTheNextOnTheCurve) {
    build(1000, R"("eqIdx": 1)");
    EXPECT_EQ(button->Cost(), 10);
    EXPECT_EQ(button->costText.get()->text, "10");
    for (int expectedFunds : {990, 970, 940}) {
        click();
        run(1);
        EXPECT_EQ(player->Funds(), expectedFunds);
    }
    EXPECT_EQ(button->successfulPressCount, 3);
    EXPECT_EQ(button->Cost(), 40);
    EXPECT_EQ(button->costText.get()->text, "40");
    EXPECT_EQ(purchases, 3);
    EXPECT_EQ(validPresses, 3);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ActionButtons, APriceBeyondTheLargestFundsStaysOutOfReachInsteadOfWrapping) {
    build(std::numeric_limits<int32_t>::max(), R"("eqIdx": 3)");
    // The count is written directly instead of being earned by 40 purchases, so the price text is
    // refreshed by hand.
    button->successfulPressCount = 40;  // 2.5^41: far past any 32-bit amount
    button->UpdateCostText();
    EXPECT_EQ(button->Cost(), std::numeric_limits<int32_t>::max());
    run(1);
    // Funds and the capped Cost() are the same number here, and an exact match is normally
    // affordable. The cover therefore has to depend on the price being beyond the range, not just
    // on comparing these two integers.
    EXPECT_TRUE(covered());
}

TEST_F(ActionButtons, TheButtonIsCoveredAndRefusesTapsWhileThePriceIsOutOfReach) {
    build(9, R"("eqIdx": 1)");
    EXPECT_TRUE(covered());
    EXPECT_FALSE(widget().interactable);
    EXPECT_EQ(button->bgImage.get()->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    click();
    // The counters only ever grow, so a sum of zero proves that none of the three events fired.
    EXPECT_EQ(validPresses + purchases + refusals, 0);

    player->AddFunds(1);  // exactly the price
    run(1);
    EXPECT_FALSE(covered());
    EXPECT_TRUE(widget().interactable);
    EXPECT_EQ(button->bgImage.get()->color, glm::vec4(1.0f));
    // Funds equal to the price are enough: 10 minus 10 leaves 0, and the next price of 20 covers
    // the button again after a frame.
    click();
    EXPECT_EQ(player->Funds(), 0);
    run(1);  // the next purchase costs 20
    EXPECT_TRUE(covered());
    EXPECT_FALSE(widget().interactable);
}

TEST_F(ActionButtons, APressOneFundShortOfThePriceOnlyReportsNotEnoughCurrency) {
    build(10, R"("eqIdx": 1)");
    ASSERT_TRUE(button->isButtonActive);
    player->DeductFunds(1);  // within the frame, before the cover can follow
    // Called directly because the button still believes it is active: 10 funds became 9 after the
    // last frame. The press has to compare funds with the price itself, and a refusal must leave
    // both the funds and validPressCount alone.
    button->OnPressActionButton();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(validPresses + purchases, 0);
    EXPECT_EQ(player->Funds(), 9);
    EXPECT_EQ(button->validPressCount, 0);
}

// With fillCount 3 the bar reads 1/3, 2/3 and then 0, as the filling press empties it at once.
// With onlyPressWhenFilled only presses 3 and 6 buy; without it each press buys, yet the bar moves
// the same way.
TEST_F(ActionButtons, FilledPressesFillTheBarAgainAndAgain) {
    struct Case {
        bool onlyWhenFilled;
        std::vector<int> purchasesAfterPress;  // after presses 1..6
    };
    const Case cases[] = {{true, {0, 0, 1, 1, 1, 2}}, {false, {1, 2, 3, 4, 5, 6}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.onlyWhenFilled);
        // A new world per case gives the button zero counts and an empty bar. The fixture's own
        // counters outlive it and are cleared separately.
        newWorld();
        validPresses = purchases = refusals = 0;
        build(100000, std::string(R"("actionButtonType": "Filled", "fillCount": 3, "eqIdx": 0, "onlyPressWhenFilled": )") +
                          (k.onlyWhenFilled ? "true" : "false"));
        const float barAfter[] = {1.0f / 3, 2.0f / 3, 0, 1.0f / 3, 2.0f / 3, 0};
        for (int press = 0; press < 6; ++press) {
            click();
            run(1);
            EXPECT_EQ(purchases, k.purchasesAfterPress[press]) << "press " << press + 1;
            EXPECT_NEAR(bar(), barAfter[press], 1e-5f) << "press " << press + 1;
        }
        // Every press counts as valid in both modes, whether or not it led to a purchase.
        EXPECT_EQ(button->validPressCount, 6);
        EXPECT_EQ(player->Funds(), 100000);  // curve 0 is free
    }
}

TEST_F(ActionButtons, FillEventsRunByTheNumberOfPurchasesMade) {
    build(100000, R"("actionButtonType": "Filled", "fillCount": 2, "eqIdx": 0, "onlyPressWhenFilled": true)");
    std::vector<int> ran;
    // The list is sized to two entries on purpose, so that a purchase count of 2 points past its
    // end and must be skipped.
    button->eventsToCallOnFillIdx.resize(2);
    button->eventsToCallOnFillIdx[0].addListener([&] { ran.push_back(0); });
    button->eventsToCallOnFillIdx[1].addListener([&] { ran.push_back(1); });
    for (int press = 0; press < 5; ++press) click();
    // Press 1 runs entry 0; press 2 buys, so it and press 3 run entry 1; press 4 buys the second
    // time and no entry 2 exists for it or press 5.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(purchases, 2);
}

TEST_F(ActionButtons, AFilledButtonWithoutABarSaysSoAndStillCounts) {
    build(100, R"("actionButtonType": "Filled", "eqIdx": 0, "actionBar": null)");
    click();
    // Comparing the whole list also proves that one press logs exactly one error.
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Action Button Type is Filled but slider reference is null! In ActionButton, Button!"}));
    EXPECT_EQ(purchases, 1);
}

TEST_F(ActionButtons, APurchaseRunsItsActionAndChargesNothingWhileTheActionCannotRun) {
    build(1000, R"("eqIdx": 1)");
    // The action is tied to the button by its constructor, and from then on the button asks it
    // before a purchase goes through.
    Action action("Collect", button);
    action.CurrentAmount = 50;  // half full: nothing to perform
    action.UpdateAction(0.0f);
    // Skips the widget and the press handling to test the purchase step alone. The action must be
    // checked before money moves: with the meter at 50 of 100, funds, count and price all stay as
    // they were.
    button->SuccessfulPress();
    EXPECT_EQ(player->Funds(), 1000);
    EXPECT_EQ(button->successfulPressCount, 0);
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(button->Cost(), 10);

    // Refills the meter, so the same call now succeeds and charges 10.
    action.Reset();
    button->SuccessfulPress();
    EXPECT_EQ(player->Funds(), 990);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(action.CurrentAmount, 0);  // performed: the default empties the meter
}

TEST_F(ActionButtons, TheActionShowsItsNameAndMeterAndGatesTheWidget) {
    // Curve 0 is free, so funds can never be the reason the widget is disabled in this test.
    build(1000, R"("eqIdx": 0)");
    Action action("Sew Hats", button);
    // Both amounts are set to 25, so the fill is 25 / 100 = 0.25 whichever of them it is drawn
    // from.
    action.CurrentAmount = 25;
    action.VisualAmount = 25;
    // A step of zero seconds passes the action's state to the button without recharging the meter.
    action.UpdateAction(0.0f);
    run(1);
    EXPECT_EQ(button->actionName.get()->text, "Sew Hats");
    EXPECT_FLOAT_EQ(button->fillImage.get()->fillAmount, 0.25f);
    EXPECT_FALSE(widget().interactable);  // affordable, but the meter is not full
    action.Reset();
    action.UpdateAction(0.0f);
    run(1);
    EXPECT_TRUE(widget().interactable);
}

TEST_F(ActionButtons, AnEmptyMaximumFillsNothingRatherThanNotANumber) {
    build(100, R"("eqIdx": 0)");
    const struct {
        float current, max, fill;
    } cases[] = {{0, 0, 0}, {5, 0, 0}, {0, -1, 0}, {50, 100, 0.5f}, {150, 100, 1}};
    for (const auto& k : cases) {
        button->SetCurrentValue(k.current);
        button->SetMaxValue(k.max);
        run(1);
        const float fill = button->fillImage.get()->fillAmount;
        EXPECT_FALSE(std::isnan(fill));
        EXPECT_EQ(fill, k.fill) << k.current << " / " << k.max;
    }
}

TEST_F(ActionButtons, WithoutAPlayerTheButtonSaysSoOnceAndStaysInert) {
    // Made without build(), so there is no player in the world and no counter is hooked up.
    engine::SceneObject* object = make(buttonJson(R"("eqIdx": 0)"));
    button = object->getComponent<ActionButton>();
    run(3);
    click();
    button->OnPressActionButton();
    EXPECT_EQ(button->validPressCount, 0);
    // Three frames, a click and a direct press together may log the message only once.
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"PlayerController is required for ActionButton to work!"}));
}

TEST_F(ActionButtons, SelectionRaisesAndGrowsTheButtonAndMarksItsIcon) {
    build(100, R"("eqIdx": 0, "scaleModificationAmountOnSelect": 0.25)");
    auto& rect = *button->sceneObject().getComponent<engine::ui::UiRect>();
    button->SelectButton();
    EXPECT_EQ(rect.anchoredPosition.y, 150.0f);
    // The scale grows from 1 by the configured 0.25, and deselecting has to restore exactly 1.
    EXPECT_EQ(button->transform().localScale(), glm::vec3(1.25f));
    EXPECT_TRUE(button->buttonIconMaterialReference.isKeywordEnabled("GLOW_ON"));
    EXPECT_TRUE(button->buttonIconMaterialReference.isKeywordEnabled("OUTBASE_ON"));
    button->DeselectButton();
    EXPECT_EQ(rect.anchoredPosition.y, 0.0f);
    EXPECT_EQ(button->transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(button->buttonIconMaterialReference.isKeywordEnabled("GLOW_ON"));
}

TEST_F(ActionButtons, DestructionRemovesTheButtonHalfASecondLater) {
    build(100, R"("eqIdx": 0)");
    // The Ref reads null once the object is gone, whereas the raw button pointer would dangle.
    engine::Ref<engine::SceneObject> object(&button->sceneObject());
    button->StartDestruction();
    // Four frames reach 0.4 s and six reach 0.6 s. The check skips the fifth, where summed float
    // steps might fall on either side of 0.5 s.
    run(4, 0.1f);
    EXPECT_NE(object.get(), nullptr);
    run(2, 0.1f);
    EXPECT_EQ(object.get(), nullptr);
}

}  // namespace
