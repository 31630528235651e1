/*
 * Installs a perform function that looks up the level's player at perform time, so the description
 * can be built before any level exists.
 */
#include "GameFramework/ClickerModule/TestActionDescription.h"

#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Log.h"

namespace GameFramework::ClickerModule {

TestActionDescription::TestActionDescription() {
    performAction = [](Action* action) {
        if (!action) return false;
        // Runs before the lookups, so the meter is empty even when the perform then fails.
        action->CurrentAmount = 0.0f;
        LevelManager* level = GameManager::Level();
        if (!level) {
            engine::log::error("Cannot add funds as there is no level manager! In TestActionDescription.");
            return false;
        }
        PlayerController* controller = level->GetPlayerController();  // logs when the level has none
        if (!controller) return false;
        // The action's success is whatever AddFunds reports.
        return controller->AddFunds(kFundsPerPerform);
    };
}

}  // namespace GameFramework::ClickerModule
