/*
 * Keeps shield state in step with the life component found at init: reported hits use up counted
 * shields, while the update clock alone ends a timed one.
 */
#include "GameFramework/EC/Life/ShieldComponent.h"

#include "GameFramework/EC/Life/LifeComponent.h"

namespace GameFramework::EC {

void ShieldComponent::OnInit() {
    lc = GetEntityComponent<LifeComponent>();
    if (LifeComponent* life = lc.get())
        hitSubscription = life->onTakeDamageDelegate.add(
            [this](float damage, bool didDie, Entity* causer, const DamageParams& objects) {
                OnHit(damage, didDie, causer, objects);
            });
}

void ShieldComponent::onDestroy() {
    // The life component may outlive this one (a component destroyed alone): leave its list.
    if (LifeComponent* life = lc.get(); life && hitSubscription != 0) life->onTakeDamageDelegate.remove(hitSubscription);
    hitSubscription = 0;
}

void ShieldComponent::OnHit(float, bool didDie, Entity*, const DamageParams&) {
    if (didDie || shields <= 0) return;
    --shields;
    onShieldRemoved.invoke();
}

void ShieldComponent::AddShields(int32_t amt) {
    if (amt <= 0) return;
    shields += amt;
    onShieldAdded.invoke();
}

void ShieldComponent::ApplyShield(float time) {
    shieldTime = time;
    shieldTimer = 0.0f;
    onShieldAdded.invoke();
}

void ShieldComponent::OnUpdate(float dt) {
    const float before = shieldTimer;
    shieldTimer += dt;
    // Fires in the one tick whose span from before up to, but not including, before + dt holds
    // shieldTime. With shieldTime 1.0 and dt 0.4, ticks start at 0, 0.4 and 0.8, and the third
    // reports the end.
    if (shieldTime >= before && shieldTime < before + dt) onShieldRemoved.invoke();
}

}  // namespace GameFramework::EC
