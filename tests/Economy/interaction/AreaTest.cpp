// Unlockable areas: requirements counted down by deliveries, the unlock on exactly the last one,
// the requirement entries, and the money drain from the level player's funds.

#include "Economy/ItemDescriptionAssets.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include "AreaFixture.h"

using namespace engine;
using areatest::AreaWorld;

namespace {

class AreaTest : public AreaWorld {
protected:
    // A missing entry gives a text that no amount can equal, so the comparison fails with a
    // readable message.
    std::string AmountShown(const Area& area, const ItemDescription* item) {
        SceneObject* entry = area.EntryOf(item);
        if (!entry) return "<no entry>";
        return entry->getComponentInChildren<ui::UiText>(true)->text;
    }
};

}  // namespace

// The requirements are met out of order, with an unneeded item and a surplus delivery in between,
// to show that just the delivery that brings the last count to zero unlocks the area.
TEST_F(AreaTest, AnAreaUnlocksOnExactlyItsLastDelivery) {
    Area& area = MakeArea({{plank, 3}, {log_, 2}});
    EXPECT_TRUE(area.IsLocked());
    EXPECT_EQ(AmountShown(area, plank.get()), "3");
    EXPECT_EQ(AmountShown(area, log_.get()), "2");
    // Each row is one delivery followed by the state expected right after it.
    struct Delivery {
        StackableItemRef item;
        int amount;
        int planksLeft, logsLeft;
        bool locked;
    } deliveries[] = {
        {plank, 1, 2, 2, true},
        {stackstest::MakeItem("Stone"), 1, 2, 2, true},  // not required: changes nothing
        {log_, 2, 2, 0, true},
        {log_, 1, 2, 0, true},  // no longer required
        {plank, 1, 1, 0, true},
        {plank, 1, 0, 0, false},
    };
    // Planks go 3, 2, 1, 0 and logs 2, 0. The surplus log leaves the count at 0 instead of going
    // negative, and the area stays locked until the sixth delivery.
    for (const Delivery& d : deliveries) {
        area.AddResource(d.item.get(), d.amount);
        EXPECT_EQ(area.RemainingAmount(plank.get()), d.planksLeft);
        EXPECT_EQ(area.RemainingAmount(log_.get()), d.logsLeft);
        EXPECT_EQ(area.IsLocked(), d.locked);
        EXPECT_EQ(unlocks, d.locked ? 0 : 1);
    }
    EXPECT_TRUE(bridge->activeSelf()) << "its controlled objects appear";
    EXPECT_FALSE(fence->activeSelf()) << "its counter objects go";
    EXPECT_FALSE(area.sceneObject().activeSelf()) << "the area's own object goes";
    // The area's object is inactive by now, but the method can still be called directly, and must
    // not fire the unlock event again.
    area.AddResource(plank.get(), 1);
    EXPECT_EQ(unlocks, 1) << "unlocks once";
}

TEST_F(AreaTest, EachRequirementHasAnEntryShowingWhatIsMissingUntilItIsMet) {
    // The colour has to be set before the area is made, because the entries already exist when
    // MakeArea returns.
    plank->itemMaterials.resize(1);
    plank->itemMaterials[0].baseColor = glm::vec4(0.9f, 0.7f, 0.4f, 1.0f);
    Area& area = MakeArea({{money, 50}, {plank, 2}, {log_, 1}});
    ASSERT_EQ(panel->transform().childCount(), 3u);
    EXPECT_FLOAT_EQ(frameRect->anchoredPosition.y, -150.0f) << "two extra entries move the frame";
    EXPECT_FLOAT_EQ(frameRect->sizeDelta.y, 130.0f) << "and grow it";
    EXPECT_EQ(area.EntryOf(plank.get())->getComponentInChildren<ui::UiImage>(true)->color, plank->itemMaterials[0].baseColor);
    // Logs are the third requirement, so two entries of height 60 lie above: 2 * -60 = -120.
    EXPECT_FLOAT_EQ(area.EntryOf(log_.get())->getComponent<ui::UiRect>()->anchoredPosition.y, -120.0f);

    area.AddResource(plank.get(), 1);
    EXPECT_EQ(AmountShown(area, plank.get()), "1");
    // A Ref turns empty when its object is destroyed, whereas a plain pointer would dangle and
    // could not be tested.
    Ref<SceneObject> logEntry(area.EntryOf(log_.get()));
    area.AddResource(log_.get(), 1);
    // A tick of zero length lets the removal take effect without any time passing.
    world.tick(0.0f);
    EXPECT_FALSE(logEntry) << "a met requirement's entry goes";
    EXPECT_FALSE(area.NeedsResource(log_.get()));
    // Money is still missing here, so meeting the log requirement must not touch the others.
    EXPECT_TRUE(area.NeedsFunds());
}

