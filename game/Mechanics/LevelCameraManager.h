#pragma once
// The camera manager of the current level, for the story managers that switch cameras: the
// level manager's, else the one on the object tagged "CameraManager"; null when there is none
// (the caller reports what it could not do).

namespace engine {
class World;
}
namespace GameFramework {
class CameraManager;
}

namespace Mechanics {

GameFramework::CameraManager* LevelCameraManager(engine::World& world);

}  // namespace Mechanics
