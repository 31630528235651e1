/*
 * Asks the navigation mesh for the nearest walkable point and sorts the answer into three
 * outcomes.
 */
#include "GameFramework/EC/Movement/MovementNavigation.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace GameFramework::EC {

WalkableSample SampleWalkablePosition(engine::World& world, const glm::vec3& point, float maxDistance) {
    // Starts as QueryFailed, which both early returns below report unchanged.
    WalkableSample sample;
    auto* navigation = world.system<engine::NavigationSystem>();
    if (!navigation) return sample;
    // Has to precede the query, which reads the baked mesh.
    navigation->ensureBaked();
    const auto hit = navigation->mesh().samplePosition(point, maxDistance, engine::navAreas().mask("Walkable"));
    if (!hit) return sample;
    const glm::vec3& p = hit->position;
    // An infinite or NaN coordinate would spread into the caller's position, so it counts as
    // NoHit.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        sample.outcome = WalkableSample::Outcome::NoHit;
        return sample;
    }
    sample.outcome = WalkableSample::Outcome::Hit;
    sample.position = p;
    return sample;
}

}  // namespace GameFramework::EC
