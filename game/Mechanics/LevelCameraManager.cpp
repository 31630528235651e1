/*
 * Finds the camera manager in two steps, asking the level manager before searching by tag. A level
 * manager whose own reference is empty still falls through to the tag search, and a tagged object
 * without the component gives null.
 */
#include "Mechanics/LevelCameraManager.h"

#include "engine/core/World.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"

namespace Mechanics {

GameFramework::CameraManager* LevelCameraManager(engine::World& world) {
    if (GameFramework::LevelManager* level = GameFramework::GameManager::Level())
        if (GameFramework::CameraManager* manager = level->cameraManager.get()) return manager;
    engine::SceneObject* tagged = world.findWithTag("CameraManager");
    return tagged ? tagged->getComponent<GameFramework::CameraManager>() : nullptr;
}

}  // namespace Mechanics
