#include "GameFramework/EC/MovementNavigation.h"

#include "engine/core/World.h"

namespace GameFramework::EC {

WalkableSample SampleWalkablePosition(engine::World& /*world*/, const glm::vec3& /*point*/, float /*maxDistance*/) {
    return {};
}

}  // namespace GameFramework::EC
