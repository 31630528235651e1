// The funds screen as shipped (templates/ui/funds_canvas.json): the player's funds on display,
// a change running to its new value, and banknotes flying from a pile in the world into the
// funds panel, each paying 50.

#include <gtest/gtest.h>

#include <string>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/UI/UIManager.h"
#include "Widgets/CashPile.h"
#include "Widgets/FundAnimator.h"
#include "Widgets/FundsCanvas.h"
#include "engine/core/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/UiText.h"
#include "tests/Widgets/shop/ShopProbes.h"
#include "tests/common/UiLevelFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class FundsTest : public gametest::UiLevelFixture {
protected:
    void SetUp() override {
        SetUpLevel(HAT_TEST_DATA_DIR "/content");
        RegisterShopProbes();
        startLevel();
        // The funds screen shows once the game has started.
        GameFramework::GameManager::Level()->UI()->ActivateCanvas(GameFramework::UI::GameCanvas::Funds);
    }
    GameFramework::PlayerController& player() { return *component<GameFramework::PlayerController>("Player"); }
    std::string shownFunds() { return component<engine::ui::UiText>("UI/Funds/Panel/Amount")->text; }
    int notesInFlight() {
        int n = 0;
        for (engine::Transform* child : find("UI/Funds")->transform().children())
            n += child->sceneObject().name() == "Banknote" && !child->sceneObject().isDestroyRequested() ? 1 : 0;
        return n;
    }
};

TEST_F(FundsTest, TheScreenShowsThePlayersFundsAndRunsToTheFiftyPaidForALoss) {
    EXPECT_EQ(shownFunds(), "400");
    ASSERT_TRUE(player().AddFunds(50));  // what a lost match pays
    frame(0.05f);
    EXPECT_EQ(shownFunds(), "425");  // 500 per second
    frame(0.05f);
    EXPECT_EQ(shownFunds(), "450");
    frames(10, 0.05f);
    EXPECT_EQ(shownFunds(), "450");
}

TEST_F(FundsTest, FiveNotesFlyToThePanelAndPayTwoHundredAndFiftyTheLastAfterPoint68Seconds) {
    auto* animator = component<FundAnimator>("UI/Funds");
    animator->SetCashPileParent(component<CashPile>("Pile"));
    animator->AnimateAllCash();
    EXPECT_EQ(FundAnimator::faCount(), 1);

    // Steps of 10 ms: the n-th note starts at n * 0.07 s and arrives 0.4 s later.
    struct Check {
        float at;         // seconds since the start
        int32_t funds;    // credited by then
        int hiddenNotes;  // world notes taken off the pile
    } checks[] = {{0.05f, 400, 1}, {0.15f, 400, 3}, {0.35f, 400, 5}, {0.44f, 450, 5}, {0.57f, 550, 5}, {0.66f, 600, 5}, {0.70f, 650, 5}};
    float elapsed = 0.0f;
    for (const Check& c : checks) {
        while (elapsed < c.at - 1e-4f) {
            frame(0.01f);
            elapsed += 0.01f;
        }
        SCOPED_TRACE("at " + std::to_string(c.at) + " s");
        EXPECT_EQ(player().Funds(), c.funds);
        int hidden = 0;
        for (const auto& note : component<CashPile>("Pile")->CashList()) hidden += note->activeSelf() ? 0 : 1;
        EXPECT_EQ(hidden, c.hiddenNotes);
    }
    frame(0.01f);
    EXPECT_EQ(notesInFlight(), 0);
    frames(30);
    EXPECT_EQ(player().Funds(), 650);
}

TEST_F(FundsTest, ANoteFliesFromWhereItLiesOnScreenToTheFundsPanel) {
    auto* animator = component<FundAnimator>("UI/Funds");
    animator->SetCashPileParent(component<CashPile>("Pile"));
    animator->AnimateAllCash();
    frame(0.001f);
    engine::SceneObject* copy = nullptr;
    for (engine::Transform* child : find("UI/Funds")->transform().children())
        if (child->sceneObject().name() == "Banknote") copy = &child->sceneObject();
    ASSERT_NE(copy, nullptr);
    engine::ui::UiSystem::of(*world).layout();
    auto* rect = copy->getComponent<engine::ui::UiRect>();
    const glm::vec3 noteOnScreen =
        engine::render::CameraComponent::main(*world)->worldToScreenPoint(find("Pile/Note0")->transform().position());
    EXPECT_NEAR(rect->screenRect().center().x, noteOnScreen.x, 2.0f);
    EXPECT_NEAR(rect->screenRect().center().y, noteOnScreen.y, 2.0f);
    // Halfway through its 0.4 s flight a cubic ease-in has covered 0.5^3 of the way.
    const glm::vec2 from = rect->screenRect().center();
    const glm::vec2 panel = component<engine::ui::UiRect>("UI/Funds/Panel")->screenRect().center();
    for (int i = 0; i < 20; ++i) frame(0.01f);
    engine::ui::UiSystem::of(*world).layout();
    const glm::vec2 expected = from + (panel - from) * 0.125f;
    // One 10 ms frame of slack either way moves the eased point by under 2% of the distance.
    const float slack = 0.02f * glm::distance(from, panel) + 2.0f;
    EXPECT_NEAR(rect->screenRect().center().x, expected.x, slack);
    EXPECT_NEAR(rect->screenRect().center().y, expected.y, slack);
}

TEST_F(FundsTest, AnAnimatorWithoutAPileSaysSoAndPaysNothing) {
    auto* animator = component<FundAnimator>("UI/Funds");
    LogCapture log;
    animator->AnimateAllCash();
    EXPECT_TRUE(log.contains(LogLevel::Error, "Cannot animate cash as 'cashPileParent' is not set in FundAnimator on Funds."));
    frames(60);
    EXPECT_EQ(player().Funds(), 400);
    EXPECT_EQ(FundAnimator::faCount(), 0);
}

TEST(FundsCanvasAlone, WithoutATextWidgetItSaysSoOnce) {
    engine::World world;
    auto* canvas = world.createObject("Funds").addComponent<FundsCanvas>();
    LogCapture log;
    canvas->SetFundsText("10");
    canvas->SetFundsText("20");
    EXPECT_EQ(log.count(LogLevel::Error, "FundsCanvas on Funds has no fundsText to show the funds in."), 1);
}

}  // namespace
