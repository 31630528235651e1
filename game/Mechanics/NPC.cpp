/*
 * Moves a customer frame by frame through a walk, an optional turn and an order. Outside code sets
 * the targets and startMoving; Walk clears that flag on arrival and, if rotateSelf is set, starts
 * a forward turn, whose end places the order. RevertRotation starts the turn back, which shares
 * Turn and its timer but ends by raising revertRotationComplete instead of ordering.
 */
#include "Mechanics/NPC.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementMath.h"
#include "GameFramework/EC/Presentation/AudioComponent.h"
#include "Mechanics/CustomerRequisition.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Mechanics {

float NPC::AnimationWait(const engine::anim::Animator* anim) {
    return anim ? static_cast<float>(anim->playingClipCount(0)) : 1.0f;
}

void NPC::onCreate() { thisAnim = sceneObject().getComponentInChildren<engine::anim::Animator>(); }

// Turning comes before walking, so a turn begun by an arrival in this frame first advances in the
// next one.
void NPC::onFrame() {
    const float dt = world().time().deltaTime;
    if (IsTurning()) Turn(dt);
    if (startMoving) Walk(dt);
}

void NPC::Trigger(const char* parameter) {
    if (engine::anim::Animator* anim = thisAnim.get()) anim->setTrigger(parameter);
}

void NPC::Walk(float dt) {
    if (!animHasTriggeredOnce) {
        animHasTriggeredOnce = true;
        Trigger("Move");
    }
    engine::Transform& t = transform();
    const glm::vec3 to = goToPosition - t.position();
    const float step = moveSpeed * dt;
    const float left = glm::length(to);
    // Requiring more than one step to be left prevents overshooting, and the distance test keeps
    // the division below away from zero. At 1 m/s and 0.02 s a step is 0.02 m: from 0.06 m away
    // the customer moves to 0.04 m, which counts as arrived, and is then placed exactly on the
    // target.
    if (left > kArrivalDistance && left > step) {
        t.setPosition(t.position() + to / left * step);
        if (glm::length(goToPosition - t.position()) > kArrivalDistance) return;
    }
    t.setPosition(goToPosition);
    startMoving = false;
    animHasTriggeredOnce = false;  // the next walk sets "Move" off again
    Trigger("Stop");
    if (!rotateSelf) return;
    // Cleared so that the turn happens once; a later walk turns only if the flag is set again.
    rotateSelf = false;
    originalRotation = t.eulerAngles();
    BeginTurn(true);
}

void NPC::BeginTurn(bool forward) {
    rotateToNew = forward;
    rotateToOld = !forward;
    timeTakenSoFarToRotate = 0.0f;
}

// Swaps the two headings: the saved one becomes the target and the present one the start, so Turn
// can run unchanged. A second call after this turn would bring the customer back again.
void NPC::RevertRotation() {
    goToRotation = originalRotation;
    originalRotation = transform().eulerAngles();
    revertRotationComplete = false;
    BeginTurn(false);
}

void NPC::Turn(float dt) {
    timeTakenSoFarToRotate += dt;
    // At a rotateSpeed of 2, 0.25 s gives 0.5 and the turn ends after half a second. Progress is
    // capped at 1 so that a long frame lands on the target rather than past it.
    float progress = timeTakenSoFarToRotate * rotateSpeed;
    if (progress >= 1.0f) {
        timeTakenSoFarToRotate = 0.0f;
        progress = 1.0f;
    }
    using GameFramework::EC::MovementMath::FromEulerDegrees;
    transform().setRotation(glm::slerp(FromEulerDegrees(originalRotation), FromEulerDegrees(goToRotation), progress));
    if (progress < 1.0f) return;
    if (rotateToOld) {
        rotateToOld = false;
        revertRotationComplete = true;
        return;
    }
    rotateToNew = false;
    FinishForwardTurn();
}

// Without a CustomerRequisition the error is logged and no order is placed. The voices are
// optional: lacking an entity or audio component, the customer orders silently.
void NPC::FinishForwardTurn() {
    auto* requisition = dynamic_cast<CustomerRequisition*>(dIYSequence.get());
    if (!requisition) {
        engine::log::error("Casting Failed");
        return;
    }
    auto* entity = sceneObject().getComponent<GameFramework::EC::Entity>();
    if (auto* audio = entity ? entity->GetEntityComponent<GameFramework::EC::AudioComponent>() : nullptr) {
        audio->PlayAudio("Gibberish Voice 1", false, 1.0f);
        audio->PlayAudio("Gibberish Voice 14", false, 1.0f);
    }
    requisition->OrderNow(true, thisAnim.get());
}

}  // namespace Mechanics
