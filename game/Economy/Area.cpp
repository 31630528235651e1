/*
 * Tracks what is still owed and opens the zone when nothing is. Creation copies the requirements
 * into itemRequirementMap and builds an entry for each; after that, delivered goods and drained
 * money both go through AddResource, which lowers the count, drops a met requirement and unlocks
 * once the list is empty. Count and entry sit in one record, so the display is updated along with
 * the number.
 */
#include "Economy/Area.h"

#include <string>

#include "Economy/StackableItemDescription.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

GameFramework::PlayerController* LevelPlayer() {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    return level ? level->playerController.get() : nullptr;
}

}  // namespace

void Area::onCreate() {
    isLocked = isLockedAtStart;
    if (!isLocked) {
        // An area open from the start runs the full unlock, so onUnlock fires during creation and
        // no entries are built.
        UnlockArea(false);
        return;
    }
    itemRequirementMap.clear();
    for (const NumberedItem& required : itemsRequiredToUnlock)
        if (required.itemDesc) itemRequirementMap.push_back({required.itemDesc, required.amount, {}});
    SetupResourcesUI();
}

// A null item finds nothing, so an unset moneyDesc reads as no money needed. The result points
// into the vector and must not be kept across an erase.
Area::Requirement* Area::Find(const ItemDescription* item) {
    for (Requirement& r : itemRequirementMap)
        if (item && r.item.get() == item) return &r;
    return nullptr;
}

const Area::Requirement* Area::Find(const ItemDescription* item) const {
    for (const Requirement& r : itemRequirementMap)
        if (item && r.item.get() == item) return &r;
    return nullptr;
}

bool Area::NeedsResource(const ItemDescription* stackableItem) const { return Find(stackableItem) != nullptr; }

int32_t Area::RemainingAmount(const ItemDescription* item) const {
    const Requirement* r = Find(item);
    return r ? r->remaining : 0;
}

engine::SceneObject* Area::EntryOf(const ItemDescription* item) const {
    const Requirement* r = Find(item);
    return r ? r->entry.get() : nullptr;
}

void Area::SetupResourcesUI() {
    engine::SceneObject* panel = gridPanel.get();
    if (!panel || !gridItemPrefab) return;
    engine::ui::UiRect* panelParent = nullptr;
    if (engine::Transform* parent = panel->transform().parent())
        panelParent = parent->sceneObject().getComponent<engine::ui::UiRect>();
    float nextTop = 0.0f;
    for (size_t i = 0; i < itemRequirementMap.size(); ++i) {
        Requirement& requirement = itemRequirementMap[i];
        engine::SceneObject* entry = world().instantiate(*gridItemPrefab, &panel->transform());
        if (!entry) return;
        if (auto* rect = entry->getComponent<engine::ui::UiRect>()) {
            // Entries stack downwards: with heights of 100 they sit at 0, -100 and -200.
            rect->anchoredPosition.y = nextTop;
            nextTop -= rect->sizeDelta.y;
        }
        // The first entry leaves the parent as authored. With the default values, three entries
        // move it by 2 × -75 = -150 and grow it by 2 × 15 = 30.
        if (i > 0 && panelParent) {
            panelParent->anchoredPosition.y += gridPanelHeightAdjustment;
            panelParent->sizeDelta.y += gridPanelHeightStretchAdjustment;
        }
        // The content's icons are plain colours: a stackable item shows the colour of its pile.
        const auto* stackable = dynamic_cast<const StackableItemDescription*>(requirement.item.get());
        auto* image = entry->getComponentInChildren<engine::ui::UiImage>(true);
        if (image && stackable && !stackable->itemMaterials.empty()) image->color = stackable->itemMaterials[0].baseColor;
        requirement.entry = entry;
        ShowAmount(requirement);
    }
}

void Area::ShowAmount(const Requirement& requirement) const {
    engine::SceneObject* entry = requirement.entry.get();
    if (!entry) return;
    if (auto* text = entry->getComponentInChildren<engine::ui::UiText>(true)) text->setText(std::to_string(requirement.remaining));
}

void Area::AddResource(const ItemDescription* stackableItem, int32_t amount) {
    if (!isLocked) return;
    Requirement* requirement = Find(stackableItem);
    if (!requirement) return;
    // A surplus is not carried over: 5 delivered against 3 leaves -2, which counts as met.
    requirement->remaining -= amount;
    ShowAmount(*requirement);
    if (requirement->remaining <= 0) {
        if (engine::SceneObject* entry = requirement->entry.get()) world().destroy(entry);
        // The pointer's distance from the first element gives the index to erase. The requirement
        // pointer is invalid afterwards, so the entry is destroyed first.
        itemRequirementMap.erase(itemRequirementMap.begin() + (requirement - itemRequirementMap.data()));
    }
    CheckRequirementCompletion();
}

void Area::CheckRequirementCompletion() {
    if (itemRequirementMap.empty()) UnlockArea(true);
}

void Area::UnlockArea(bool) {
    // Cleared before the listeners run, so an AddResource call made from onUnlock returns at once.
    isLocked = false;
    deductFunds = false;
    for (const engine::Ref<engine::SceneObject>& object : controlledGOs)
        if (engine::SceneObject* o = object.get()) o->setActive(true);
    for (const engine::Ref<engine::SceneObject>& object : controlledCounterGOs)
        if (engine::SceneObject* o = object.get()) o->setActive(false);
    onUnlock.invoke();
    // Comes last, so the controlled objects are switched and the listeners called before this
    // object goes inactive.
    sceneObject().setActive(false);
}

void Area::onFrame() {
    if (!deductFunds || !isLocked || !NeedsFunds()) return;
    if (GameFramework::PlayerController* player = LevelPlayer()) DrainFunds(*player);
}

void Area::DrainFunds(GameFramework::PlayerController& player) {
    const int32_t remaining = RemainingAmount(moneyDesc.get());
    // The cast drops the fraction: a frame of 0.03 s gives 7.5, so 7 is drained.
    int32_t step = static_cast<int32_t>(kFundsDrainPerSecond * world().time().deltaTime);
    if (step > player.Funds()) step = player.Funds();
    // The last step is cut to stop at the deposit: with 100 missing, a deposit of 98 and a step of
    // 7, the player pays 2.
    const int32_t amount = remaining - depositAmount < step ? remaining - depositAmount : step;
    // Only money the player has paid counts: a refused deduction (nothing left to drain, or
    // less than the deposit missing) must not change the requirement.
    if (player.DeductFunds(amount)) AddResource(moneyDesc.get(), amount);
}
