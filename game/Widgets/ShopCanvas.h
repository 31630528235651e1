#pragma once
// The shop screen: a shop button that opens and closes it, the tab bar, a close area and a
// background. Opening shows tab 0 and rebuilds its items; pressing the open tab again closes
// the shop (closeOnSameTabPress).

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiRect;
}
class TabGroup;

class ShopCanvas : public engine::Component {
public:
    // ---- designer data
    engine::Ref<TabGroup> tabGroup;
    engine::Ref<engine::ui::UiRect> contentTransform;  ///< the scrolling content
    bool isShopButtonPresent = true;
    bool isCloseAreaPresent = true;
    bool hideShopButtonOnOpen = true;
    bool areShopTabsAlwaysVisible = false;
    bool openShopImmediately = false;
    bool closeOnSameTabPress = true;
    engine::Ref<engine::SceneObject> shopButton;
    engine::Ref<engine::SceneObject> shopTabs;
    engine::Ref<engine::SceneObject> closeArea;
    engine::Ref<engine::SceneObject> shopBG;
    engine::EventHook<> OnShopOpen;
    engine::EventHook<> OnShopClose;

    // ---- state
    bool isShopOpen = false;
    bool isShopInitialized = false;

    void InitShopCanvas();
    void OpenShop();
    void CloseShop();
    void OnShopButtonPress();
    /// After a tab press: closes on a second press of the open tab, otherwise shows the tab's
    /// items from the top.
    void UpdateCurrentShop(bool wasSameTab);

    void onStart() override;
};
