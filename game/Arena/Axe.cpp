/*
 * Starts the loop along the thrower's forward, or along the axe's own forward when there is no
 * thrower.
 */
#include "Arena/Axe.h"

#include "engine/core/Transform.h"
#include "GameFramework/EC/Core/Entity.h"

void Axe::Throw(GameFramework::EC::Entity* thrower, engine::SceneObject* followeTransform) {
    SetThrower(thrower, followeTransform);
    const glm::vec3 forward = thrower ? thrower->transform().forward() : transform().forward();
    LoopFlight::Throw(kDist, kWidth, forward, kLoopTime);
}
