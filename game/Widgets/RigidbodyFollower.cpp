/*
 * Records where the body stands relative to its target, then steers the body there again on each
 * physics step.
 */
#include "Widgets/RigidbodyFollower.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Core/ObjectText.h"

void RigidbodyFollower::onCreate() {
    rb = getComponent<engine::Rigidbody>();
    if (!rb) {
        engine::log::error("RigidbodyFollower needs a Rigidbody on " + GameFramework::EC::ObjectText(sceneObject()) +
                           "!");
        return;
    }
    TakeOffset();
}

void RigidbodyFollower::SetTarget(engine::SceneObject* target) {
    targetGO = target;
    // Cleared first, so a null target or missing body leaves no old offset marked as valid.
    offsetTaken = false;
    TakeOffset();
}

void RigidbodyFollower::TakeOffset() {
    engine::Rigidbody* body = rb.get();
    engine::SceneObject* target = targetGO.get();
    if (!body || !target) return;
    // A body at x = 3 and a target at x = 1 give 2; the target's rotation never turns this offset.
    offset = body->position() - target->transform().position();
    offsetTaken = true;
}

void RigidbodyFollower::onPhysicsStep() {
    engine::Rigidbody* body = rb.get();
    engine::SceneObject* target = targetGO.get();
    if (!body || !target) return;
    if (!offsetTaken) TakeOffset();
    body->movePosition(target->transform().position() + offset);
    body->moveRotation(target->transform().rotation());
}
