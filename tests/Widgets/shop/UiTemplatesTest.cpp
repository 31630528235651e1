// Every shipped UI template loads without a data error, builds its screen with the component
// the scenes rely on, and keeps its internal references inside the copy.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Arena/ItemUnlockCanvas.h"
#include "Arena/PlayerNameField.h"
#include "Arena/ItemUnlockPanel.h"
#include "Widgets/CashPile.h"
#include "Widgets/FundAnimator.h"
#include "Widgets/FundsCanvas.h"
#include "Widgets/ShopCanvas.h"
#include "Widgets/ShopItem.h"
#include "Widgets/TabGroup.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "tests/common/ArenaTestEnvironment.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Each instantiation is a plain function, so the table below can store checks for different
// component types behind one function pointer type.
template <class T>
bool hasComponent(engine::SceneObject& o) {
    return o.getComponent<T>() != nullptr;
}

TEST(ShippedUiTemplates, LoadWithoutADataErrorAndCarryTheirScreensComponent) {
    gametest::ArenaTestEnvironment env(HAT_CONTENT_DIR);
    // A template cached by an earlier test would not be read again, and an error in its file would
    // go unnoticed here.
    engine::Template::clearCache();
    struct Case {
        const char* path;
        bool (*hasRootComponent)(engine::SceneObject&);
    } cases[] = {
        {"templates/ui/unlock_canvas.json", hasComponent<ItemUnlockCanvas>},
        {"templates/ui/funds_canvas.json", hasComponent<FundsCanvas>},
        {"templates/ui/banknote.json", hasComponent<engine::ui::UiRect>},
        {"templates/ui/shop_canvas.json", hasComponent<ShopCanvas>},
        {"templates/ui/shop_item.json", hasComponent<ShopItem>},
        {"templates/ui/name_field.json", hasComponent<PlayerNameField>},
    };
    engine::World world;
    engine::SceneObject& canvas = world.createObject("UI");
    // The screens are built under a parent with a Canvas, as UI elements need one above them.
    canvas.addComponent<engine::ui::Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each template ties the messages to the path in the trace. It starts
        // before the load, so it covers both reading the file and building the copy.
        LogCapture log;
        std::shared_ptr<const engine::Template> tmpl = engine::Template::load(c.path);
        // The template is dereferenced on the next line, so a failed load has to end the test
        // here.
        ASSERT_NE(tmpl, nullptr);
        engine::SceneObject* copy = world.instantiate(*tmpl, &canvas.transform());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(c.hasRootComponent(*copy));
        // Compared with an empty list and not tested with empty(), so that a failure prints the
        // messages themselves.
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{});
    }
    // Drops the cached templates, so that later tests load their own.
    engine::Template::clearCache();
}

TEST(ShippedUiTemplates, TheScreensReferencesPointIntoTheirOwnCopy) {
    gametest::ArenaTestEnvironment env(HAT_CONTENT_DIR);
    engine::Template::clearCache();
    engine::World world;
    engine::SceneObject& canvas = world.createObject("UI");
    canvas.addComponent<engine::ui::Canvas>();
    // The loaded template is dereferenced without a check, so each path must load. The shared
    // pointer is a temporary that lives until the end of the statement; the copy is used long
    // after that.
    auto make = [&](const char* path) { return world.instantiate(*engine::Template::load(path), &canvas.transform()); };

    engine::SceneObject* unlockObject = make("templates/ui/unlock_canvas.json");
    auto* unlock = unlockObject->getComponent<ItemUnlockCanvas>();
    // References that are followed further down are asserted, because a null one would crash the
    // test. Those that only have to be set use EXPECT, so one run reports every one that is
    // missing.
    ASSERT_NE(unlock->fgImage.get(), nullptr);
    EXPECT_EQ(unlock->fgImage->fillMethod, engine::ui::UiFillMethod::Vertical);
    ASSERT_NE(unlock->unlockButton.get(), nullptr);
    EXPECT_NE(unlock->itemNameText.get(), nullptr);
    EXPECT_NE(unlock->raysGO.get(), nullptr);
    EXPECT_NE(unlock->itemUnlockPanel.get(), nullptr);
    // A non-null reference could still point at another object. The button's parent being the root
    // just built shows that the reference was resolved inside this copy.
    EXPECT_EQ(&unlock->unlockButton->sceneObject().transform().parent()->sceneObject(), unlockObject);

    engine::SceneObject* fundsObject = make("templates/ui/funds_canvas.json");
    EXPECT_NE(fundsObject->getComponent<FundsCanvas>()->fundsText.get(), nullptr);
    auto* animator = fundsObject->getComponent<FundAnimator>();
    // Here the reference goes to the root of the copy itself, not to a child.
    EXPECT_EQ(animator->canvasRef.get(), fundsObject);
    EXPECT_NE(animator->fundsPanel.get(), nullptr);
    EXPECT_NE(animator->notePlaceholderPrefab, nullptr);

    engine::SceneObject* shopObject = make("templates/ui/shop_canvas.json");
    auto* shop = shopObject->getComponent<ShopCanvas>();
    ASSERT_NE(shop->tabGroup.get(), nullptr);
    EXPECT_EQ(shop->tabGroup->tabs.size(), 2u);
    // The count alone would pass with empty slots, so each tab reference is checked as well.
    for (const auto& tab : shop->tabGroup->tabs) EXPECT_NE(tab.get(), nullptr);
    EXPECT_NE(shop->contentTransform.get(), nullptr);
    EXPECT_NE(shop->shopButton.get(), nullptr);
    EXPECT_NE(shop->closeArea.get(), nullptr);
    EXPECT_NE(shop->shopBG.get(), nullptr);

    auto* name = make("templates/ui/name_field.json")->getComponent<PlayerNameField>();
    // The input field lies between the screen and its two texts, so it must be there before they
    // can be reached through it.
    ASSERT_NE(name->playerNameField.get(), nullptr);
    EXPECT_NE(name->playerNameField->textComponent.get(), nullptr);
    EXPECT_NE(name->playerNameField->placeholder.get(), nullptr);
    engine::Template::clearCache();
}

}  // namespace
