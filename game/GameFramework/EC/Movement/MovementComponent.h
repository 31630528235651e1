#pragma once
// Moves an entity through the active one of its movement modes (built from archetype entries at
// creation) and adds what every mover needs around it: an immediate or delayed start, mode
// switching, the animator's idle / moving state, falling out of the arena (no "Floor" below,
// which kills the entity) and pushback from hits.
//
// Falling out and pushback run only in UpdateMode::Fixed (they work on the rigid body). While a
// pushback runs the active mode is not updated, so the entity only slides.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "GameFramework/EC/Core/EntityComponent.h"
#include "GameFramework/EC/Movement/MovementModeArchetype.h"
#include "GameFramework/EC/Movement/MovementSiblings.h"

namespace engine {
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace GameFramework::EC {

class MovementComponent : public EntityComponent {
public:
    enum class StartMode { None = 0, StartOnPlay = 1, StartAfterTime = 2 };

    /// Length of the floor ray, metres.
    static constexpr float kFloorRayLength = 100.0f;

    // Designer fields.
    StartMode startMode = StartMode::None;
    float time = 1.0f;  ///< seconds before a StartAfterTime start, >= 0
    bool realtime = false;  ///< the delay runs in unscaled time
    bool startMovementPaused = false;
    bool checkIfFallingOut = false;
    /// Origin of the floor ray; the entity's own object when unset.
    engine::Ref<engine::SceneObject> floorDetectorOrigin;
    float pushbackForce = 10.0f;  ///< N·s per unit multiplier (one-off), m/s per second (continuous)
    float pushbackTime = 0.5f;    ///< seconds a pushback lasts
    std::vector<MovementModeArchetype> movementModeArchetypes;
    int selectedMovementMode = 0;
    bool updateAnimationDynamic = true;
    engine::EventHook<> onStartAnyMovement;
    engine::EventHook<> onEndAnyMovement;
    engine::EventHook<> onFallOut;

    /// Told when the active mode's movement ends.
    engine::Delegate<> onMoveCompleteDelegate;

    void StartMove(bool warn = false);
    /// Starts after `seconds` (unscaled when `unscaled`) through a timed routine.
    void StartMove(float seconds, bool unscaled, bool warn = false);
    void PauseMove(bool warn = false);
    void ResumeMove(bool warn = false);
    void EndMove(bool warn = false);
    void SwitchMovementMode(int newMode, bool startNewMovement);

    /// The active mode when it is a T; else, with `getInactive`, the first T of the list.
    template <class T>
    T* GetMovementMode(bool getInactive = false) const {
        if (auto* active = dynamic_cast<T*>(movementMode)) return active;
        if (getInactive)
            for (MovementMode* m : movementModes)
                if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }

    void TurnTowards(const engine::Transform* other, bool verticalLook, bool forceEvenIfPaused);
    void TurnBy(float angleDegrees, const glm::vec3& axis);
    /// The active mode's speed becomes speed + mod (`add`) or speed × mod.
    void ModifySpeed(float mod, bool add);
    /// The active mode's speed (m/s); 0 with a warning without one.
    float GetSpeed() const;
    void SetSpeedModifier(float mod);
    /// 0 without an active mode.
    float GetSpeedModifier() const;

    /// Knocks the entity along `dir` (not normalised) for pushbackTime seconds: one impulse of
    /// dir × pushbackForce × multiplier, or with `applyPushbackTillEnded` a velocity change of
    /// dir × multiplier × pushbackForce per second every step. Ignored without a rigid body, with
    /// a multiplier of 0, after falling out, or outside UpdateMode::Fixed.
    void PushBack(const glm::vec3& dir, float pushbackMultiplier, bool applyPushbackTillEnded);
    void StopPushback(engine::Rigidbody* rb, bool zeroOut);

    const std::vector<MovementMode*>& MovementModes() const { return movementModes; }
    MovementMode* GetActiveMovementMode() const { return movementMode; }
    bool IsFallingOut() const { return isFallingOut; }
    bool IsBeingPushedBack() const { return isBeingPushedBack; }
    /// Displacement over the last tick, metres.
    const glm::vec3& FrameDelta() const { return frameDelta; }

    void onCreate() override;

protected:
    void OnInit() override;
    void OnUpdate(float dt) override;

private:
    engine::Routine DelayedStart(float seconds, bool unscaled);
    void StartNow(bool warn);
    void InitActiveMode();
    void CheckFallingOut();
    void FallOut();
    void PushbackStep(float dt);
    engine::Rigidbody* FindRigidbody();

    MovementMode* movementMode = nullptr;  // owned by its archetype entry
    std::vector<MovementMode*> movementModes;
    MovementAnimationLink animComponent;
    glm::vec3 previousLoc{0.0f};
    glm::vec3 frameDelta{0.0f};
    bool isFallingOut = false;
    bool isBeingPushedBack = false;
    bool continuousApplyPushBack = false;
    bool appliedLastPushBack = true;
    float lastPushBackMultiplier = 0.0f;
    glm::vec3 lastPushbackDir{0.0f};
    float pushbackStopTimer = 0.0f;  // seconds since the pushback began
    engine::Ref<engine::Rigidbody> rbd;
    bool warnedNoPhysics = false;
    uint32_t floorMask = 0;  // the "Floor" layer's bit, taken at initialisation (ticks come after it)
};

}  // namespace GameFramework::EC
