/*
 * Turns input events into a temporary change of one action's refill time. An event sets the target
 * to effectAmount, and each update moves the target back toward 1 while the applied factor trails
 * behind it.
 */
#include "GameFramework/ClickerModule/ActionSpeedInputTranslationMode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/ClickerModule/IIdleActions.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"

namespace GameFramework::ClickerModule {

// An index of -1 means no action is affected, so a missing player is no error then.
void ActionSpeedInputTranslationMode::OnLevelLoaded() {
    if (actionToAffect == -1) return;
    LevelManager* level = GameManager::Level();
    PlayerController* player = level ? level->playerController.get() : nullptr;
    if (!player) {
        engine::log::error("PlayerController is required for ActionSpeedInputTranslationMode to work!");
        return;
    }
    if (const auto* idle = dynamic_cast<const IIdleActions*>(player)) actionRef = idle->GetIdleActionShared(actionToAffect);
}

void ActionSpeedInputTranslationMode::OnInputEvent(InputFramework::InputEventData* /*ied*/) {
    targetEffectAmount = effectAmount;
}

void ActionSpeedInputTranslationMode::OnUpdate(float dt) {
    // The target returns toward 1 and stays between effectAmount and 1. Testing only the lower
    // bound first would, for an effectAmount above 1, throw the target between 1 and
    // effectAmount on alternate frames.
    const float low = std::min(effectAmount, 1.0f);
    const float high = std::max(effectAmount, 1.0f);
    // With effectAmount 0.5, speed 1 and dt 0.1, the target goes from 0.5 to 0.6, and a factor of
    // 1 moves a tenth of the gap, to 0.96. The clamp stops the target from passing 1.
    const float step = effectIncreaseSpeed * dt;
    float toward = targetEffectAmount;
    if (toward < 1.0f) toward += step;
    else if (toward > 1.0f) toward -= step;
    const float t = std::clamp(toward, low, high);
    targetEffectAmount = t;

    currentEffectAmount += (t - currentEffectAmount) * std::clamp(dt, 0.0f, 1.0f);
    // The weak reference does not keep the action alive; once it is gone, nothing is written.
    if (const std::shared_ptr<Action> action = actionRef.lock()) action->RechargeRate_Modifier = currentEffectAmount;
}

}  // namespace GameFramework::ClickerModule
