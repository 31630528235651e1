// The skin shop as shipped (templates/ui/shop_canvas.json) on a small level: opening, tabs,
// buying with and without enough funds, equipping, the "shopItems" save entry across restarts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFramework/GameManager.h"
#include "GameFramework/SaveData.h"
#include "GameFramework/SaveFileStore.h"
#include "GameFramework/SaveManager.h"
#include "Widgets/BaseShopItem.h"
#include "Widgets/Shop.h"
#include "Widgets/ShopCanvas.h"
#include "Widgets/ShopItem.h"
#include "tests/Widgets/shop/ShopProbes.h"
#include "Widgets/TabGroup.h"
#include "Widgets/TestShop.h"
#include "engine/core/Template.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "tests/common/UiLevelFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr const char* kShop = "UI/Menu/Shop";
constexpr const char* kSkins = "UI/Menu/Shop/Window/Body/Pages/Skins";
constexpr const char* kHats = "UI/Menu/Shop/Window/Body/Pages/Hats";

// One row as the page displays it. The cost is kept as the text on screen, so "150" is compared
// and not the number 150, and the defaulted equality lets whole lists be compared with a single
// EXPECT_EQ.
struct Listed {
    std::string name;
    std::string cost;
    bool bought;
    bool operator==(const Listed&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Listed. Without it a failed list comparison would print raw bytes instead of names and costs.
std::ostream& operator<<(std::ostream& os, const Listed& l) {
    return os << "{" << l.name << ", " << l.cost << ", " << (l.bought ? "bought" : "for sale") << "}";
}

class ShopTest : public gametest::UiLevelFixture {
protected:
    // The probe types are registered before the level starts, so that their names are known when
    // its objects are built. Registration returns early once the first probe is found, which is
    // why it can run ahead of each test.
    void SetUp() override {
        SetUpLevel(HAT_TEST_DATA_DIR "/content");
        RegisterShopProbes();
        startLevel();
    }

    // These three accessors dereference the lookup directly, so the level must contain the named
    // object with that component. They look it up on each call, which keeps them valid after
    // newWorld() has replaced the level.
    SkinProbePlayer& player() { return *component<SkinProbePlayer>("Player"); }
    ShopCanvas& canvas() { return *component<ShopCanvas>(kShop); }
    Shop& skins() { return *component<Shop>(kSkins); }
    // Uses the state in the hierarchy, so an object under a hidden parent counts as hidden even if
    // its own flag is on. A path that finds nothing gives false as well.
    bool shown(const std::string& path) {
        engine::SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }

    /// The items listed on the page at `path`, in list order (not those being cleared away).
    std::vector<ShopItem*> items(const std::string& path) {
        // A rebuilt page still has its old rows as children until they are really destroyed. Tests
        // rebuild and look up rows without a frame in between, so if those were not skipped, index
        // 0 could name a row of the old list. The returned pointers should not be kept across a
        // purchase, which rebuilds the list.
        std::vector<ShopItem*> out;
        for (engine::Transform* child : find(path)->transform().children())
            if (!child->sceneObject().isDestroyRequested())
                if (auto* item = child->sceneObject().getComponent<ShopItem>()) out.push_back(item);
        return out;
    }
    std::vector<Listed> listed(const std::string& path) {
        std::vector<Listed> out;
        for (ShopItem* item : items(path))
            out.push_back({item->itemNameText->text, item->itemCostText->text, item->isBought});
        return out;
    }
    // EXPECT_LT only records the failure; it is at() that stops the test, by throwing, before a
    // missing row is used.
    ShopItem& item(const std::string& page, size_t index) {
        std::vector<ShopItem*> all = items(page);
        EXPECT_LT(index, all.size());
        return *all.at(index);
    }
    /// Sets the player's funds to `amount` (the controller only adds and deducts).
    void setFunds(int32_t amount) {
        // Works by difference: going from 400 to 150 deducts 250, and going from 100 to 600 adds
        // 500. If the amount is already right, neither call is made.
        const int32_t now = player().Funds();
        if (amount > now) player().AddFunds(amount - now);
        if (amount < now) player().DeductFunds(now - amount);
        // ASSERT_EQ returns from this helper only; the calling test goes on after a failure here.
        ASSERT_EQ(player().Funds(), amount);
    }
    // The shop's own list as it looks before any purchase. Classic costs nothing and is owned from
    // the start, so the other three are the ones that can be bought.
    const std::vector<Listed> kSkinsForSale{
        {"Classic", "0", true}, {"Ember", "150", false}, {"Frost", "300", false}, {"Gold", "600", false}};
};

TEST_F(ShopTest, TheShopButtonOpensTheSkinsTabAndPressingItAgainCloses) {
    EXPECT_TRUE(shown("UI/Menu/Shop/ShopButton"));
    EXPECT_FALSE(shown("UI/Menu/Shop/Window"));

    tapOn("UI/Menu/Shop/ShopButton");
    EXPECT_TRUE(canvas().isShopOpen);
    EXPECT_TRUE(shown("UI/Menu/Shop/Window"));
    EXPECT_TRUE(shown("UI/Menu/Shop/CloseArea"));
    EXPECT_FALSE(shown("UI/Menu/Shop/ShopButton"));
    EXPECT_TRUE(shown(kSkins));
    EXPECT_FALSE(shown(kHats));
    EXPECT_EQ(listed(kSkins), kSkinsForSale);
    // The press went to the shop, not to the menu's tap-to-start area behind it.
    EXPECT_EQ(component<TapCounter>("UI/Menu/TapToStart")->taps, 0);

    // Skins is the tab already selected, so this press closes the whole shop instead of selecting
    // it again. Pressing the other tab switches pages, as the next test shows.
    tapOn("UI/Menu/Shop/Window/Tabs/SkinsTab");
    EXPECT_FALSE(canvas().isShopOpen);
    EXPECT_FALSE(shown("UI/Menu/Shop/Window"));
    EXPECT_FALSE(shown("UI/Menu/Shop/CloseArea"));
    EXPECT_TRUE(shown("UI/Menu/Shop/ShopButton"));
    // Closing also clears the selection; -1 stands for no tab. The index must not be used on the
    // tab list without checking for it.
    EXPECT_EQ(component<TabGroup>("UI/Menu/Shop/Window/Tabs")->currentTabIdx, -1);
}

TEST_F(ShopTest, SwitchingTabsShowsOnePageAtATimeAndReopeningStartsAtTheFirstTab) {
    tapOn("UI/Menu/Shop/ShopButton");
    tapOn("UI/Menu/Shop/Window/Tabs/HatsTab");
    EXPECT_TRUE(canvas().isShopOpen);
    EXPECT_FALSE(shown(kSkins));
    EXPECT_TRUE(shown(kHats));
    // Each hat is listed as bought at cost 0, so this page has nothing for sale.
    EXPECT_EQ(listed(kHats), (std::vector<Listed>{{"Hammer Hat", "0", true},
                                                  {"Fire Hat", "0", true},
                                                  {"Air Push Hat", "0", true},
                                                  {"Dig Hat", "0", true},
                                                  {"Jump Smash Hat", "0", true}}));

    tapOn("UI/Menu/Shop/Window/CloseButton");
    EXPECT_FALSE(canvas().isShopOpen);
    EXPECT_FALSE(shown(kHats));

    // The shop was closed on Hats. Opening it again shows Skins, so the last tab is not
    // remembered.
    tapOn("UI/Menu/Shop/ShopButton");
    EXPECT_TRUE(shown(kSkins));
    EXPECT_FALSE(shown(kHats));

    // The dimmed area around the window closes the shop too.
    tapAt({540.0f, 1850.0f});  // above the window
    EXPECT_FALSE(canvas().isShopOpen);
    EXPECT_EQ(component<TapCounter>("UI/Menu/TapToStart")->taps, 0);
}

TEST_F(ShopTest, SelectingATabThatDoesNotExistHidesThePageAndSelectsNone) {
    TabGroup& tabs = *component<TabGroup>("UI/Menu/Shop/Window/Tabs");
    tabs.SelectTab(1);
    ASSERT_EQ(tabs.currentTabIdx, 1);
    // With two tabs the valid indices are 0 and 1. The cases are one below the range, the first
    // index past it, and one far past it.
    for (int bad : {-1, 2, 7}) {
        SCOPED_TRACE(bad);
        // Hats is selected again in each round so that every bad index starts from a shown page.
        // Otherwise the second and third would start from an index of -1 and prove nothing about
        // hiding.
        tabs.SelectTab(1);
        tabs.SelectTab(bad);
        EXPECT_EQ(tabs.currentTabIdx, -1);
        // CurrentTab() still returns a page after a failed selection, so it can't be used to tell
        // whether a tab is selected. The index and CurrentShop() can.
        EXPECT_EQ(tabs.CurrentTab(), find(kHats));  // the page last shown, hidden
        // The page's own flag is read because shown() would also be false under a closed window,
        // which would not prove that SelectTab hid the page.
        EXPECT_FALSE(find(kHats)->activeSelf());
        EXPECT_FALSE(find(kSkins)->activeSelf());
        EXPECT_EQ(tabs.CurrentShop(), nullptr);
    }
}

// Calls OnBuy directly for a list of one offer. A purchase needs funds of at least the cost: 400 -
// 150 leaves 250, 150 - 150 leaves 0, and 149 is refused and left untouched. An item bought before
// is accepted with 10 in hand, because no payment is asked for.
TEST_F(ShopTest, BuyingPaysTheCostOnlyWhenThePlayerCanAffordIt) {
    struct Case {
        const char* what;
        ShopItemInfo offer;
        int32_t funds;
        bool accepted;
        int32_t fundsAfter;
    } cases[] = {
        {"enough funds", {"Ember", 150, false}, 400, true, 250},
        {"exactly the cost", {"Ember", 150, false}, 150, true, 0},
        {"one short", {"Ember", 150, false}, 149, false, 149},
        {"no funds", {"Ember", 150, false}, 0, false, 0},
        {"bought before: free again", {"Ember", 150, true}, 10, true, 10},
        {"free item never bought", {"Gift", 0, false}, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the "shopItems" save entry out of this test, so that the list shown is the single
        // offer of the case and not what an earlier case bought.
        skins().serializeShopItems = false;
        skins().shopItems = {c.offer};
        // Assigning shopItems doesn't change the rows; they are rebuilt here, so the row must be
        // fetched after this call.
        skins().UpdateShop();
        setFunds(c.funds);
        // The skins recorded by the last case are dropped, so that each case starts with an empty
        // record.
        player().skins.clear();

        ShopItem& offered = item(kSkins, 0);
        // The second argument says whether the item has to be paid for. It is true for an item not
        // yet owned, even when that item costs 0.
        const bool accepted = skins().OnBuy(*offered.shopItemData, !offered.shopItemData->ItemBought());
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(player().Funds(), c.fundsAfter);
        // A purchase rebuilds the list with the item bought (cost panel hidden); a refusal
        // leaves it for sale.
        ShopItem& after = item(kSkins, 0);
        // The row is fetched again above because an accepted purchase replaces the one used for
        // the call. An item owned beforehand must stay owned, hence the "or".
        EXPECT_EQ(after.isBought, c.accepted || c.offer.isItemBought);
        EXPECT_EQ(after.itemCostPanel->activeSelf(), !after.isBought);
    }
}

TEST_F(ShopTest, BuyingASkinWearsItAndPressingAnOwnedSkinWearsItAgainForFree) {
    tapOn("UI/Menu/Shop/ShopButton");
    // The level starts the player with 400, so Frost leaves 100. The skin index handed to the
    // player is the row's position in the list, here 2.
    tapOn(*item(kSkins, 2).getComponent<engine::ui::UiRect>());  // Frost, 300
    EXPECT_EQ(player().Funds(), 100);
    EXPECT_EQ(player().skins, std::vector<int>{2});

    // 600 is more than the 100 left, so neither the funds nor the record of worn skins may change.
    tapOn(*item(kSkins, 3).getComponent<engine::ui::UiRect>());  // Gold, 600: too dear
    EXPECT_EQ(player().Funds(), 100);
    EXPECT_EQ(player().skins, std::vector<int>{2});

    tapOn(*item(kSkins, 0).getComponent<engine::ui::UiRect>());  // Classic, owned from the start
    tapOn(*item(kSkins, 2).getComponent<engine::ui::UiRect>());  // Frost, owned now
    EXPECT_EQ(player().Funds(), 100);
    // The record holds each call in order. The second 2 shows that an owned skin is put on again
    // and not skipped because it was worn before.
    EXPECT_EQ(player().skins, (std::vector<int>{2, 0, 2}));
}

TEST_F(ShopTest, BoughtSkinsSurviveARestartThroughTheSaveFile) {
    tapOn("UI/Menu/Shop/ShopButton");
    item(kSkins, 1).OnPressBuy();  // Ember, 150
    frame();

    const SaveData file = savedData();  // the entry points into it
    const SaveValue* saved = file.getEntry("shopItems");
    ASSERT_NE(saved, nullptr);
    // The entry holds the whole list, items still for sale included, and not just the purchases.
    EXPECT_EQ(*saved, SaveValue(ShopItemList{{"Classic", 0, true}, {"Ember", 150, true}, {"Frost", 300, false}, {"Gold", 600, false}}));

    // A new start: a fresh world reads the file again.
    newWorld();
    startLevel();
    // 400 - 150. The funds come back from the save too; a level starting afresh would give 400.
    EXPECT_EQ(player().Funds(), 250);
    tapOn("UI/Menu/Shop/ShopButton");
    EXPECT_EQ(listed(kSkins), (std::vector<Listed>{
                                  {"Classic", "0", true}, {"Ember", "150", true}, {"Frost", "300", false}, {"Gold", "600", false}}));
    // Pictures come from the designer's list at the same position.
    EXPECT_EQ(item(kSkins, 1).itemImage->color, skins().shopItems[1].itemSprite.color);
}

TEST_F(ShopTest, ASavedListLongerThanTheShopsOwnShowsTheExtraItemsWithoutAPicture) {
    ShopItemList saved{{"Classic", 0, true}, {"Ember", 150, false}, {"Frost", 300, false}, {"Gold", 600, false}, {"Retired", 90, true}};
    // The level is already running at this point, yet the page follows this entry, so the shop
    // reads it later than at level start. It has to be set before the tap that opens the page.
    GameFramework::SaveManager::Set("shopItems", saved);
    tapOn("UI/Menu/Shop/ShopButton");
    ASSERT_EQ(items(kSkins).size(), 5u);
    EXPECT_EQ(listed(kSkins).back(), (Listed{"Retired", "90", true}));
    // The shop has four items of its own, so position 4 has no picture to take and keeps the
    // colour of a default Sprite. Position 3, checked next, is the last one that has a picture.
    EXPECT_EQ(item(kSkins, 4).itemImage->color, Sprite{}.color);
    EXPECT_EQ(item(kSkins, 3).itemImage->color, skins().shopItems[3].itemSprite.color);
}

TEST_F(ShopTest, SkinsAddedSinceTheSaveWasWrittenAreListedAfterTheSavedOnes) {
    GameFramework::SaveManager::Set("shopItems", ShopItemList{{"Classic", 0, true}, {"Ember", 150, true}});
    tapOn("UI/Menu/Shop/ShopButton");
    // The two saved items come first with their saved state, so Ember is owned. Frost and Gold,
    // which the save lacks, follow from the shop's own list.
    EXPECT_EQ(listed(kSkins), (std::vector<Listed>{
                                  {"Classic", "0", true}, {"Ember", "150", true}, {"Frost", "300", false}, {"Gold", "600", false}}));
    // Refused with the starting 400. After setFunds(600) the same press is accepted and leaves
    // exactly 0.
    item(kSkins, 3).OnPressBuy();  // Gold, 600: too dear
    setFunds(600);
    item(kSkins, 3).OnPressBuy();
    EXPECT_EQ(player().Funds(), 0);
    const SaveData file = savedData();  // the entry points into it
    const SaveValue* saved = file.getEntry("shopItems");
    ASSERT_NE(saved, nullptr);
    // The purchase writes the merged list back, so the entry grows from two items to four.
    EXPECT_EQ(*saved, SaveValue(ShopItemList{{"Classic", 0, true}, {"Ember", 150, true}, {"Frost", 300, false}, {"Gold", 600, true}}));
}

TEST_F(ShopTest, ASaveEntryThatIsNoItemListIsReportedAndTheShopsOwnListShown) {
    GameFramework::SaveManager::Set("shopItems", int32_t{3});
    // Capture has to begin before the tap, since the message is logged while the shop opens.
    LogCapture log;
    tapOn("UI/Menu/Shop/ShopButton");
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "The save entry \"shopItems\" is not a list of shop items; the shop on Skins lists its own items."));
    EXPECT_EQ(listed(kSkins), kSkinsForSale);
    // The next purchase stores a proper list.
    item(kSkins, 1).OnPressBuy();
    const SaveData file = savedData();  // the entry points into it
    const SaveValue* stored = file.getEntry("shopItems");
    ASSERT_NE(stored, nullptr);
    // The purchase has replaced the integer with a list, so the next opening finds an entry it can
    // read.
    EXPECT_TRUE(std::holds_alternative<ShopItemList>(*stored));
}

TEST_F(ShopTest, TheTestShopListsItsThreeItemsAndLogsAndSignalsEachPurchase) {
    engine::SceneObject& stall = world->createObject("Stall", &find("UI/Menu")->transform());
    auto* shop = stall.addComponent<TestShop>();
    // A minimal row: the component's two text references name the child objects "Name" and "Cost",
    // each of which carries a UiText.
    shop->shopItemPrefab = engine::Template::fromText(
        R"({"name": "Entry", "components": [{"type": "TestShopItem", "itemNameText": "Name", "itemCostText": "Cost"}],
            "children": [{"name": "Name", "components": [{"type": "UiText"}]},
                         {"name": "Cost", "components": [{"type": "UiText"}]}]})",
        "test_shop_item");
    ASSERT_NE(shop->shopItemPrefab, nullptr);
    int signalled[3] = {0, 0, 0};
    shop->onBuyTT1.addListener([&] { ++signalled[0]; });
    shop->onBuyTT2.addListener([&] { ++signalled[1]; });
    shop->onBuyTT3.addListener([&] { ++signalled[2]; });
    shop->InitShop();
    shop->UpdateShop();

    // The log line is kept apart from the name because the two differ for the third item.
    struct Case {
        const char* name;
        int32_t cost;
        const char* logLine;
    } cases[] = {{"Auto Fasten", 200, "Auto Fasten bought."},
                 {"Manual Fasten", 100, "Manual Fasten bought."},
                 {"Linear Amount", 300, "Linear Fasten bought."}};
    setFunds(1000);
    int32_t funds = 1000;
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Gathered again in each round, so that rows replaced by the previous purchase are not
        // pressed.
        std::vector<BaseShopItem*> listedItems;
        for (engine::Transform* child : stall.transform().children())
            if (!child->sceneObject().isDestroyRequested()) listedItems.push_back(child->sceneObject().getComponent<BaseShopItem>());
        ASSERT_EQ(listedItems.size(), 3u);
        EXPECT_EQ(listedItems[i]->itemNameText->text, c.name);
        EXPECT_EQ(listedItems[i]->itemCostText->text, std::to_string(c.cost));
        LogCapture log;
        listedItems[i]->OnPressBuy();
        // The running total goes 1000, 800, 700, 400, so each price is checked on its own.
        funds -= c.cost;
        EXPECT_TRUE(log.contains(LogLevel::Information, c.logLine));
        EXPECT_EQ(player().Funds(), funds);
        EXPECT_EQ(signalled[i], 1);
    }
    // Each counter was 1 right after its own press. A total of 3 adds that no press also raised
    // the signal of another item.
    EXPECT_EQ(signalled[0] + signalled[1] + signalled[2], 3);
}

// Uses a bare World instead of the level fixture, so no player controller exists. The shop is
// given one item so that an empty page means it refused to list it, and not that it had nothing to
// show.
TEST(ShopWithoutPlayer, ASellsNothingAndSaysThePlayerControllerIsMissing) {
    engine::World world;
    engine::SceneObject& o = world.createObject("Stall");
    auto* shop = o.addComponent<Shop>();
    shop->shopItems = {{"Ember", 150, false}};
    LogCapture log;
    shop->InitShop();
    EXPECT_TRUE(log.contains(LogLevel::Error, "PlayerController is required for Shop to work!"));
    shop->UpdateShop();
    EXPECT_TRUE(o.transform().children().empty());
    // Payment is asked for with nobody to pay. The call has to return false without needing a
    // player.
    EXPECT_FALSE(shop->OnBuy(ShopItemData("Ember", 150, false, {}), true));
}

}  // namespace
