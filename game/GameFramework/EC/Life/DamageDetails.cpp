#include "GameFramework/EC/Life/DamageDetails.h"

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"

namespace GameFramework::EC {

// The amount follows the flag. (Storing it as the receiver's damage while marking only the
// attacker as damaged made an attacker-side record deal nothing and still count as applied.)
DamageDetails::DamageDetails(Entity* attacker_, Entity* receiver_, float damage, bool wasDamageToAttacker,
                             DamageParams damageObjects_)
    : attacker(attacker_),
      receiver(receiver_),
      damageToAttacker(wasDamageToAttacker ? damage : 0.0f),
      damageToReceiver(wasDamageToAttacker ? 0.0f : damage),
      wasAttackerDamaged(wasDamageToAttacker),
      wasReceiverDamaged(!wasDamageToAttacker),
      damageObjects(std::move(damageObjects_)) {}

DamageDetails::DamageDetails(Entity* attacker_, Entity* receiver_, float damageToAttacker_, float damageToReceiver_,
                             DamageParams damageObjects_)
    : attacker(attacker_),
      receiver(receiver_),
      damageToAttacker(damageToAttacker_),
      damageToReceiver(damageToReceiver_),
      wasAttackerDamaged(true),
      wasReceiverDamaged(true),
      damageObjects(std::move(damageObjects_)) {}

void DamageDetails::ApplyDamage() {
    if (applied) return;
    // The receiver's hit may destroy or kill either side; each side is looked up when its turn comes.
    if (wasReceiverDamaged && damageToReceiver > 0.0f)
        if (Entity* r = receiver.get())
            if (auto* life = r->GetEntityComponent<LifeComponent>()) life->TakeDamage(damageToReceiver, attacker.get(), damageObjects);
    if (wasAttackerDamaged && damageToAttacker > 0.0f)
        if (Entity* a = attacker.get())
            if (auto* life = a->GetEntityComponent<LifeComponent>()) life->TakeDamage(damageToAttacker, receiver.get(), damageObjects);
    applied = true;
}

}  // namespace GameFramework::EC
