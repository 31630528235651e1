/*
 * Brings the camera rig, and a carried object if there is one, to a step's centre of attention and
 * then starts the step. Both InitializeSequence overloads arm the run and choose Snap, BeginGlide
 * or an immediate start, and every route ends in BeginSequence. A glide is advanced by onFrame
 * from start values captured beforehand, until FinishGlide hands over. SequenceCompleted closes
 * the run and reports to the planner.
 */
#include "Mechanics/BaseSequence.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "Mechanics/LevelPlanningManager.h"

namespace Mechanics {

void BaseSequence::onCreate() {
    levelPlanner = LevelPlanningManager::OfLevel();
    cameraTransform = world().findWithTag("CameraTransform");
    const engine::SceneObject* centre = centerOfAttention.get();
    // The target rotation is fixed here, so a centre that turns later does not change where the
    // camera ends up facing. With the flag set but no centre, the Euler angles are used.
    actualTargetRotation = useCenterOfAttentionTransformForRotation && centre ? centre->transform().rotation()
                                                                              : engine::quatFromEulerDegrees(targetRotation);
    // Stays empty unless both cameras are set and a change is wanted; the aim offset steps are
    // then skipped.
    if (currentVirtualCamera && newVirtualCamera && shouldChangeVirtualCamera) aimComposer = newVirtualCamera;
}

LevelPlanningManager* BaseSequence::Planner() {
    // Found again when the level's planner was created after this sequence.
    if (!levelPlanner) levelPlanner = LevelPlanningManager::OfLevel();
    return levelPlanner.get();
}

void BaseSequence::Arm() {
    isSequenceComplete = false;
    handleMovements = false;
    timeTakenToMove = 0.0f;
    postConditions = SequenceState{};
}

void BaseSequence::InitializeSequence(const SequenceState& preconditions) {
    Arm();
    preConditions = preconditions;
    // Taken before anything moves, because the glide mixes from this point on every frame.
    if (const engine::SceneObject* carried = preConditions.objectToCarryOverRightNow.get())
        startingCarriedPosition = carried->transform().position();
    if (snapToTransform)
        Snap(true);
    else if (!centerOfAttention)
        BeginSequence();
    else
        BeginGlide();
}

void BaseSequence::InitializeSequence() {
    LevelPlanningManager* planner = Planner();
    // Only the front entry counts. A missing planner or an empty queue is refused too, before Arm
    // changes any state.
    const bool first = planner && !planner->levelQueue.empty() && planner->levelQueue.front().sequence.get() == this;
    if (!first) {
        engine::log::warning("InitializeSequence without preconditions is only for the first sequence of the level queue! "
                             "Ignoring! In " + sceneObject().name() + "!");
        return;
    }
    Arm();
    if (const engine::SceneObject* carried = preConditions.objectToCarryOverRightNow.get())
        startingCarriedPosition = carried->transform().position();
    if (snapToTransform)
        Snap(false);
    else if (!centerOfAttention)
        BeginSequence();
    else
        BeginGlide();
}

void BaseSequence::Snap(bool swapCameras) {
    if (engine::camera::VirtualCamera* aim = aimComposer.get()) aim->trackedObjectOffset += trackedObjectOffsetAdditive;
    engine::camera::VirtualCamera* current = currentVirtualCamera.get();
    engine::camera::VirtualCamera* next = newVirtualCamera.get();
    if (swapCameras && shouldChangeVirtualCamera && current && next) {
        // Exchanges the two priorities through a saved copy: 10 and 20 become 20 and 10.
        const int currentPriority = current->priority;
        current->setPriority(next->priority);
        next->setPriority(currentPriority);
    }
    if (const engine::SceneObject* centre = centerOfAttention.get()) {
        const glm::vec3 at = centre->transform().position();
        if (engine::SceneObject* rig = cameraTransform.get())
            rig->transform().setPositionAndRotation(at + cameraPositionOffset, actualTargetRotation);
        if (engine::SceneObject* carried = preConditions.objectToCarryOverRightNow.get())
            carried->transform().setPosition(at + preConditions.objectOffsetUponCarry);
    }
    BeginSequence();
}

void BaseSequence::BeginGlide() {
    const engine::SceneObject* rig = cameraTransform.get();
    if (!rig) {
        engine::log::warning("No camera rig tagged \"CameraTransform\" to move to " + sceneObject().name() +
                             "! Starting the sequence in place.");
        BeginSequence();
        return;
    }
    // These start values stay fixed for the whole glide. Mixing from the live values instead would
    // compound the progress of each frame.
    if (const engine::camera::VirtualCamera* aim = aimComposer.get()) startingAimOffset = aim->trackedObjectOffset;
    startingCameraPosition = rig->transform().position();
    startingCameraRotation = rig->transform().rotation();
    timeTakenToMove = 0.0f;
    handleMovements = true;
}

void BaseSequence::onFrame() {
    if (!handleMovements) return;
    timeTakenToMove += world().time().deltaTime;
    const engine::SceneObject* centre = centerOfAttention.get();
    engine::SceneObject* rig = cameraTransform.get();
    // A centre or rig that is gone mid-glide ends the glide, so the step still starts.
    if (!centre || !rig || glm::distance(rig->transform().position(), centre->transform().position()) <= kArrivalDistance) {
        FinishGlide();
        return;
    }
    // At speed 0.5, one second gives progress 0.5 and two seconds give 1.0. The clamp turns an
    // overshoot such as 1.04 into 1.0, so the last move lands on the target instead of past it.
    float progress = timeTakenToMove * objectMovementSpeed;
    const bool done = progress >= 1.0f || disableHandlingMovements;
    progress = glm::clamp(progress, 0.0f, 1.0f);
    const glm::vec3 at = centre->transform().position();
    if (engine::camera::VirtualCamera* aim = aimComposer.get())
        aim->trackedObjectOffset = startingAimOffset + progress * trackedObjectOffsetAdditive;
    rig->transform().setPositionAndRotation(glm::mix(startingCameraPosition, at + cameraPositionOffset, progress),
                                            glm::slerp(startingCameraRotation, actualTargetRotation, progress));
    if (engine::SceneObject* carried = preConditions.objectToCarryOverRightNow.get())
        carried->transform().setPosition(glm::mix(startingCarriedPosition, at + preConditions.objectOffsetUponCarry, progress));
    if (done) FinishGlide();
}

void BaseSequence::FinishGlide() {
    // Cleared before BeginSequence, so listeners of the start event already see IsGliding as
    // false.
    handleMovements = false;
    timeTakenToMove = 0.0f;
    BeginSequence();
}

void BaseSequence::BeginSequence() {
    // Deferred preconditions are fetched before the start event and SequenceStarted, so both see
    // the planner's state. The request holds for one start only.
    if (setPreconditionsLater) {
        setPreconditionsLater = false;
        if (LevelPlanningManager* planner = Planner()) {
            planner->SetPreconditionsNow();
            preConditions = planner->CurrentSequencePreconditions();
        }
    }
    sequenceStartEvent.invoke();
    SequenceStarted();
}

void BaseSequence::SequenceCompleted(bool wasSuccessful) {
    if (isSequenceComplete) return;
    // Raised before the end event, so a listener that calls SequenceCompleted again returns at
    // once. Arm lowers it for the next run.
    isSequenceComplete = true;
    handleMovements = false;
    postConditions = SequenceState{};
    postConditions.outcomeWasPositive = wasSuccessful;
    if (preConditions.objectToCarryOverToNextSequence) {
        postConditions.objectToCarryOverRightNow = preConditions.objectToCarryOverToNextSequence;
        postConditions.objectOffsetUponCarry = preConditions.objectOffsetUponCarry;
    }
    sequenceEndEvent.invoke();
    // Reporting comes last: if the planner initialises this same sequence again, Arm resets the
    // flag and postConditions, and later lines would touch the new run.
    if (LevelPlanningManager* planner = Planner()) planner->VerifyOutcome(postConditions, this);
}

}  // namespace Mechanics
