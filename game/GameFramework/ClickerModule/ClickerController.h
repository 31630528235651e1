#pragma once
// The player of a clicker game: a player controller that owns a list of clicker actions and ticks
// them every frame while the game runs.
//
// The list is supplied before creation completes, either by code or, when none is supplied, from
// the descriptions of the `actionButtons` (each button's description becomes one action shown on
// that button, in list order; a button without a description adds none). Without any list the
// controller reports it on creation and every frame, as an unconfigured controller should.
//
// The checkpoint copy `actionsCache` holds the same action objects, not copies (IdleController).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Ref.h"

namespace GameFramework::ClickerModule {

class ActionButton;
class ActionDescription;

using ActionList = std::vector<std::shared_ptr<Action>>;

class ClickerController : public PlayerController {
public:
    std::vector<engine::Ref<ActionButton>> actionButtons;  ///< designer list
    std::optional<ActionList> actions;       ///< absent until supplied or built
    std::optional<ActionList> actionsCache;  ///< checkpoint copy (subclasses)

    ClickerController();

    const std::optional<ActionList>& Actions() const { return actions; }

    /// The action at `idx`, or null for an absent list or a position outside it.
    Action* GetIdleAction(int idx) const;
    static float GetIdleActionMaxAmount(const Action* ia);     ///< 0 for null
    static float GetIdleActionRechargeRate(const Action* ia);  ///< 0 for null
    static int32_t GetIdleActionMaxAmountInt(const Action* ia);     ///< truncated toward zero
    static int32_t GetIdleActionRechargeRateInt(const Action* ia);  ///< truncated toward zero
    /// +1 to the action's MaxAmount_Level; an unknown index logs and changes nothing.
    void IncrementActionMaxAmtLevel(int idx);
    /// +1 to the action's RechargeRate_Level; an unknown index logs and changes nothing.
    void IncrementActionRechargeLevel(int idx);
    /// Pays the player the action's maximum amount (a full meter's worth, truncated): the
    /// usual effect of a collecting action, bound in data to its perform hook.
    void AddActionAmountToFunds(int idx);
    /// InitActionUI() on every action present; reports an absent list.
    void InitActions();

    void onCreate() override;
    void onFrame() override;

protected:
    /// `actions` from the buttons' descriptions, when nothing supplied a list.
    void BuildActionsFromButtons();
    /// `actions` from descriptions owned by this controller, when nothing supplied a list.
    void BuildActionsFromDescriptions(const std::vector<ActionDescription*>& descriptions);
    /// UpdateAction() on every action present; false when the list is absent.
    bool UpdateActions();
    /// Reset() on every action present.
    void ResetActions();
    /// InitActionUI() on every action present.
    void InitActionUIs();

private:
    Action* UpgradeTarget(int idx, const char* operation) const;
};

}  // namespace GameFramework::ClickerModule
