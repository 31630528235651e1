#pragma once
// A place a defeated player is brought back to. At most one checkpoint is active at a time
// (ActivatedCheckpoint); activating another deactivates the previous one. When the game manager
// is set to respawn at checkpoints, a lost game calls RespawnPlayer on the active one instead of
// ending.
//
// A checkpoint with a connected point of interest activates itself when that point is activated.

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace GameFramework {

namespace POI {
class PointOfInterest;
}

class Checkpoint : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    /// The respawn pose (world position and rotation, local scale); this object when unset.
    engine::Ref<engine::SceneObject> checkpointRespawnTransform;
    engine::Ref<POI::PointOfInterest> connectedPOI;
    /// Invoked after every respawn at this checkpoint.
    engine::EventHook<> onRespawn;

    // ---- Hooks -----------------------------------------------------------------------------
    /// Subscribes ActivateCheckpoint to the connected point's activation.
    void onStart() override;
    void onDestroy() override;

    // ---- Operations ------------------------------------------------------------------------
    /// Deactivates the previously activated checkpoint and makes this one the active one.
    void ActivateCheckpoint();
    /// Marks this inactive; when it was the activated checkpoint, none is activated any more.
    void DeactivateCheckpoint();
    /// Puts `player` at the respawn pose and revives it with full health, then onRespawn.
    void Respawn(engine::SceneObject& player);

    bool IsCheckpointActive() const { return isCheckpointActive_; }
    /// The current world's active checkpoint; null when none is active (or it was destroyed).
    static Checkpoint* ActivatedCheckpoint() { return activated().get(); }
    static void ClearActivatedCheckpoint() { activated().reset(); }

    /// Shorter names used by the game manager.
    void Activate() { ActivateCheckpoint(); }
    void RespawnPlayer(engine::SceneObject& player) { Respawn(player); }

private:
    static engine::Ref<Checkpoint>& activated();  // the current world's (GameContext.h)
    bool isCheckpointActive_ = false;
    engine::SubscriptionId poiSubscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace GameFramework
