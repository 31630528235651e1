#pragma once
// One step of a story level, run by the level's planner (LevelPlanningManager). Before the step
// begins, the camera rig (the object tagged "CameraTransform") is brought to the step's centre
// of attention: at once with `snapToTransform`, otherwise by a glide of `objectMovementSpeed`
// progress per second (a glide that starts within 0.5 m of the centre ends on its first frame).
// An object carried in from the previous step travels along to its offset. Then
// `sequenceStartEvent` fires and SequenceStarted() runs; subclasses decide when the step is
// resolved and call SequenceCompleted(wasSuccessful), which reports to the planner.
//
// A sequence may run more than once (a queue that names it twice, a second customer): every
// initialisation arms it again, and each run reports its outcome exactly once.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "Mechanics/SequenceState.h"

namespace engine::camera {
class VirtualCamera;
}

namespace Mechanics {

class LevelPlanningManager;

class BaseSequence : public engine::Component {
public:
    /// Distance (metres) between the rig and the centre of attention below which a glide ends.
    static constexpr float kArrivalDistance = 0.5f;

    // ---- Designer data ---------------------------------------------------------------------
    engine::Ref<engine::SceneObject> centerOfAttention;
    bool snapToTransform = false;
    engine::Ref<engine::camera::VirtualCamera> currentVirtualCamera;
    engine::Ref<engine::camera::VirtualCamera> newVirtualCamera;
    bool shouldChangeVirtualCamera = false;
    glm::vec3 trackedObjectOffsetAdditive{0.0f};  ///< metres, added to the new camera's aim offset
    glm::vec3 cameraPositionOffset{0.0f};         ///< metres, world axes, from the centre of attention
    /// Target rotation: the centre of attention's own rotation at creation; else `targetRotation`.
    bool useCenterOfAttentionTransformForRotation = false;
    glm::vec3 targetRotation{0.0f};  ///< Euler degrees
    float objectMovementSpeed = 1.0f;  ///< glide progress per second (1: one second)
    bool disableHandlingMovements = false;  ///< glide for a single frame only
    engine::EventHook<> sequenceStartEvent;
    engine::EventHook<> sequenceEndEvent;

    // ---- Found on creation -----------------------------------------------------------------
    engine::Ref<LevelPlanningManager> levelPlanner;
    engine::Ref<engine::SceneObject> cameraTransform;  ///< the rig, tagged "CameraTransform"

    void onCreate() override;
    void onFrame() override;

    // ---- Run by the planner ----------------------------------------------------------------
    /// Arms the sequence with `preconditions` and brings the camera to it (snap, glide or, with
    /// no centre of attention, an immediate start).
    void InitializeSequence(const SequenceState& preconditions);
    /// The same without preconditions; acts only for the planner's first queue entry.
    void InitializeSequence();
    /// Runs the step once the camera is there; empty in the base.
    virtual void SequenceStarted() {}
    /// Resolves the step (once per run): records the outcome, passes the carried object on,
    /// fires `sequenceEndEvent` and reports to the planner.
    virtual void SequenceCompleted(bool wasSuccessful);

    // ---- Properties ------------------------------------------------------------------------
    const SequenceState& PreConditions() const { return preConditions; }
    void SetPreConditions(const SequenceState& state) { preConditions = state; }
    const SequenceState& PostConditions() const { return postConditions; }
    bool SetPreconditionsLater() const { return setPreconditionsLater; }
    void SetSetPreconditionsLater(bool value) { setPreconditionsLater = value; }
    bool IsSequenceComplete() const { return isSequenceComplete; }
    bool IsGliding() const { return handleMovements; }
    const glm::quat& ActualTargetRotation() const { return actualTargetRotation; }

protected:
    /// Ready for a new run: not complete, not gliding, fresh post-conditions.
    void Arm();

    SequenceState preConditions;
    SequenceState postConditions;

private:
    void Snap(bool swapCameras);
    void BeginGlide();
    /// Deferred preconditions, the start hook and SequenceStarted.
    void BeginSequence();
    void FinishGlide();
    LevelPlanningManager* Planner();

    engine::Ref<engine::camera::VirtualCamera> aimComposer;  ///< the new camera's aim
    glm::vec3 startingCameraPosition{0.0f};
    glm::quat startingCameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 startingAimOffset{0.0f};
    glm::vec3 startingCarriedPosition{0.0f};
    glm::quat actualTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float timeTakenToMove = 0.0f;  ///< seconds of glide so far
    bool handleMovements = false;
    bool setPreconditionsLater = false;
    bool isSequenceComplete = false;
};

}  // namespace Mechanics
