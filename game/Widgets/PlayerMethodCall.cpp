/*
 * Forwards a hook's argument to a method found by name on the current level's player controller,
 * logging an error when the controller or the method is missing. The lookup result is kept beside
 * the controller it was made for, so repeated calls skip the registry.
 */
#include "Widgets/PlayerMethodCall.h"

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void PlayerMethodCall::Invoke(const engine::HookArgument& argument) {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::PlayerController* player = level ? level->playerController.get() : nullptr;
    if (!player) {
        engine::log::error("No player controller to call " + method + " on in PlayerMethodCall on " +
                           sceneObject().name() + ".");
        return;
    }
    // The name is read only here, so changing it has no effect while the controller stays the
    // same; a failed lookup is kept too.
    if (resolvedFor_.get() != player) {
        resolvedFor_ = player;
        resolved_ = engine::TypeRegistry::instance().findMethod(*player, method);
    }
    if (!resolved_) {
        engine::log::error("The player controller on " + player->sceneObject().name() + " has no method " + method +
                           " to call from PlayerMethodCall on " + sceneObject().name() + ".");
        return;
    }
    // Bound methods take the object through its Component base.
    resolved_->call(static_cast<engine::Component*>(player), argument);
}
