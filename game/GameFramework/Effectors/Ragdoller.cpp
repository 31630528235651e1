/*
 * Switches the target's ragdoll one way and, with a countdown, the other way after the wait.
 * OnModifyProperty looks for the controller on the target object itself and starts Run as a
 * persistent routine, which invokes the property's modification events around the first switch and
 * its cooldown events around the second.
 */
#include "GameFramework/Effectors/Ragdoller.h"

#include "engine/core/SceneObject.h"
#include "GameFramework/Effectors/RagdollController.h"
#include "GameFramework/Effectors/SetAndRevertRoutine.h"
#include "GameFramework/GameManager.h"

namespace GameFramework::Effectors {

namespace {

engine::Routine Run(EffectorLink link, engine::Ref<RagdollController> ragdoll, bool enable, bool hasCountdown, float countdown) {
    link.Invoke(&BaseEffectorProperty::onEffectorModificationStart);
    ragdoll->SetRagdollEnabled(enable);
    link.Invoke(&BaseEffectorProperty::onEffectorModificationEnd);
    if (!hasCountdown) co_return;
    co_await engine::wait::seconds(countdown);
    // If the controller is gone after the wait, the routine ends without cooldown events.
    if (!ragdoll) co_return;
    link.Invoke(&BaseEffectorProperty::onEffectorCooldownStart);
    ragdoll->SetRagdollEnabled(!enable);
    link.Invoke(&BaseEffectorProperty::onEffectorCooldownEnd);
}

}  // namespace

void Ragdoller::OnModifyProperty() {
    engine::SceneObject* target = targetObject.get();
    RagdollController* ragdoll = target ? target->getComponent<RagdollController>() : nullptr;
    if (!ragdoll) return;
    // The comparison supplies `enable`: a negative effect turns the ragdoll on, a positive one
    // turns it off.
    GameManager::StartPersistentRoutine(Run(LinkOf(*this), engine::Ref<RagdollController>(ragdoll),
                                            effectorType == EffectorType::NegativeEffect, hasEffectCountdown, effectCountdown));
}

}  // namespace GameFramework::Effectors
