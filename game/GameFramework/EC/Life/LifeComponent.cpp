/*
 * Keeps an entity's health and turns damage, healing, death and revival into events, bar updates
 * and vibration. Direct hits come in through TakeDamage; damage over time is queued by
 * TakeOvertimeDamage and drained by OnUpdate, and both paths end in Die when health reaches 0.
 * isAlive gates them, so a dead entity takes no damage until Revive or Heal brings it back. OnInit
 * must run first, since it records the current health as full health, the limit used by the bar,
 * Heal and ForceSetHealth.
 */
#include "GameFramework/EC/Life/LifeComponent.h"

#include <algorithm>
#include <charconv>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "GameFramework/Core/GameContext.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/ShieldComponent.h"

namespace GameFramework::EC {

// The delegate belongs to the current GameContext, so life components running in the same context
// share one list of subscribers.
LifeComponent::OnAnyEntityDie& LifeComponent::onAnyEntityDieDelegate() {
    return GameContext::Current().onAnyEntityDieDelegate;
}

namespace {
/// Shortest text that reads back as the same float: 10 -> "10", 1.25 -> "1.25".
std::string FloatText(float value) {
    // The shortest form of a float fits easily in 32 characters, so to_chars cannot run out of
    // room and its error code needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

constexpr const char* kHealthWarning = "HealthWarning";

bool HasBoolParameter(const engine::anim::Animator& animator, std::string_view name) {
    for (const auto& p : animator.parameters())
        if (p.name == name && p.type == engine::anim::ParameterType::Bool) return true;
    return false;
}
}  // namespace

void LifeComponent::OnInit() {
    isAlive = true;
    initialHealthCache = health;
    canTakeDamage = true;
    canHeal = true;
    overtimeDamage.clear();
    shieldComponent = GetEntityComponent<ShieldComponent>();
    if (hasHPBar) {
        const bool barMissing = useImageInsteadOfSlider ? !hPFillImg : !hPBar;
        if (barMissing || !hpPanel)
            engine::log::error(
                "Life Component is set to have an hp bar but either hpBar/hpFillImage or hpPanel reference is invalid! In " +
                sceneObject().name() + "!");
    }
}

bool LifeComponent::IsShielded() const {
    const ShieldComponent* shield = shieldComponent.get();
    return shield && shield->HasShields();
}

void LifeComponent::Vibrate() const { GameState::Vibrate(); }

std::string LifeComponent::CauserName(const Entity* causer) const {
    return causer ? causer->sceneObject().name() : std::string("unknown");
}

void LifeComponent::TakeDamage(float damage, Entity* damageCauser, const DamageParams& damageParams) {
    if (!isAlive || !canTakeDamage) return;
    // A shield only keeps health from falling; the log, the bar, the vibration and the damage
    // events below still run, with the full amount.
    if (!IsShielded()) health -= damage;
    if (debug)
        engine::log::info(sceneObject().name() + " took " + FloatText(damage) + " damage from " + CauserName(damageCauser) +
                          "!");
    // A lethal hit returns before the damage events, so subscribers hear of it through Die only.
    // With health 10, a hit of 15 ends at 0, not -5.
    if (health <= 0.0f) {
        health = 0.0f;
        if (showBarOnTakeDamage) SetHPPanelVisibility(false);
        Die(damageCauser ? &damageCauser->sceneObject() : nullptr);
        return;
    }
    if (showBarOnTakeDamage) SetHPPanelVisibility(true);
    if (hapticsOnTakeDamage) Vibrate();
    onTakeDamageDelegate.invoke(damage, !isAlive, damageCauser, damageParams);
    onTakeDamage.invoke(damage);
}

void LifeComponent::TakeOvertimeDamage(const std::string& damageSlot, float damagePerSecond, float damageTime,
                                       Entity* damageCauser, bool resetIfAlreadyActive,
                                       const DamageParams& damageParams) {
    if (!isAlive || !canTakeDamage) return;
    if (!IsShielded()) {
        // A slot holds at most one running entry. A second call for the same slot replaces it when
        // resetIfAlreadyActive is set, starting the new time in full, and otherwise leaves it as
        // it was; the delegate below fires in both cases.
        auto running = std::find_if(overtimeDamage.begin(), overtimeDamage.end(),
                                    [&](const OvertimePtr& o) { return o->slot == damageSlot; });
        const bool add = running == overtimeDamage.end() || resetIfAlreadyActive;
        if (running != overtimeDamage.end() && resetIfAlreadyActive) overtimeDamage.erase(running);
        if (add)
            overtimeDamage.push_back(std::make_shared<OvertimeDamage>(OvertimeDamage{
                damageSlot, damagePerSecond, damageTime, engine::Ref<Entity>(damageCauser), damageParams}));
    }
    if (debug)
        engine::log::info(sceneObject().name() + " will take " + FloatText(damagePerSecond) + " damage per second for " +
                          FloatText(damageTime) + " seconds from " + CauserName(damageCauser) + "!");
    onTakeOvertimeDamageDelegate.invoke(damagePerSecond, false, damageCauser, damageParams);
}

bool LifeComponent::HasOvertimeDamage(const std::string& slot) const {
    return std::any_of(overtimeDamage.begin(), overtimeDamage.end(),
                       [&](const OvertimePtr& o) { return o->slot == slot; });
}

// Compares addresses, not slot names, because a reset puts a new entry under the old slot and the
// replaced one must count as gone.
bool LifeComponent::IsRunning(const OvertimeDamage* entry) const {
    return std::any_of(overtimeDamage.begin(), overtimeDamage.end(),
                       [&](const OvertimePtr& o) { return o.get() == entry; });
}

void LifeComponent::OnUpdate(float dt) {
    // Runs for the dead too, so the bar can still fall to empty after a death. It precedes the
    // tick, so overtime damage shows one update later.
    if (hasHPBar) UpdateBar();
    if (!isAlive) return;
    if (overtimeDamage.empty()) {
        if (engine::SceneObject* effect = overtimeDamageEffect.get()) effect->setActive(false);
        return;
    }
    if (engine::SceneObject* effect = overtimeDamageEffect.get()) effect->setActive(true);
    TickOvertimeDamage(dt);
}

// With 25 of 100 health the fraction is 0.25; a full health of 0 gives 0 instead of a division by
// zero.
void LifeComponent::UpdateBar() {
    // A missing widget was reported at initialisation; the rest of the tick still runs.
    const float fraction = initialHealthCache > 0.0f ? health / initialHealthCache : 0.0f;
    if (useImageInsteadOfSlider) {
        if (engine::ui::UiImage* image = hPFillImg.get()) image->setFillAmount(fraction);
    } else if (engine::ui::UiSlider* slider = hPBar.get()) {
        slider->setValue(fraction);
    }
    if (!warnOnLowHealth || !(health < healthWarningThreshold)) return;
    engine::SceneObject* panel = hpPanel.get();
    engine::anim::Animator* animator = panel ? panel->getComponent<engine::anim::Animator>() : nullptr;
    // Only a panel animator that has the parameter is told (an unknown name would warn every tick).
    if (animator && HasBoolParameter(*animator, kHealthWarning)) animator->setBool(kHealthWarning, true);
}

void LifeComponent::TickOvertimeDamage(float dt) {
    // Subscribers may add, reset or end slots while we walk: walk a snapshot, skip entries that
    // left the list meanwhile, and hold each entry while its subscribers run. The snapshot's
    // capacity is reused, so a steady tick allocates nothing.
    overtimeScratch.assign(overtimeDamage.begin(), overtimeDamage.end());
    for (const OvertimePtr& entry : overtimeScratch) {
        if (!IsRunning(entry.get())) continue;
        // Time is tested before damage and the last tick is not shortened: 10 per second for 1
        // second at dt 0.4 ticks with 1.0, 0.6 and 0.2 left, takes 12 health in all, and is
        // removed in the fourth update.
        if (entry->remainingSeconds <= 0.0f) {
            std::erase(overtimeDamage, entry);
            continue;
        }
        health -= entry->damagePerSecond * dt;
        Entity* causer = entry->causer.get();
        if (health <= 0.0f) {
            health = 0.0f;
            if (showBarOnTakeDamage) SetHPPanelVisibility(false);
            Die(causer ? &causer->sceneObject() : nullptr);
            break;
        }
        if (showBarOnTakeDamage) SetHPPanelVisibility(true);
        entry->remainingSeconds -= dt;
        onTakeOvertimeDamageTickDelegate.invoke(entry->slot, false, causer, entry->params);
    }
    overtimeScratch.clear();
}

void LifeComponent::Die(engine::SceneObject* deathCauser) {
    if (!isAlive) return;
    if (debug)
        engine::log::info(sceneObject().name() + " died! Death was caused by " +
                          (deathCauser ? deathCauser->name() : std::string("unknown")));
    // Cleared before the subscribers run, so one that calls Die or TakeDamage again returns at
    // once instead of repeating the death.
    isAlive = false;
    if (hapticsOnDeath) Vibrate();
    Entity* self = GetEntity();
    onDieDelegate.invoke(self, deathCauser);
    onAnyEntityDieDelegate().invoke(self, deathCauser);
    onDeath.invoke();
    if (destroyOnDeath)
        world().destroy(&sceneObject(), timeToDestroyAfterDeath);
    else if (engine::SceneObject* hide = objectToHideOnDestroy.get())
        hide->setActive(false);
}

void LifeComponent::Heal(float healAmount, Entity*, const DamageParams& healParams) {
    if ((!isAlive && destroyOnDeath) || !canHeal) return;
    bool revived = false;
    if (!isAlive) {
        // Passing -1 fills health, so a positive heal on a dead entity ends at full health
        // whatever its amount.
        Revive(-1.0f, false);
        revived = true;
    }
    health += healAmount;
    if (debug) engine::log::info(sceneObject().name() + " took " + FloatText(healAmount) + " healing!");
    // With 90 of 100 health a heal of 20 ends at 100, and the delegate below still receives 20.
    health = std::min(health, initialHealthCache);
    if (hapticsOnHeal) Vibrate();
    onHealDelegate.invoke(healAmount, revived, health == initialHealthCache, healParams);
}

void LifeComponent::Revive(float newHealth, bool resetHealth) {
    if (destroyOnDeath) return;
    // Zero or a negative value asks for full health, whatever resetHealth says. A positive value
    // counts only with resetHealth and is not capped at full health.
    if (newHealth <= 0.0f)
        health = initialHealthCache;
    else if (resetHealth)
        health = newHealth;
    isAlive = true;
    if (hapticsOnRevive) Vibrate();
    onReviveDelegate.invoke();
}

// Raises no event, and a refused value leaves health unchanged. With full health 100, a value of
// 100 is accepted while 0 and 120 are logged as errors.
void LifeComponent::ForceSetHealth(float newHealth) {
    // The bounds apply to the given value: a living entity's health, at most full.
    if (newHealth > 0.0f && newHealth <= initialHealthCache) {
        health = newHealth;
        return;
    }
    engine::log::error("Invalid value given in force set health: " + FloatText(newHealth));
}

void LifeComponent::SetHPPanelVisibility(bool visible) {
    if (!hasHPBar) return;
    if (engine::SceneObject* panel = hpPanel.get()) panel->setActive(visible);
}

}  // namespace GameFramework::EC
