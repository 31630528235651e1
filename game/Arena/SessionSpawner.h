#pragma once
// Populates a match: places the opponents (or wakes the practice dummy) and keeps at least
// minPickupInLevel hat pickups on the floor, spawning at most one per frame.
//
// Lives on the first child of the session object; the session registers the player and then
// calls SpawnOpponents before the spawner's first frame. Positions are drawn inside spawnCircle
// and kept spawnSquareLength / 2.5 metres away from every fighter and every lying pickup.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace engine {
class Template;
}
namespace GameFramework::EC {
class Entity;
}
class CircleMarker;
class PropPickup;

class SessionSpawner : public engine::Component {
public:
    using Locations = std::map<std::string, glm::vec3>;  ///< scene object name -> world position

    // ---- designer data
    /// Opponent fighter: an Entity with a faction and a life component.
    std::shared_ptr<const engine::Template> enemyPrefab;
    /// Hat pickup: a PropPickup set to InstantiateRandomFromList.
    std::shared_ptr<const engine::Template> pickupPrefab;
    int32_t minPickupInLevel = 3;  ///< pickups kept lying, >= 0
    int32_t enemyCount = 4;        ///< not used for spawning: the level decides
    float spawnSquareLength = 2.5f;  ///< metres; spawned objects keep spawnSquareLength / 2.5 apart
    engine::Ref<CircleMarker> spawnCircle;
    /// The practice dummy, inactive until a level without opponents.
    engine::Ref<engine::SceneObject> dummyReference;

    // ---- state
    Locations playerLocations;  ///< every registered fighter still standing, at registration
    Locations hatLocations;     ///< every pickup still lying
    int32_t factionNum = 1;     ///< next faction handed to an opponent
    int32_t hatCount = 0;       ///< pickups spawned so far
    /// Set by SpawnOpponents: a session that hands its scene over to another arena never calls
    /// it, so no pickups appear in a scene that is about to go.
    bool isPopulating = false;

    // ---- properties
    int32_t EnemyCount() const { return enemyCount; }
    void SetEnemyCount(int32_t count) { enemyCount = count; }
    engine::SceneObject* DummyReference() const { return dummyReference.get(); }
    /// The dummy's entity, or null.
    GameFramework::EC::Entity* DummyEntity() const;

    // ---- operations
    /// Spawns the level's opponents ("HatEnemy 0", ...) or activates and registers the dummy.
    void SpawnOpponents();
    void OnAddPlayer(GameFramework::EC::Entity* player);
    void OnRemovePlayer(GameFramework::EC::Entity* player);
    void OnHatPicked(PropPickup* pickup);
    /// A point in the spawn circle at least the spacing away from every listed position and
    /// clear of the arena's scenery (a pickup or fighter inside a rock could never be reached or
    /// leave); after 10 failed draws the last one.
    glm::vec3 FindFreePosition(const Locations& avoid);

    void onFrame() override;

private:
    /// Creates `tmpl` at a free position, looking from there towards the spawner.
    engine::SceneObject* SpawnAwayFrom(const engine::Template& tmpl, const Locations& avoid);
    void SpawnPickup();
    float Spacing() const { return spawnSquareLength / 2.5f; }
    bool SessionDebug() const;
    /// Whether a fighter standing at `position` would be inside scenery (anything solid but the
    /// floor and other fighters).
    bool InsideScenery(const glm::vec3& position);

    std::vector<engine::Collider*> sceneryScratch;  // the scenery check's overlaps
};
