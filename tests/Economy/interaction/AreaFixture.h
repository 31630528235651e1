/*
 * Builds on a stacks world to set up a tagged player with funds and a carried stack, then makes
 * locked areas and put-only spots around it. SetUp must finish first, because MakeArea uses the
 * money item and the entry template created there. A spot then takes an area, and Run advances the
 * world in fixed steps so that drains and hand-overs happen at countable frames. The bridge,
 * fence, panel and frame pointers describe the area made last, while the unlock counter adds up
 * over every area of a test.
 */
#pragma once
// A locked area in a level whose player controller the area and its hand-over spot find through
// the game manager, as in a running level (the managers are wired by hand, their objects left
// inactive so no level start-up runs).

#include "tests/common/LevelOfPlayer.h"
#include <memory>
#include <string>
#include <vector>

#include "Economy/Area.h"
#include "Economy/UserInteractionHandler.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiRect.h"
#include "tests/Economy/stacks/StacksFixture.h"

namespace areatest {

class AreaWorld : public stackstest::ContentStacksWorld {
protected:
    // A sixteenth of a second is exact in binary floating point, so 8 steps add up to exactly 0.5
    // s and tests can count frames without tolerances.
    static constexpr float kStep = 1.0f / 16.0f;

    AreaWorld() : ContentStacksWorld(HAT_CONTENT_DIR) {}
    void SetUp() override {
        ContentStacksWorld::SetUp();
        engine::SceneObject& player = world.createObject("Player");
        player.setTag("Player");
        controller = player.addComponent<GameFramework::PlayerController>();
        controller->playHapticsOnFundsChange = false;
        collider = player.addComponent<engine::BoxCollider>();
        // Six places on the back, which bounds how many items a test can load.
        back = &MakeStack("Back", glm::vec3(0.0f), 6);
        back->transform().setParent(&player.transform());
        testlevel::makeLevelOf(world, *controller);
        // Tests that need particular funds must assign them after this tick, or the start would
        // overwrite them.
        world.tick(kStep);  // the controller's start sets its funds to the default
        // Money is a plain item description rather than a stackable one, so it is paid from the
        // funds and not carried on the back.
        money = std::make_shared<ItemDescription>();
        money->itemName = "Money";
        plank = stackstest::MakeItem("Plank");
        log_ = stackstest::MakeItem("Log");
        entryTemplate = engine::Template::fromText(R"({"name": "Entry", "components": [
            {"type": "UiRect", "sizeDelta": [200, 60]}],
          "children": [{"name": "Icon", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
                       {"name": "Amount", "components": [{"type": "UiRect"}, {"type": "UiText"}]}]})",
                                                   "entry.json");
        ASSERT_TRUE(entryTemplate);
    }

    /// An area needing `required`, with a bridge it opens and a fence it removes.
    Area& MakeArea(std::vector<NumberedItem> required, bool lockedAtStart = true) {
        engine::SceneObject& o = world.createObject("Area");
        // The area stays inactive until its fields and the unlock listener are in place. An area
        // that isn't locked at start unlocks during the activation below, and a listener added
        // later would miss it.
        o.setActive(false);
        auto* area = o.addComponent<Area>();
        area->itemsRequiredToUnlock = std::move(required);
        area->isLockedAtStart = lockedAtStart;
        area->moneyDesc = money;
        // The bridge starts hidden and the fence visible, the reverse of the unlocked state, so an
        // unlock has to flip both.
        bridge = &world.createObject("Bridge");
        bridge->setActive(false);
        fence = &world.createObject("Fence");
        area->controlledGOs = {bridge};
        area->controlledCounterGOs = {fence};
        engine::SceneObject& frame = world.createObject("Frame", &o.transform());
        frameRect = frame.addComponent<engine::ui::UiRect>();
        frameRect->sizeDelta = glm::vec2(240.0f, 100.0f);
        panel = &world.createObject("Panel", &frame.transform());
        panel->addComponent<engine::ui::UiRect>();
        area->gridPanel = panel;
        area->gridItemPrefab = entryTemplate;
        area->onUnlock.addListener([this] { ++unlocks; });
        o.setActive(true);
        return *area;
    }
    UserInteractionHandler& Spot(Area& area) {
        engine::SceneObject& o = world.createObject("Spot");
        auto* spot = o.addComponent<UserInteractionHandler>();
        spot->storageUseType = UserInteractionType::Put;
        spot->userMatchTag = "Player";
        // Without storage the spot hands its goods to the area.
        spot->useStorage = false;
        spot->area = &area;
        return *spot;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.tick(kStep);
    }

    GameFramework::PlayerController* controller = nullptr;
    engine::Collider* collider = nullptr;
    Stack* back = nullptr;
    ItemDescriptionRef money;
    // The log item is log_, since log is the fixture's record of messages.
    StackableItemRef plank, log_;
    std::shared_ptr<const engine::Template> entryTemplate;
    engine::SceneObject* bridge = nullptr;
    engine::SceneObject* fence = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::ui::UiRect* frameRect = nullptr;
    int unlocks = 0;
};

}  // namespace areatest
