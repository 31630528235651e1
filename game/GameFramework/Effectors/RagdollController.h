#pragma once
// Switches a body between animated and ragdoll: while the ragdoll is off every rigid body under
// the object is kinematic and every collider disabled, and the animator runs; on, the bodies
// are simulated, the colliders enabled and the animator disabled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
namespace engine::anim {
class Animator;
}

namespace GameFramework::Effectors {

class RagdollController : public engine::Component {
public:
    bool ragdollEnabledAtStart = false;
    engine::EventHook<> onInitComplete;
    /// The animator paused by the ragdoll; the one on this object when unset.
    engine::Ref<engine::anim::Animator> animator;
    std::vector<engine::Ref<engine::Rigidbody>> ignoreRigidbodies;
    std::vector<engine::Ref<engine::Collider>> ignoreColliders;

    /// Gathered before the first frame (minus the ignored ones).
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Ref<engine::Collider>> colliders;

    void SetRagdollEnabled(bool enabled);
    bool IsRagdollEnabled() const { return ragdollEnabled; }

    void onStart() override;

private:
    bool ragdollEnabled = false;
};

}  // namespace GameFramework::Effectors