// No tick is needed: the activation inside MakeArea already unlocks, and so no requirement entries
// are built even though two planks were listed.
TEST_F(AreaTest, AnAreaNotLockedAtStartOpensAtOnce) {
    Area& area = MakeArea({{plank, 2}}, false);
    EXPECT_FALSE(area.IsLocked());
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(bridge->activeSelf());
    EXPECT_EQ(panel->transform().childCount(), 0u);
    EXPECT_FALSE(area.NeedsResource(plank.get()));
}

// Follows one visit through three intervals: the first starts the money drain, the second and
// third hand over one plank each.
TEST_F(AreaTest, MoneyThenGoodsGoInFromTheSpotAndTheLastPlankOpensTheArea) {
    controller->funds = 1000;
    Area& area = MakeArea({{money, 100}, {plank, 2}});
    UserInteractionHandler& spot = Spot(area);
    back->Push(plank);
    back->Push(plank);
    // The log goes on top, so the planks have to be taken from beneath it.
    back->Push(log_);
    Run(1);
    // The trigger is called by hand, so the test doesn't depend on physics finding the overlap.
    spot.onTriggerEnter(*collider);
    Run(8);  // the first interval: the drain starts instead of a hand-over
    EXPECT_TRUE(area.DeductFunds());
    EXPECT_EQ(back->Count(), 3);
    std::vector<int> paid;
    // Payments are recorded frame by frame to show that the fraction is dropped each time. If the
    // 0.625 were carried over, the second frame would reach 31.25 and pay 16.
    for (int i = 0; i < 7; ++i) {
        const int before = controller->Funds();
        Run(1);
        paid.push_back(before - controller->Funds());
    }
    // 250 per second at 16 frames a second is 15.625: 15 a frame, and the last 10.
    const int drained = 1000 - controller->Funds();
    EXPECT_EQ(drained, 100);
    EXPECT_EQ(area.RemainingAmount(money.get()), 0);
    EXPECT_FALSE(area.NeedsFunds());
    // Six payments of 15 make 90, and the seventh is cut to the 10 still missing.
    EXPECT_EQ(paid, (std::vector<int>{15, 15, 15, 15, 15, 15, 10}));

    // 8 + 7 + 1 = 16 frames since the player entered, which is exactly two intervals of 0.5 s.
    Run(1);  // the second interval: no money to pay, so goods
    EXPECT_FALSE(area.DeductFunds());
    EXPECT_EQ(back->Count(), 2);
    // The stack was plank, plank, log. With one plank gone the log has moved down from place 2 to
    // place 1.
    EXPECT_EQ(back->Item(1), log_) << "the log is not needed and stays";
    EXPECT_TRUE(area.IsLocked());
    Run(8);
    EXPECT_FALSE(area.IsLocked());
    EXPECT_EQ(back->Count(), 1);
    // The planks cost no funds: 1000 - 100 = 900.
    EXPECT_EQ(controller->Funds(), 900);
    EXPECT_TRUE(bridge->activeSelf());
}

