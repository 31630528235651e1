#pragma once
// The tabs of a shop screen: one page object per tab, each with its shop; at most one page is
// shown. currentTabIdx is -1 while no tab is selected (the last page shown stays currentTab,
// hidden).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

class BaseShop;

class TabGroup : public engine::Component {
public:
    engine::Ref<engine::SceneObject> currentTab;
    std::vector<engine::Ref<engine::SceneObject>> tabs;  ///< editor-set; each carries a BaseShop
    int32_t currentTabIdx = -1;
    /// After every tab press: true when the pressed tab was already the selected one.
    engine::EventHook<bool> onTabButtonPress;

    engine::SceneObject* CurrentTab() const { return currentTab.get(); }
    /// The shop of the selected tab, or null when none is selected.
    BaseShop* CurrentShop() const;

    /// InitShop on the shop of every tab.
    void InitTabs();
    /// Hides the current page; shows tab `idx` when valid (else no tab is selected).
    void SelectTab(int idx);
    /// Hides the current page; no tab selected.
    void Deselect();
    /// Selects `tabIdxToOpen` when it is not the selected tab, then notifies onTabButtonPress.
    void OnTabButtonPress(int tabIdxToOpen);
    /// A press outside the tabs does nothing.
    void OnTabCloseAreaPress() {}
};
