#pragma once
// An entity's health and death. Every kind of harm reaches an entity here: direct hits, damage
// over time, the health effector. Non-lethal hits, damage over time, heals, revivals and deaths
// are announced through subscriber lists (code) and event hooks (designer data).
//
// Life cycle: OnInit makes the entity alive at its editor health, which becomes the maximum.
// Health reaching 0 kills it once (Die is ignored while dead); Heal or Revive brings it back
// unless destroyOnDeath is set. Damage-over-time entries survive death and resume on revival.
//
// Invariants: 0 <= health once any hit has landed (a lethal hit clamps to exactly 0); health <=
// the maximum after every heal. Writing Health or MaximumHealth directly bypasses both and sends
// no event.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"
#include "GameFramework/EC/Core/EntityComponent.h"

namespace engine {
class SceneObject;
namespace ui {
class UiSlider;
class UiImage;
}  // namespace ui
}  // namespace engine

namespace GameFramework::EC {

class Entity;
class ShieldComponent;

class LifeComponent : public EntityComponent {
public:
    // Subscriber lists. Entities and scene objects passed are alive for the call only.
    using OnAnyEntityDie = engine::Delegate<Entity*, engine::SceneObject*>;  // dead, deathCauser
    using OnDie = engine::Delegate<Entity*, engine::SceneObject*>;           // died, deathCauser
    /// damage, didDie, damageCauser (may be null), damageObjects
    using OnTakeDamage = engine::Delegate<float, bool, Entity*, const DamageParams&>;
    /// damage per second, didDie, damageCauser, damageObjects
    using OnTakeOvertimeDamageDamage = engine::Delegate<float, bool, Entity*, const DamageParams&>;
    /// slot, didDie, damageCauser, damageObjects
    using OnTakeOvertimeDamageDamageTick = engine::Delegate<const std::string&, bool, Entity*, const DamageParams&>;
    /// healAmount, didRevive, didReachFullHealth, healObjects
    using OnHeal = engine::Delegate<float, bool, bool, const DamageParams&>;
    using OnRevive = engine::Delegate<>;

    // ---- designer data
    float health = 100.0f;                  ///< current; in data, the starting (= maximum) health
    float healthWarningThreshold = 20.0f;   ///< the bar warns below this health
    bool destroyOnDeath = false;            ///< destroy on death; forbids healing and revival after
    float timeToDestroyAfterDeath = 1.5f;   ///< seconds, >= 0
    engine::Ref<engine::SceneObject> objectToHideOnDestroy;  ///< deactivated on death when not destroyed
    bool hasHPBar = false;
    engine::Ref<engine::SceneObject> hpPanel;  ///< shown/hidden as a whole; its Animator may have bool "HealthWarning"
    bool useImageInsteadOfSlider = false;
    engine::Ref<engine::ui::UiSlider> hPBar;      ///< the bar unless useImageInsteadOfSlider
    engine::Ref<engine::ui::UiImage> hPFillImg;   ///< the bar when useImageInsteadOfSlider
    bool warnOnLowHealth = true;
    bool showBarOnTakeDamage = false;  ///< show the panel on non-lethal damage, hide it at death
    engine::Ref<engine::SceneObject> overtimeDamageEffect;  ///< active while damage over time runs
    bool hapticsOnTakeDamage = false;
    bool hapticsOnHeal = false;
    bool hapticsOnDeath = false;
    bool hapticsOnRevive = false;
    bool debug = false;  ///< information lines about damage, healing and death

    // ---- notifications
    /// Every death of every entity; subscribers must remove themselves before they go.
    /// The current world's list (GameContext.h).
    static OnAnyEntityDie& onAnyEntityDieDelegate();
    OnTakeDamage onTakeDamageDelegate;  ///< non-lethal hits only
    OnTakeOvertimeDamageDamage onTakeOvertimeDamageDelegate;
    OnTakeOvertimeDamageDamageTick onTakeOvertimeDamageTickDelegate;  ///< non-lethal ticks only
    OnHeal onHealDelegate;
    OnRevive onReviveDelegate;
    OnDie onDieDelegate;
    engine::EventHook<float> onTakeDamage;  ///< non-lethal hits, after onTakeDamageDelegate
    engine::EventHook<> onDeath;            ///< after both death subscriber lists

