#pragma once
// One exchange of damage between an attacker and a receiver, applied at most once. Either side
// may take damage; each side is hit through its own life component with the other as causer
// and the same parameters. Entities are held by checked reference: a side destroyed before
// ApplyDamage is skipped.

#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"

namespace GameFramework::EC {

class Entity;

class DamageDetails {
public:
    engine::Ref<Entity> attacker;
    engine::Ref<Entity> receiver;
    float damageToAttacker = 0.0f;
    float damageToReceiver = 0.0f;
    bool wasAttackerDamaged = false;
    bool wasReceiverDamaged = false;
    DamageParams damageObjects;
    bool applied = false;

    /// One-sided: `damage` goes to the attacker when `wasDamageToAttacker`, else to the receiver;
    /// the other side takes nothing.
    DamageDetails(Entity* attacker, Entity* receiver, float damage, bool wasDamageToAttacker,
                  DamageParams damageObjects = {});
    /// Both sides take their amount (each only when > 0).
    DamageDetails(Entity* attacker, Entity* receiver, float damageToAttacker, float damageToReceiver,
                  DamageParams damageObjects = {});

    /// Deals the damage once; later calls do nothing.
    void ApplyDamage();
};

}  // namespace GameFramework::EC
