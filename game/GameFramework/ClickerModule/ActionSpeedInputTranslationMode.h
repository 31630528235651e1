#pragma once
// Slows (or speeds) a clicker action's refill while the player touches: every record the mode
// receives sets the target speed factor to effectAmount, and every frame while active the target
// moves back toward 1 at effectIncreaseSpeed per second, never past effectAmount or 1, while the
// applied factor follows it with a lag (a step of dt of the remaining difference) and is written
// to the action's RechargeRate_Modifier.
//
// The action is the player controller's action at actionToAffect (-1 switches the mode off),
// found when the game starts; the player must be an idle controller (IIdleActions). Without one
// the factors still run but affect nothing.
//
// It translates every record it is subscribed to, also while inactive.
//
// Data: {"type": "ActionSpeedInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 1},
//        "connectedInputEvents": ["UpdateInput"], "actionToAffect": 0, "effectAmount": 0.5}

#include <memory>

#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"

namespace GameFramework::ClickerModule {

class Action;

class ActionSpeedInputTranslationMode : public EC::InputTranslationMode {
public:
    // Designer fields.
    /// Position in the player's actions list; -1 disables the mode.
    int actionToAffect = -1;
    /// Factor the target drops (or jumps) to on each record, > 0; below 1 the action refills
    /// faster (the factor multiplies the refill time).
    float effectAmount = 1.0f;
    /// Factor units per second at which the target returns toward 1.
    float effectIncreaseSpeed = 1.0f;

    // State.
    float targetEffectAmount = 1.0f;
    /// The factor applied to the action.
    float currentEffectAmount = 1.0f;

    /// The affected action, or null (none found, or the controller dropped it).
    Action* ActionRef() const { return actionRef.lock().get(); }

    void OnLevelLoaded() override;
    void OnUpdate(float dt) override;
    void OnInputEvent(InputFramework::InputEventData* ied) override;

private:
    std::weak_ptr<Action> actionRef;
};

}  // namespace GameFramework::ClickerModule
