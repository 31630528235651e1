#pragma once
// A locked zone that opens once the player has delivered its goods and money: while locked it
// shows one entry per requirement (an icon colour and the amount still missing) on its grid
// panel; the last delivery unlocks it, which turns its controlled objects on, its counter
// objects off, runs onUnlock and deactivates the area's own object.
//
// Requirements are keyed by the description asset itself (each at most once; the data check
// refuses a repeat). Goods arrive one at a time from a hand-over spot (UserInteractionHandler,
// AddResource); money flows in by itself once a spot has set DeductFunds: every frame
// 250 × frame time (truncated) of the level player's funds, never more than they hold, until
// only depositAmount is missing. The flag stays set when the player leaves the spot; the next
// hand-over that finds no money to pay clears it. Money is added to the area only once the
// player's funds have paid it.
//
// Entries are laid out one under another from the panel's top; each extra entry moves the
// panel's parent rectangle by gridPanelHeightAdjustment and grows it by
// gridPanelHeightStretchAdjustment (canvas units, along the screen's vertical).

#include <cstdint>
#include <memory>
#include <vector>

#include "Economy/ItemDescription.h"
#include "Economy/NumberedItem.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}
namespace GameFramework {
class PlayerController;
}

class Area : public engine::Component {
public:
    /// Money flows in at this many funds per second while DeductFunds is set.
    static constexpr float kFundsDrainPerSecond = 250.0f;

    // ---- Designer data ---------------------------------------------------------------------
    std::vector<NumberedItem> itemsRequiredToUnlock;  ///< goods and amounts; each asset once
    bool isLockedAtStart = true;
    std::vector<engine::Ref<engine::SceneObject>> controlledGOs;         ///< activated on unlock
    std::vector<engine::Ref<engine::SceneObject>> controlledCounterGOs;  ///< deactivated on unlock
    engine::EventHook<> onUnlock;
    engine::Ref<engine::SceneObject> gridPanel;
    /// One requirement entry: a UiImage and a UiText among its objects.
    std::shared_ptr<const engine::Template> gridItemPrefab;
    float gridPanelHeightAdjustment = -75.0f;        ///< canvas units per extra entry
    float gridPanelHeightStretchAdjustment = 15.0f;  ///< canvas units per extra entry
    /// The description that stands for money among the requirements.
    ItemDescriptionRef moneyDesc;
    int32_t depositAmount = 0;  ///< money the drain leaves unpaid, funds

    // ---- Operations ------------------------------------------------------------------------
    /// The description (this asset) is still required.
    bool NeedsResource(const ItemDescription* stackableItem) const;
    bool NeedsFunds() const { return NeedsResource(moneyDesc.get()); }
    /// Counts `amount` of the item against its requirement while locked; a met requirement
    /// goes (with its entry) and the last one unlocks the area. Unneeded items change nothing.
    void AddResource(const ItemDescription* stackableItem, int32_t amount);
    /// Unlocks (once): see the file comment. The argument has no effect.
    void UnlockArea(bool playSpawnAnim);
    void CheckRequirementCompletion();
    void SetupResourcesUI();

    /// Amount of the item still missing (0 when not required).
    int32_t RemainingAmount(const ItemDescription* item) const;
    /// The requirement entry of the item, or null.
    engine::SceneObject* EntryOf(const ItemDescription* item) const;

    bool IsLocked() const { return isLocked; }
    void SetIsLocked(bool value) { isLocked = value; }
    bool DeductFunds() const { return deductFunds; }
    void SetDeductFunds(bool value) { deductFunds = value; }

    void onCreate() override;
    void onFrame() override;

private:
    struct Requirement {
        ItemDescriptionRef item;
        int32_t remaining = 0;
        engine::Ref<engine::SceneObject> entry;  // unlockItemsUIMap's entry for the item
    };
    Requirement* Find(const ItemDescription* item);
    const Requirement* Find(const ItemDescription* item) const;
    void ShowAmount(const Requirement& requirement) const;
    void DrainFunds(GameFramework::PlayerController& player);

    bool isLocked = true;
    bool deductFunds = false;
    std::vector<Requirement> itemRequirementMap;  // in the order of itemsRequiredToUnlock
};
