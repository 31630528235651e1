/*
 * Publishes the shop and funds widgets to an engine::TypeRegistry under string names, so that
 * designer data can reach their fields and methods. The public function runs four file-local
 * helpers in a row, and each adds its own group of entries to the one registry passed in; no other
 * state is kept. Entries pair a literal string with a member pointer, apart from one method that
 * goes through a lambda. Since the strings are separate from the C++ identifiers, renaming a
 * member leaves existing data valid, while editing a string changes the name that data must use.
 */
#include "Widgets/ShopTypes.h"

#include "Widgets/BaseShop.h"
#include "Widgets/BaseShopItem.h"
#include "Widgets/CashPile.h"
#include "Widgets/FundAnimator.h"
#include "Widgets/FundsCanvas.h"
#include "Widgets/PlayerMethodCall.h"
#include "Widgets/Shop.h"
#include "Widgets/ShopCanvas.h"
#include "Widgets/ShopItem.h"
#include "GameFramework/ShopItemInfo.h"
#include "GameFramework/UI/Sprite.h"
#include "Widgets/TabButton.h"
#include "Widgets/TabGroup.h"
#include "Widgets/TestShop.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

// These two types are registered as records, the widgets further down as components. A member left
// out of the chain, such as any other member of Sprite than `color`, is not published by this
// entry.
void RegisterRecords(engine::TypeRegistry& r) {
    r.record<Sprite>("Sprite").field("color", &Sprite::color);
    r.record<ShopItemInfo>("ShopItemInfo")
        .field("itemName", &ShopItemInfo::itemName)
        .field("itemCost", &ShopItemInfo::itemCost)
        .field("itemSprite", &ShopItemInfo::itemSprite)
        .field("onBuyItem", &ShopItemInfo::onBuyItem)
        .field("isItemBought", &ShopItemInfo::isItemBought);
}

void RegisterFunds(engine::TypeRegistry& r) {
    r.component<FundsCanvas>("FundsCanvas")
        .field("fundsText", &FundsCanvas::fundsText)
        .methodFn("FundsText", engine::HookArgumentKind::String, [](FundsCanvas& c, const engine::HookArgument& a) {
            // The published name is FundsText while the member called is SetFundsText, with the
            // argument unpacked by hand. The String kind declared for the hook and the type asked
            // of argumentAs must agree, so change both together.
            c.SetFundsText(engine::detail::argumentAs<std::string>(a));
        });
    r.component<CashPile>("CashPile").field("cashList", &CashPile::cashList);
    r.component<FundAnimator>("FundAnimator")
        .field("canvasRef", &FundAnimator::canvasRef)
        .field("notePlaceholderPrefab", &FundAnimator::notePlaceholderPrefab)
        .field("fundsPanel", &FundAnimator::fundsPanel)
        .field("cashPileParent", &FundAnimator::cashPileParent)
        .method("AnimateAllCash", &FundAnimator::AnimateAllCash);
}

// Each base is registered before the types that name it as their second argument. Derived entries
// list only what they add; the prefab, the layout values and the init, clear and update calls are
// listed once, on BaseShop.
void RegisterShops(engine::TypeRegistry& r) {
    r.component<BaseShop>("BaseShop")
        .field("shopItemPrefab", &BaseShop::shopItemPrefab)
        .field("firstItemPosition", &BaseShop::firstItemPosition)
        .field("itemSpacing", &BaseShop::itemSpacing)
        .method("InitShop", &BaseShop::InitShop)
        .method("ClearShop", &BaseShop::ClearShop)
        .method("UpdateShop", &BaseShop::UpdateShop);
    r.component<Shop>("Shop", "BaseShop")
        .field("shopItems", &Shop::shopItems)
        .field("serializeShopItems", &Shop::serializeShopItems);
    // Publishes hooks but no item list, because TestShop builds its items in code.
    r.component<TestShop>("TestShop", "BaseShop")
        .field("onBuyTT1", &TestShop::onBuyTT1)
        .field("onBuyTT2", &TestShop::onBuyTT2)
        .field("onBuyTT3", &TestShop::onBuyTT3);
    // OnPressBuy is bound here once, for the base of both item types below.
    r.component<BaseShopItem>("BaseShopItem")
        .field("itemNameText", &BaseShopItem::itemNameText)
        .field("itemCostText", &BaseShopItem::itemCostText)
        .field("itemCostPanel", &BaseShopItem::itemCostPanel)
        .method("OnPressBuy", &BaseShopItem::OnPressBuy);
    r.component<ShopItem>("ShopItem", "BaseShopItem").field("itemImage", &ShopItem::itemImage);
    // Adds no members, but the type still needs its own entry to be known by its own name.
    r.component<TestShopItem>("TestShopItem", "BaseShopItem");
}

