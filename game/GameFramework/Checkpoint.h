#pragma once
// The place a lost game continues from when the game manager respawns at checkpoints.
//
// The full checkpoint (activated when the player passes it) belongs with the player controller;
// until it exists nothing in the game activates one, so ActivatedCheckpoint() reads null and a
// lost game ends normally. Activate() is the seam that later code (and tests) use.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace GameFramework {

class Checkpoint : public engine::Component {
public:
    /// Invoked after every respawn at this checkpoint.
    engine::EventHook<> onRespawn;

    /// The checkpoint a lost game respawns at; null when none is active (or it was destroyed).
    static Checkpoint* ActivatedCheckpoint() { return activated_.get(); }
    /// Makes this the activated checkpoint (replacing any other).
    void Activate() { activated_ = this; }
    static void ClearActivatedCheckpoint() { activated_.reset(); }

    /// Puts `player` at this checkpoint's pose, brings it back with full health (the registered
    /// method "Revive" of its components, when they have one) and invokes onRespawn.
    virtual void RespawnPlayer(engine::SceneObject& player);

private:
    static engine::Ref<Checkpoint> activated_;
};

}  // namespace GameFramework
