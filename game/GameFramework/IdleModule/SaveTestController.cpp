#include "GameFramework/IdleModule/SaveTestController.h"

#include <string>
#include <variant>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace GameFramework::IdleModule {

void SaveTestController::onCreate() {
    PlayerController::onCreate();
    std::vector<ClickerModule::ActionDescription*> descriptions;
    descriptions.reserve(idleActionDescArchetypes.size());
    for (const auto& entry : idleActionDescArchetypes) descriptions.push_back(entry.Instance());
    BuildActionsFromDescriptions(descriptions);
    ListenForCompletedActions();
    // At once, from the entity's object: the entity may gather its own list after this hook.
    if (EC::Entity* e = entity.get()) animationComponent = e->sceneObject().getComponent<EC::AnimationComponent>();
}

void SaveTestController::GameStart() {
    SaveCheckpoint();
    InitActionUIs();
    LoadFunds();
    SaveManager::Save();
}

void SaveTestController::LoadFunds() {
    const SaveValue value = SaveManager::HandleSave(kFundsKey, funds);
    if (const int32_t* saved = std::get_if<int32_t>(&value)) {
        if (*saved >= 0) {
            funds = *saved;
        } else {  // an edited file; funds are never negative
            engine::log::warning(std::string("Save entry \"") + kFundsKey + "\" is negative (" + std::to_string(*saved) +
                                 "); using 0. In SaveTestController.");
            funds = 0;
            SaveManager::Set(kFundsKey, funds);
        }
    } else if (!std::holds_alternative<std::monostate>(value)) {  // none: the save manager logged it
        engine::log::warning(std::string("Save entry \"") + kFundsKey + "\" is not a 32-bit integer; keeping " +
                             std::to_string(funds) + ". In SaveTestController.");
        SaveManager::Set(kFundsKey, funds);
    }
    fundsLoaded_ = true;
    // The saved amount is where the game resumes, not a gain to count up to.
    visualFunds = static_cast<float>(funds);
    ShowFunds(funds);
}

void SaveTestController::SaveCheckpoint() {
    actionsCache = actions ? *actions : ClickerModule::ActionList{};
    fundsCache = funds;
}

void SaveTestController::OnFundsChanged() {
    IdleController::OnFundsChanged();
    if (!fundsLoaded_) return;  // the save still holds the last run's funds, read at game start
    SaveManager::Set(kFundsKey, funds);
    SaveManager::Save();
}

void SaveTestController::onFrame() {
    PlayerController::onFrame();  // the funds counter
    if (GameManager::IsGamePaused()) return;
    UpdateActions();
}

}  // namespace GameFramework::IdleModule
