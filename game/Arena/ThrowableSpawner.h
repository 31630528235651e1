#pragma once
// Keeps a throwable at each of its locations in levels that offer the telekinesis hat. Once a
// second (`time`) it looks at the locations in order: a throwable moved off its spot (or
// consumed) counts down by 0.5..1 per tick and is replaced when the countdown has run out,
// at most one per tick; the moved one is left where it lies.

#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}

class ThrowableSpawner : public engine::Component {
public:
    struct Slot {
        engine::Ref<engine::SceneObject> location;
        engine::Ref<engine::SceneObject> throwable;
        float countdown = 0.0f;  ///< ticks of 0.5..1 each until a replacement
    };
    static constexpr float kRespawnCountdown = 5.0f;
    /// Within this distance (metres) of its location a throwable counts as not moved.
    static constexpr float kAtLocationDistance = 0.00001f;

    // ---- designer data
    /// Carries a Throwable component.
    std::shared_ptr<const engine::Template> throwablePrefab;
    std::vector<engine::Ref<engine::SceneObject>> throwableSpawnLocations;
    float time = 1.0f;  ///< seconds per tick, > 0

    // ---- state
    /// Keyed by the location's position, in creation order.
    std::vector<std::pair<glm::vec3, Slot>> throwables;
    float timer = 0.0f;
    bool throwablesPossible = false;

    void onStart() override;
    void onFrame() override;
    /// One pass over the locations (also what a tick runs).
    void Tick();

private:
    engine::SceneObject* SpawnAt(const glm::vec3& position, const glm::quat& rotation);
};
