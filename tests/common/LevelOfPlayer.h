#pragma once
// The level a running game would have around a player controller, for tests of what reaches the
// player through the level (funds, carried stacks): an inactive game manager and level manager
// (no level start-up runs), the game manager's level pointing at `player`.

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace testlevel {

inline void makeLevelOf(engine::World& world, GameFramework::PlayerController& player) {
    engine::SceneObject& gmObject = world.createObject("GameManager");
    gmObject.setActive(false);
    auto* gm = gmObject.addComponent<GameFramework::GameManager>();
    engine::SceneObject& levelObject = world.createObject("LevelManager");
    levelObject.setActive(false);
    auto* level = levelObject.addComponent<GameFramework::LevelManager>();
    GameFramework::GameManager::instance() = gm;
    GameFramework::GameManager::SetLevel(level);
    level->playerController = &player;
}

}  // namespace testlevel
