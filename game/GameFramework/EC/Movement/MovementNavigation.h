#pragma once
// The navigation query the movement modes need: the nearest walkable point to a position.

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace GameFramework::EC {

struct WalkableSample {
    enum class Outcome {
        QueryFailed,  ///< nothing walkable within the distance, or no navigation in the world
        NoHit,        ///< the query answered without a usable point
        Hit,
    };
    Outcome outcome = Outcome::QueryFailed;
    glm::vec3 position{0.0f};  ///< metres, world space; valid for Hit
};

/// The nearest point of the navigation area "Walkable" within `maxDistance` metres of `point`.
WalkableSample SampleWalkablePosition(engine::World& world, const glm::vec3& point, float maxDistance);

}  // namespace GameFramework::EC
