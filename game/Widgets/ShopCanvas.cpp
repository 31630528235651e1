/*
 * Switches the parts of the shop screen on and off and keeps isShopOpen in step with them.
 * Initialisation subscribes to the tab group, whose presses arrive in UpdateCurrentShop; that
 * either closes the shop or rebuilds the current tab's items. Initialisation has to come before
 * opening, so that the listener is in place.
 */
#include "Widgets/ShopCanvas.h"

#include "Widgets/BaseShop.h"
#include "Widgets/TabGroup.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace {
// Unset references are skipped, so optional parts can be left empty.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}
}  // namespace

void ShopCanvas::onStart() {
    // Skipped if the canvas was already initialised, since a second run would add a second tab
    // listener.
    if (!isShopInitialized) InitShopCanvas();
}

void ShopCanvas::InitShopCanvas() {
    TabGroup* tabs = tabGroup.get();
    if (!tabs) {
        engine::log::error("ShopCanvas on " + sceneObject().name() + " has no tabGroup; the shop cannot open.");
        return;
    }
    // The listener captures a reference and tests it on each press instead of relying on a raw
    // this pointer.
    const engine::Ref<ShopCanvas> self(this);
    tabs->onTabButtonPress.addListener([self](bool wasSameTab) {
        if (ShopCanvas* canvas = self.get()) canvas->UpdateCurrentShop(wasSameTab);
    });
    setActive(shopButton, isShopButtonPresent);
    setActive(shopTabs, areShopTabsAlwaysVisible);
    setActive(closeArea, false);
    setActive(shopBG, false);
    tabs->InitTabs();
    isShopInitialized = true;
    // Comes last because opening presses a tab, which needs the listener and the initialised tabs.
    if (openShopImmediately) OpenShop();
}

void ShopCanvas::OpenShop() {
    if (isShopOpen) return;
    if (!areShopTabsAlwaysVisible) setActive(shopTabs, true);
    if (isShopButtonPresent && hideShopButtonOnOpen) setActive(shopButton, false);
    if (isCloseAreaPresent) setActive(closeArea, true);
    // Set before the tab press below, because UpdateCurrentShop returns at once while this is
    // false.
    isShopOpen = true;
    setActive(shopBG, true);
    if (TabGroup* tabs = tabGroup.get()) tabs->OnTabButtonPress(0);
    OnShopOpen.invoke();
}

void ShopCanvas::CloseShop() {
    if (!isShopOpen) return;
    if (!areShopTabsAlwaysVisible) setActive(shopTabs, false);
    if (isShopButtonPresent && hideShopButtonOnOpen) setActive(shopButton, true);
    if (isCloseAreaPresent) setActive(closeArea, false);
    setActive(shopBG, false);
    if (TabGroup* tabs = tabGroup.get()) tabs->Deselect();
    isShopOpen = false;
    OnShopClose.invoke();
}

void ShopCanvas::OnShopButtonPress() {
    if (isShopOpen)
        CloseShop();
    else
        OpenShop();
}

void ShopCanvas::UpdateCurrentShop(bool wasSameTab) {
    if (!isShopOpen) return;
    if (wasSameTab && closeOnSameTabPress) {
        CloseShop();
        return;
    }
    // Scrolls back to the top, so the new list does not start at the previous tab's position.
    if (engine::ui::UiRect* content = contentTransform.get()) content->anchoredPosition.y = 0.0f;
    if (!sceneObject().activeSelf()) sceneObject().setActive(true);
    TabGroup* tabs = tabGroup.get();
    if (BaseShop* shop = tabs ? tabs->CurrentShop() : nullptr) shop->UpdateShop();
}
