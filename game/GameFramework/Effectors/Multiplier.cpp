#include "GameFramework/Effectors/Multiplier.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "GameFramework/GameManager.h"

namespace GameFramework::Effectors {

namespace {

struct Layout {
    float radius;       ///< metres, first ring
    float ringSpacing;  ///< metres
    float adjustment;   ///< metres
    bool useNavMesh;
};

/// Slots per ring. The ring formula r × (2N / (2πr)) × π reduces to N; computed as
/// written (nearest, halves to even) and falling back to N where it is not finite.
int RingCapacity(int wanted, float radius) {
    constexpr float kPi = 3.14159265358979f;
    const float k = std::nearbyint(radius * (2.0f * static_cast<float>(wanted) / (2.0f * kPi * radius)) * kPi);
    return std::isfinite(k) && k >= 1.0f ? static_cast<int>(k) : wanted;
}

engine::Routine Run(engine::Ref<engine::SceneObject> target, std::shared_ptr<const engine::Template> spawn, int wanted, Layout layout,
                    bool hasCountdown, float countdown) {
    engine::World& world = target->world();
    engine::Transform& t = target->transform();
    int count = t.childCount();
    if (wanted > count) {
        const int perRing = RingCapacity(wanted, layout.radius);
        const int rings = (wanted + perRing - 1) / perRing;
        auto* navigation = layout.useNavMesh ? world.system<engine::NavigationSystem>() : nullptr;
        const glm::vec3 centre = t.position();
        for (int i = 0; i < rings && count < wanted; ++i) {
            const float ringRadius = layout.radius + static_cast<float>(i) * layout.ringSpacing;
            for (int j = 0; j < perRing && count < wanted; ++j) {
                const float angle = glm::radians(static_cast<float>(j) * 360.0f / static_cast<float>(perRing));
                glm::vec3 point = centre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * ringRadius;
                if (layout.useNavMesh) {
                    std::optional<engine::NavHit> hit;
                    if (navigation && !navigation->mesh().empty())
                        hit = navigation->mesh().samplePosition(point, layout.adjustment, engine::kNavAllAreas);
                    if (hit) point = hit->position;
                    else
                        engine::log::warning("Could not find a suitable position for object " + std::to_string(j) + " in circle " +
                                             std::to_string(i));
                }
                world.instantiate(*spawn, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &t);
                ++count;
            }
        }
    }
    if (!hasCountdown) co_return;
    co_await engine::wait::seconds(countdown);
    engine::log::warning("Multiplier does not have effect cooldown functionality at the moment.");
}

}  // namespace

int Multiplier::WantedCount(int c) const {
    const bool positive = effectorType == EffectorType::PositiveEffect;
    if (isMultiplier) return positive ? c * multiplierNumber : (multiplierNumber == 0 ? 0 : c / multiplierNumber);
    return positive ? c + additiveNumber : c - additiveNumber;
}

void Multiplier::OnModifyProperty() {
    engine::SceneObject* target = targetObject.get();
    if (!target) return;
    const std::string& owner = sceneObject().name();
    // Copies are made from templates; the engine cannot copy a live scene object.
    if (keepSpawnedAndTargetObjectSame) {
        engine::log::error("Multiplier on " + owner +
                           ": keepSpawnedAndTargetObjectSame needs a copy of a live object, which is not supported; set objectToSpawn");
        return;
    }
    if (!objectToSpawn) {
        engine::log::error("Multiplier on " + owner + ": no objectToSpawn set; nothing spawned");
        return;
    }
    GameManager::StartPersistentRoutine(Run(engine::Ref<engine::SceneObject>(target), objectToSpawn,
                                            WantedCount(target->transform().childCount()),
                                            Layout{radiusOfFirstCircle, distanceBetweenCircles, positionAdjustmentDistance, useNavMesh},
                                            hasEffectCountdown, effectCountdown));
}

}  // namespace GameFramework::Effectors
