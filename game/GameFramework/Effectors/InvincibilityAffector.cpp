/*
 * Sets the damage switch on the target's life component and, with a countdown, flips it again
 * after the wait. OnModifyProperty finds the component and starts Run as a persistent routine,
 * which invokes the property's start and end events around both changes.
 */
#include "GameFramework/Effectors/InvincibilityAffector.h"

#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/Effectors/SetAndRevertRoutine.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/EC/Core/EntityLookup.h"

namespace GameFramework::Effectors {

namespace {

engine::Routine Run(EffectorLink link, engine::Ref<EC::LifeComponent> life, bool canTakeDamage, bool hasCountdown, float countdown) {
    link.Invoke(&BaseEffectorProperty::onEffectorModificationStart);
    life->SetCanTakeDamage(canTakeDamage);
    link.Invoke(&BaseEffectorProperty::onEffectorModificationEnd);
    if (!hasCountdown) co_return;
    co_await engine::wait::seconds(countdown);
    // The component may be destroyed during the wait; the routine then ends without either
    // cooldown event.
    if (!life) co_return;
    link.Invoke(&BaseEffectorProperty::onEffectorCooldownStart);
    // Writes the inverse of the flag set above; the state found before the effect is not recorded.
    life->SetCanTakeDamage(!canTakeDamage);
    link.Invoke(&BaseEffectorProperty::onEffectorCooldownEnd);
}

}  // namespace

void InvincibilityAffector::OnModifyProperty() {
    auto* life = Utility::GetEntityComponent<EC::LifeComponent>(targetObject.get());
    if (!life) return;
    // The comparison supplies canTakeDamage: a positive effect passes false, a negative one true.
    GameManager::StartPersistentRoutine(Run(LinkOf(*this), engine::Ref<EC::LifeComponent>(life),
                                            effectorType == EffectorType::NegativeEffect, hasEffectCountdown, effectCountdown));
}

}  // namespace GameFramework::Effectors