void RegisterShopScreen(engine::TypeRegistry& r) {
    r.component<ShopCanvas>("ShopCanvas")
        .field("tabGroup", &ShopCanvas::tabGroup)
        .field("contentTransform", &ShopCanvas::contentTransform)
        .field("isShopButtonPresent", &ShopCanvas::isShopButtonPresent)
        .field("isCloseAreaPresent", &ShopCanvas::isCloseAreaPresent)
        .field("hideShopButtonOnOpen", &ShopCanvas::hideShopButtonOnOpen)
        .field("areShopTabsAlwaysVisible", &ShopCanvas::areShopTabsAlwaysVisible)
        .field("openShopImmediately", &ShopCanvas::openShopImmediately)
        .field("closeOnSameTabPress", &ShopCanvas::closeOnSameTabPress)
        .field("shopButton", &ShopCanvas::shopButton)
        .field("shopTabs", &ShopCanvas::shopTabs)
        .field("closeArea", &ShopCanvas::closeArea)
        .field("shopBG", &ShopCanvas::shopBG)
        .field("OnShopOpen", &ShopCanvas::OnShopOpen)
        .field("OnShopClose", &ShopCanvas::OnShopClose)
        .method("InitShopCanvas", &ShopCanvas::InitShopCanvas)
        .method("OpenShop", &ShopCanvas::OpenShop)
        .method("CloseShop", &ShopCanvas::CloseShop)
        .method("OnShopButtonPress", &ShopCanvas::OnShopButtonPress)
        .method("UpdateCurrentShop", &ShopCanvas::UpdateCurrentShop);
    // Only the designer's part is published: currentTab and currentTabIdx are run-time state owned
    // by SelectTab and Deselect. Mind the case of the first letter: onTabButtonPress is the hook
    // that fires, OnTabButtonPress the method that a button calls.
    r.component<TabGroup>("TabGroup")
        .field("tabs", &TabGroup::tabs)
        .field("onTabButtonPress", &TabGroup::onTabButtonPress)
        .method("InitTabs", &TabGroup::InitTabs)
        .method("SelectTab", &TabGroup::SelectTab)
        .method("Deselect", &TabGroup::Deselect)
        .method("OnTabButtonPress", &TabGroup::OnTabButtonPress)
        .method("OnTabCloseAreaPress", &TabGroup::OnTabCloseAreaPress);
    // An empty marker component, so there is nothing to list beyond its name.
    r.component<TabButton>("TabButton");
    r.component<PlayerMethodCall>("PlayerMethodCall")
        .field("method", &PlayerMethodCall::method)
        .method("CallWithInt", &PlayerMethodCall::CallWithInt)
        .method("Call", &PlayerMethodCall::Call);
}

}  // namespace

// The only function here with external linkage. A new shop type goes into the helper of its group,
// or into a new helper that must also be called from here.
void RegisterShopTypes(engine::TypeRegistry& registry) {
    RegisterRecords(registry);
    RegisterFunds(registry);
    RegisterShops(registry);
    RegisterShopScreen(registry);
}
