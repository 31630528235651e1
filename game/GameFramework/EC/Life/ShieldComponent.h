#pragma once
// Makes hits harmless while the entity holds shields. Counted shields absorb one non-lethal hit
// each; a timed shield absorbs every hit until it runs out (a hit under a timed shield still
// uses up a counted one when any are held).
//
// The life component asks HasShields() before it subtracts; this component's hit handler runs
// afterwards, as a subscriber of the life component's non-lethal hits, and uses up the counted
// shield. Both timer fields start at 0, so HasShields() is true until this component's first
// tick, which reports onShieldRemoved once: a shieldTime set in data protects the entity for that
// many seconds from its start.

#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"
#include "GameFramework/EC/Core/EntityComponent.h"

namespace GameFramework::EC {

class LifeComponent;

class ShieldComponent : public EntityComponent {
public:
    int32_t shields = 0;        ///< counted shields, each absorbs one hit
    float shieldTime = 0.0f;    ///< seconds: length of the current timed shield
    float shieldTimer = 0.0f;   ///< seconds since the timed shield was applied
    engine::EventHook<> onShieldAdded;
    engine::EventHook<> onShieldRemoved;

    bool HasShields() const { return shields > 0 || shieldTime >= shieldTimer; }
    /// Adds `amt` (> 0) counted shields.
    void AddShields(int32_t amt);
    /// Starts a timed shield of `time` seconds, replacing a running one.
    void ApplyShield(float time);
    int32_t Shields() const { return shields; }

    void onDestroy() override;

protected:
    void OnInit() override;
    void OnUpdate(float dt) override;

private:
    void OnHit(float damage, bool didDie, Entity* causer, const DamageParams& objects);

    engine::Ref<LifeComponent> lc;
    engine::SubscriptionId hitSubscription = 0;
};

}  // namespace GameFramework::EC