    // ---- operations
    /// One hit. Ignored while dead or invincible; absorbed (health unchanged, the rest still
    /// runs) while shielded.
    void TakeDamage(float damage, Entity* damageCauser, const DamageParams& damageParams);
    void TakeDamage(float damage) { TakeDamage(damage, nullptr, DamageParams::None()); }
    /// Starts `damagePerSecond` for `damageTime` seconds in `damageSlot`. A running slot is
    /// replaced only with `resetIfAlreadyActive`. Subscribers hear of it in every case.
    void TakeOvertimeDamage(const std::string& damageSlot, float damagePerSecond, float damageTime, Entity* damageCauser,
                            bool resetIfAlreadyActive, const DamageParams& damageParams);
    /// Heals (reviving a dead entity at full health first); clamps to the maximum.
    void Heal(float healAmount, Entity* healer, const DamageParams& healParams);
    void Heal(float healAmount) { Heal(healAmount, nullptr, DamageParams::None()); }
    void FullHeal() { Heal(initialHealthCache); }
    /// `newHealth` <= 0 restores the maximum; otherwise it is taken only with `resetHealth`.
    void Revive(float newHealth, bool resetHealth);
    /// Kills the entity once; `deathCauser` may be null.
    void Die(engine::SceneObject* deathCauser);
    /// Sets the health without events; accepts 0 < newHealth <= maximum, else logs an error.
    void ForceSetHealth(float newHealth);
    void SetHPPanelVisibility(bool visible);

    // ---- properties
    bool IsAlive() const { return isAlive; }
    void SetIsAlive(bool alive) { isAlive = alive; }
    float Health() const { return health; }
    void SetHealth(float value) { health = value; }
    bool CanTakeDamage() const { return canTakeDamage; }
    void SetCanTakeDamage(bool value) { canTakeDamage = value; }
    bool CanHeal() const { return canHeal; }
    void SetCanHeal(bool value) { canHeal = value; }
    float MaximumHealth() const { return initialHealthCache; }
    void SetMaximumHealth(float value) { initialHealthCache = value; }
    float HealthWarningThreshold() const { return healthWarningThreshold; }
    void SetHealthWarningThreshold(float value) { healthWarningThreshold = value; }
    bool DestroyOnDeath() const { return destroyOnDeath; }
    void SetDestroyOnDeath(bool value) { destroyOnDeath = value; }
    engine::SceneObject* ObjectToHideOnDestroy() const { return objectToHideOnDestroy.get(); }
    void SetObjectToHideOnDestroy(engine::SceneObject* object) { objectToHideOnDestroy = object; }

    /// Slots of running damage over time, in the order they were added.
    std::size_t OvertimeDamageCount() const { return overtimeDamage.size(); }
    bool HasOvertimeDamage(const std::string& slot) const;

protected:
    void OnInit() override;
    /// Bar, low-health warning and damage over time; `dt` in seconds.
    void OnUpdate(float dt) override;

private:
    struct OvertimeDamage {
        std::string slot;
        float damagePerSecond = 0.0f;
        float remainingSeconds = 0.0f;
        engine::Ref<Entity> causer;
        DamageParams params;
    };
    // Shared so a tick can keep an entry alive while its subscribers edit the list.
    using OvertimePtr = std::shared_ptr<OvertimeDamage>;

    void UpdateBar();
    void TickOvertimeDamage(float dt);
    bool IsRunning(const OvertimeDamage* entry) const;
    bool IsShielded() const;
    void Vibrate() const;
    std::string CauserName(const Entity* causer) const;

    bool isAlive = false;
    bool canTakeDamage = true;
    bool canHeal = true;
    float initialHealthCache = 0.0f;
    engine::Ref<ShieldComponent> shieldComponent;
    std::vector<OvertimePtr> overtimeDamage;  // insertion order; few entries
    std::vector<OvertimePtr> overtimeScratch;  // reused snapshot for the tick walk
};

}  // namespace GameFramework::EC
