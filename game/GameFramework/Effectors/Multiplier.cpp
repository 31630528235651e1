/*
 * Works out how many children the target should have and adds copies on rings around it until that
 * count is reached. OnModifyProperty passes the count and a Layout by value to Run, which picks a
 * point per slot, optionally moves it onto the navigation mesh, and has SpawnCopy create the child
 * there. Existing children count towards the goal, so a wanted count at or below the current one
 * adds nothing. A countdown only leads to a logged warning; the copies stay.
 */
#include "GameFramework/Effectors/Multiplier.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/ObjectClone.h"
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
    // For 10 wanted at radius 5, 20 / 31.4 is about 0.637, and times 5 and pi that rounds to 10.
    // Radius 0 multiplies zero by infinity, which is not a number, so `wanted` is returned.
    const float k = std::nearbyint(radius * (2.0f * static_cast<float>(wanted) / (2.0f * kPi * radius)) * kPi);
    return std::isfinite(k) && k >= 1.0f ? static_cast<int>(k) : wanted;
}

/// One copy at `point`, as a child of the target: of the template, or (without one) of the target
/// itself as it was before this multiplication, leaving out the copies already made.
engine::SceneObject* SpawnCopy(engine::SceneObject& target, const engine::Template* spawn, const glm::vec3& point,
                               std::vector<const engine::SceneObject*>& made) {
    const glm::quat noRotation(1.0f, 0.0f, 0.0f, 0.0f);
    // A template instance does not contain the target's children, so it need not be recorded in
    // `made`.
    if (spawn) return target.world().instantiate(*spawn, point, noRotation, &target.transform());
    engine::CloneSettings settings;
    settings.parent = &target.transform();
    // The settings keep pointers to the caller's point and the local rotation; both live until
    // cloneObject returns.
    settings.position = &point;
    settings.rotation = &noRotation;
    settings.leaveOut = made;
    engine::SceneObject* copy = engine::cloneObject(target, settings);
    if (copy) made.push_back(copy);
    return copy;
}

/// `spawn` null: the copies are clones of the target.
engine::Routine Run(engine::Ref<engine::SceneObject> target, std::shared_ptr<const engine::Template> spawn, int wanted, Layout layout,
                    bool hasCountdown, float countdown) {
    engine::World& world = target->world();
    engine::Transform& t = target->transform();
    int count = t.childCount();
    // Passing this test means wanted is at least 1, so perRing is at least 1 and the divisions by
    // it below are defined.
    if (wanted > count) {
        // Capacity comes from the total wanted, not from the number of copies missing. With 3
        // children and 10 to add, wanted is 13: slots lie about 27.7 degrees apart and the first
        // 10 of 13 are filled.
        const int perRing = RingCapacity(wanted, layout.radius);
        // Division rounded up, so a partly filled last ring still counts: 13 wanted at 13 per ring
        // gives 25 / 13 = 1.
        const int rings = (wanted + perRing - 1) / perRing;
        auto* navigation = layout.useNavMesh ? world.system<engine::NavigationSystem>() : nullptr;
        const glm::vec3 centre = t.position();
        std::vector<const engine::SceneObject*> made;
        for (int i = 0; i < rings && count < wanted; ++i) {
            const float ringRadius = layout.radius + static_cast<float>(i) * layout.ringSpacing;
            for (int j = 0; j < perRing && count < wanted; ++j) {
                // Slots are spread evenly from the x axis in the horizontal plane; with 10 per
                // ring, slot 3 lies at 108 degrees.
                const float angle = glm::radians(static_cast<float>(j) * 360.0f / static_cast<float>(perRing));
                glm::vec3 point = centre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * ringRadius;
                if (layout.useNavMesh) {
                    std::optional<engine::NavHit> hit;
                    if (navigation && !navigation->mesh().empty())
                        hit = navigation->mesh().samplePosition(point, layout.adjustment, engine::kNavAllAreas);
                    // Without a hit, which includes a missing navigation system or an empty mesh,
                    // the copy still goes to the unadjusted ring point.
                    if (hit) point = hit->position;
                    else
                        engine::log::warning("Could not find a suitable position for object " + std::to_string(j) + " in circle " +
                                             std::to_string(i));
                }
                // A failed copy ends the whole routine, countdown included; copies already made
                // remain.
                if (!SpawnCopy(*target, spawn.get(), point, made)) co_return;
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
    // Integer arithmetic: 7 children with a multiplierNumber of 2 give 14, or 3 for a negative
    // effect. The zero test avoids a division by zero.
    if (isMultiplier) return positive ? c * multiplierNumber : (multiplierNumber == 0 ? 0 : c / multiplierNumber);
    return positive ? c + additiveNumber : c - additiveNumber;
}

void Multiplier::OnModifyProperty() {
    engine::SceneObject* target = targetObject.get();
    if (!target) return;
    if (!keepSpawnedAndTargetObjectSame && !objectToSpawn) {
        engine::log::error("Multiplier on " + sceneObject().name() + ": no objectToSpawn set; nothing spawned");
        return;
    }
    // A null template tells Run to clone the target; the check above keeps an unset objectToSpawn
    // from being taken for that request.
    GameManager::StartPersistentRoutine(Run(engine::Ref<engine::SceneObject>(target), keepSpawnedAndTargetObjectSame ? nullptr : objectToSpawn,
                                            WantedCount(target->transform().childCount()),
                                            Layout{radiusOfFirstCircle, distanceBetweenCircles, positionAdjustmentDistance, useNavMesh},
                                            hasEffectCountdown, effectCountdown));
}

}  // namespace GameFramework::Effectors
