/*
 * Switches a projectile's body between waiting, free flight and its end, on behalf of components
 * that keep their own state. Throw hands the body over to physics, and End takes it back and
 * schedules the removal. Neither remembers that it ran, so the caller has to make sure End happens
 * once.
 */
#include "Arena/ProjectileBody.h"

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "GameFramework/EC/Core/Entity.h"

namespace ProjectileBody {

void Throw(engine::Component& projectile, engine::Rigidbody* body, const GameFramework::EC::Entity* thrower, float impulse) {
    if (!body) {
        engine::log::error("Projectile " + projectile.sceneObject().name() + " has no Rigidbody to throw.");
        return;
    }
    body->setKinematic(false);
    body->setUseGravity(true);
    // Any leftover motion is cleared first, so the impulse alone sets the launch speed: 10 N·s on
    // a 2 kg body gives 5 m/s.
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    const glm::vec3 forward = thrower ? thrower->transform().forward() : projectile.transform().forward();
    body->addForce(forward * impulse, engine::ForceMode::Impulse);
}

void End(engine::Component& projectile, engine::Rigidbody* body, engine::SceneObject* endEffect,
         engine::EventHook<>& onComplete, float removeAfterSeconds) {
    if (endEffect) endEffect->setActive(true);
    if (body) body->setKinematic(true);
    if (auto* mesh = projectile.sceneObject().getComponent<engine::render::MeshRenderer>()) mesh->setEnabled(false);
    onComplete.invoke();
    // The delay keeps the object, and an end effect parented to it, alive long enough to be seen.
    projectile.world().destroy(&projectile.sceneObject(), removeAfterSeconds);
}

}  // namespace ProjectileBody
