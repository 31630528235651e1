/*
 * Steers its object every frame in one of two ways chosen by useNavMesh, using the agent looked up
 * in onStart. One sends the agent ahead; the other stops it and only corrects the position when a
 * ray finds an obstacle.
 */
#include "GameFramework/Effectors/NavMeshObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/PhysicsSystem.h"

namespace GameFramework::Effectors {

void NavMeshObject::onStart() { navMeshAgent = sceneObject().getComponent<engine::NavMeshAgent>(); }

void NavMeshObject::onFrame() {
    engine::Transform& t = transform();
    if (useNavMesh) {
        // Renewed each frame from the current position and facing, so the goal keeps moving ahead
        // of the object.
        if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->setDestination(t.position() + t.forward());
        return;
    }
    if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->stop();
    auto* physics = world().system<engine::PhysicsSystem>();
    if (!physics) return;
    const glm::vec3 dir = t.forward();
    const glm::vec3 origin = t.position() + glm::vec3(0.0f, 0.1f, 0.0f);
    // The ray is only as long as the gap to keep. With 0.5, a wall 0.3 ahead pushes the object
    // back by about 0.2; without a hit it is not moved.
    if (auto hit = physics->raycast(origin, dir, positionAdjustmentDistance)) t.setPosition(hit->point - dir * positionAdjustmentDistance);
}

}  // namespace GameFramework::Effectors
