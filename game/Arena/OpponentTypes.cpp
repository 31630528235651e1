/*
 * Binds the fighters' component types, their fields and their callable methods to the names used
 * in designer data. RegisterOpponentTypes is the single entry point and hands the same registry to
 * two file-local helpers, one for the opponent side and one for the player side. The code only
 * describes types; it creates no components.
 */
#include "Arena/OpponentTypes.h"

#include "Arena/Dummy.h"
#include "Arena/EnemyDrawer.h"
#include "Arena/HatAIComponent.h"
#include "Arena/HatPlayerController.h"
#include "Arena/MaterialChanger.h"
#include "Arena/PlayerNameField.h"
#include "Arena/PlayerStateMachine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiText.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/Life/LifeComponent.h"

namespace {

void RegisterOpponent(engine::TypeRegistry& r) {
    // The quoted names are what data refers to. Renaming a C++ member needs only its pointer
    // changed here, while changing a quoted name breaks the data that uses it.
    r.component<HatAIComponent>("HatAIComponent", "EntityComponent")
        .field("nameText", &HatAIComponent::nameText)
        .field("mChanger", &HatAIComponent::mChanger)
        .field("nameOverride", &HatAIComponent::nameOverride)
        .field("stopBeingDamagedByPlayerFireTime", &HatAIComponent::stopBeingDamagedByPlayerFireTime)
        .field("startAIOnGameStart", &HatAIComponent::startAIOnGameStart)
        .method("GameStart", &HatAIComponent::GameStart)
        .method("StopAI", &HatAIComponent::StopAI);
    r.component<EnemyDrawer>("EnemyDrawer")
        .field("enemyMarkerPrefab", &EnemyDrawer::enemyMarkerPrefab);
    r.component<Dummy>("Dummy").field("entity", &Dummy::entity);
}

void RegisterPlayer(engine::TypeRegistry& r) {
    r.component<HatPlayerController>("HatPlayerController", "IdleArcadeController")
        .field("mChanger", &HatPlayerController::mChanger)
        .field("rb", &HatPlayerController::rb)
        .field("targetCollider", &HatPlayerController::targetCollider)
        .field("lifeComponent", &HatPlayerController::lifeComponent)
        .field("inputTranslationComponent", &HatPlayerController::inputTranslationComponent)
        .field("playerNameField", &HatPlayerController::playerNameField)
        .field("playerSkinGOs", &HatPlayerController::playerSkinGOs)
        .method("SetPlayerSkin", &HatPlayerController::SetPlayerSkin)
        .method("OnPlayerNameChanged", &HatPlayerController::OnPlayerNameChanged);
    // These numbers repeat the values of the PlayerState enumeration, so a state added or
    // renumbered there must be changed here too.
    r.enumeration<PlayerState>("PlayerState", {{"IDLE", 0}, {"WALK", 1}, {"RUN", 2}, {"JUMP", 3}});
    // A state loaded into _currentState does not survive the start: with JUMP loaded, onStart runs
    // OnExitJump and then enters IDLE.
    r.component<PlayerStateMachine>("PlayerStateMachine").field("_currentState", &PlayerStateMachine::_currentState);
}

}  // namespace

void RegisterOpponentTypes(engine::TypeRegistry& registry) {
    RegisterOpponent(registry);
    RegisterPlayer(registry);
}
