#pragma once
// A customer standing in the queue at a drink-making counter. Its requisition (the sequence that
// runs the queue) tells it where to walk and, when it is at the front, to turn and order:
// walking sets off the animator trigger "Move" and arriving within 0.05 m "Stop"; the forward
// turn ends by ordering from that requisition. RevertRotation turns it back to the heading it
// had before, and RevertRotationComplete reports when that turn is done.
//
// Turns interpolate between the two rotations (not their Euler angles one by one), so a turn
// never goes the long way round; rotateSpeed is in turns per second.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::anim {
class Animator;
}

namespace Mechanics {

class BaseSequence;

class NPC : public engine::Component {
public:
    /// Metres from goToPosition at which a walk counts as arrived.
    static constexpr float kArrivalDistance = 0.05f;

    // ---- Set by the requisition ------------------------------------------------------------
    engine::Ref<BaseSequence> dIYSequence;  ///< the requisition that moved it
    glm::vec3 goToPosition{0.0f};           ///< walk target, world metres
    glm::vec3 goToRotation{0.0f};           ///< turn target, Euler degrees
    float moveSpeed = 1.0f;                 ///< metres per second
    float rotateSpeed = 1.0f;               ///< turns per second
    bool startMoving = false;               ///< walk now
    bool rotateSelf = false;                ///< turn towards goToRotation after the walk

    // ---- State -----------------------------------------------------------------------------
    engine::Ref<engine::anim::Animator> thisAnim;  ///< found among its children on creation
    glm::vec3 originalRotation{0.0f};  ///< Euler degrees, start of the current turn
    float timeTakenSoFarToRotate = 0.0f;
    bool rotateToNew = false;
    bool rotateToOld = false;
    bool revertRotationComplete = false;
    bool animHasTriggeredOnce = false;

    BaseSequence* DIYSequence() const { return dIYSequence.get(); }
    void SetDIYSequence(BaseSequence* value) { dIYSequence = value; }
    const glm::vec3& GoToPosition() const { return goToPosition; }
    void SetGoToPosition(const glm::vec3& value) { goToPosition = value; }
    const glm::vec3& GoToRotation() const { return goToRotation; }
    void SetGoToRotation(const glm::vec3& value) { goToRotation = value; }
    float MoveSpeed() const { return moveSpeed; }
    void SetMoveSpeed(float value) { moveSpeed = value; }
    float RotateSpeed() const { return rotateSpeed; }
    void SetRotateSpeed(float value) { rotateSpeed = value; }
    bool StartMoving() const { return startMoving; }
    void SetStartMoving(bool value) { startMoving = value; }
    bool RotateSelf() const { return rotateSelf; }
    void SetRotateSelf(bool value) { rotateSelf = value; }
    bool RevertRotationComplete() const { return revertRotationComplete; }
    /// A turn is running (forward or back).
    bool IsTurning() const { return rotateToNew || rotateToOld; }

    /// Turns back to the heading it had before its last turn.
    void RevertRotation();
    /// Seconds a queue step waits for a customer's animation: as many as `anim` plays clips on
    /// its first layer; 1 without an animator.
    static float AnimationWait(const engine::anim::Animator* anim);

    void onCreate() override;
    void onFrame() override;

private:
    void Walk(float dt);
    void Turn(float dt);
    void BeginTurn(bool forward);
    void FinishForwardTurn();
    void Trigger(const char* parameter);
};

}  // namespace Mechanics
