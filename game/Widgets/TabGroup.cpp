/*
 * Switches shop pages by deactivating one page object and activating another, with currentTabIdx
 * telling whether a tab is selected.
 */
#include "Widgets/TabGroup.h"

#include "Widgets/BaseShop.h"
#include "engine/core/SceneObject.h"

namespace {
BaseShop* shopOf(engine::SceneObject* tab) { return tab ? tab->getComponent<BaseShop>() : nullptr; }
}  // namespace

// The index is tested first because currentTab still refers to the hidden page after Deselect.
BaseShop* TabGroup::CurrentShop() const { return currentTabIdx >= 0 ? shopOf(currentTab.get()) : nullptr; }

void TabGroup::InitTabs() {
    for (const engine::Ref<engine::SceneObject>& tab : tabs)
        if (BaseShop* shop = shopOf(tab.get())) shop->InitShop();
}

void TabGroup::SelectTab(int idx) {
    if (engine::SceneObject* shown = currentTab.get()) shown->setActive(false);
    engine::SceneObject* next = idx >= 0 && idx < static_cast<int>(tabs.size()) ? tabs[idx].get() : nullptr;
    if (!next) {
        currentTabIdx = -1;
        return;
    }
    currentTabIdx = idx;
    currentTab = next;
    next->setActive(true);
}

void TabGroup::Deselect() {
    if (engine::SceneObject* shown = currentTab.get()) shown->setActive(false);
    currentTabIdx = -1;
}

void TabGroup::OnTabButtonPress(int tabIdxToOpen) {
    // Read before SelectTab overwrites it. Pressing tab 1 while tab 0 is open passes false to the
    // hook; pressing 1 again passes true and leaves the page alone.
    const int previous = currentTabIdx;
    if (tabIdxToOpen != previous) SelectTab(tabIdxToOpen);
    onTabButtonPress.invoke(tabIdxToOpen == previous);
}