// The spot only starts the drain; the area then carries it on by itself, so leaving the spot
// doesn't stop it.
TEST_F(AreaTest, TheDrainGoesOnAfterThePlayerLeavesAndWaitsWhileTheFundsAreEmpty) {
    controller->funds = 40;
    // The plank requirement keeps the area locked once the money is paid.
    Area& area = MakeArea({{money, 100}, {plank, 1}});
    UserInteractionHandler& spot = Spot(area);
    Run(1);
    spot.onTriggerEnter(*collider);
    Run(8);
    spot.onTriggerExit(*collider);
    // Funds of 40 go as 15 + 15 + 10 and are empty after three frames, leaving 100 - 40 = 60
    // missing. The other frames must change nothing.
    Run(16);
    EXPECT_EQ(controller->Funds(), 0);
    EXPECT_EQ(area.RemainingAmount(money.get()), 60);
    EXPECT_TRUE(area.DeductFunds()) << "waiting, not cleared";
    controller->AddFunds(500);
    // The remaining 60 takes four frames of 15, so 500 - 60 = 440 is left well before the 16
    // frames are over.
    Run(16);
    EXPECT_EQ(controller->Funds(), 440);
    EXPECT_FALSE(area.NeedsFunds());
}

// The drain stops when the missing amount has come down to the deposit, and does nothing if it is
// already at or below it.
TEST_F(AreaTest, TheDrainLeavesTheDepositAndNeverRaisesWhatIsMissing) {
    struct Case {
        int required, deposit;
        int fundsAfter, remainingAfter;
    } cases[] = {{100, 30, 930, 30}, {100, 120, 1000, 100}, {100, 100, 1000, 100}};
    for (const Case& c : cases) {
        controller->funds = 1000;
        Area& area = MakeArea({{money, c.required}});
        area.depositAmount = c.deposit;
        // The drain is switched on directly, without a spot or a player standing in one.
        area.SetDeductFunds(true);
        Run(32);
        EXPECT_EQ(controller->Funds(), c.fundsAfter) << "deposit " << c.deposit;
        EXPECT_EQ(area.RemainingAmount(money.get()), c.remainingAfter) << "deposit " << c.deposit;
        EXPECT_TRUE(area.IsLocked());
        // The area is removed so that it can't draw on the funds of the next case.
        world.destroy(&area.sceneObject());
        world.tick(0.0f);
    }
}

// Amounts and interval are read from the shipped data, so the content can be rebalanced without
// touching the test, within the six places on the back.
TEST_F(AreaTest, TheShippedPlotOpensOnceItsMoneyAndPlanksAreIn) {
    auto tmpl = Template::load("templates/economy/area.json");
    ASSERT_TRUE(tmpl);
    SceneObject* plot = world.instantiate(*tmpl);
    ASSERT_NE(plot, nullptr);
    SceneObject& lock = plot->transform().find("Lock")->sceneObject();
    auto* area = lock.getComponent<Area>();
    auto* spot = lock.getComponent<UserInteractionHandler>();
    ASSERT_TRUE(area && spot);
    // Requirements are looked up by description pointer, so the plank must come from the same
    // asset file as the plot's. The cast is needed because stacks take stackable descriptions.
    auto shippedPlank = std::dynamic_pointer_cast<StackableItemDescription>(
        LoadItemDescription("items/plank.json"));
    const int money = area->RemainingAmount(area->moneyDesc.get());
    const int planks = area->RemainingAmount(shippedPlank.get());
    EXPECT_GT(money, 0);
    EXPECT_GT(planks, 0);
    for (int i = 0; i < planks + 1; ++i) back->Push(shippedPlank);
    // The extra 20 shows that no more than the price is taken.
    controller->funds = money + 20;
    SceneObject& unlocked = plot->transform().find("Unlocked")->sceneObject();
    EXPECT_FALSE(unlocked.activeSelf());

    spot->onTriggerEnter(*collider);
    const int interval = static_cast<int>(spot->interactionTime / kStep);
    // Integer division counts the full payments and the added frame covers the rest: a price of
    // 100 gives 6 + 1 = 7 frames.
    Run(interval + static_cast<int>(money / 15) + 1);  // the drain at 15 a frame
    EXPECT_EQ(controller->Funds(), 20);
    // One plank goes in per interval.
    Run(interval * planks);
    EXPECT_FALSE(area->IsLocked());
    EXPECT_TRUE(unlocked.activeSelf());
    EXPECT_FALSE(plot->transform().find("Fence")->sceneObject().activeSelf());
    EXPECT_FALSE(lock.activeSelf());
    EXPECT_EQ(back->Count(), 1) << "one plank more than needed stays on the back";
    // The text after << is evaluated just on failure, so front() is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
