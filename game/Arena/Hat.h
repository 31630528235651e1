#pragma once
// The base of every hat: a prop worn on a fighter's head whose use makes the wearer's
// FightingComponent1 attack. It owns the stamina bookkeeping, the rule that decides when an attack
// starts (its HatStaminaDepletionType), the link to the wearer's fighting component and the swap
// of the wearer's animator controller while the hat is worn.
//
// Stamina is never refilled: discrete hats pay useStaminaAmount per landed hit (at the hit, not
// at the request, so a refused or missed request is free); continuous hats pay
// continuousStaminaDepletionMultiplier per second while their continuous attack runs. At 0 or
// less the hat unequips itself and is destroyed. With the defaults a discrete hat lasts four
// landed hits and a continuous one five seconds of attack.
//
// Every hit a hat causes carries its HatType as the one damage parameter. Use, un-use and the
// frame hook do nothing while the hat is not equipped.
//
// Subclasses override the Get* operations, OnAttack, OnHatCreate and OnHatFrame; each override
// calls the base unless its header says otherwise.

#include <string>

#include "Arena/HatStaminaDepletionType.h"
#include "Arena/HatType.h"
#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"  // complete for the inline Prop::HandlerComponent()

namespace engine {
class Template;
}

namespace engine::anim {
class Animator;
}
namespace GameFramework::EC {
class Entity;
class FightingComponent1;
}  // namespace GameFramework::EC

class Hat : public GameFramework::EC::Prop {
public:
    // ---- designer data (defaults shared by every hat)
    /// Invoked when a discrete attack of the hat lands (not for continuous ticks).
    engine::EventHook<> onAttack;
    float hatStamina = 100.0f;         ///< current stamina; the template value is the maximum
    float hatDamage = 20.0f;           ///< damage of one discrete hit, or damage per second of a continuous attack
    float engagementDistance = 2.0f;   ///< metres; written into the wearer's fighting component on equip
    int attackAnimIdx = 0;             ///< animator int "AttackIdx" when the attack starts
    HatType hatType = HatType::HammerHat;
    HatStaminaDepletionType hatStaminaDepletionType = HatStaminaDepletionType::Continuous;
    float continuousStaminaDepletionMultiplier = 20.0f;  ///< stamina per second of running continuous attack
    float useStaminaAmount = 25.0f;    ///< stamina per landed discrete hit
    /// False: use never asks the fighting component to attack (the hat's own effect still happens).
    bool doAttack = true;
    /// Name of an animator (override) controller in the animation library given to the wearer
    /// while the hat is worn; empty keeps the wearer's own.
    std::string handlerAnimatorOverride;

    // ---- properties
    float HatStamina() const { return hatStamina; }
    float HatMaxStamina() const { return hatMaxStamina; }
    /// hatStamina / hatMaxStamina, clamped to [0, 1]; 0 for a hat without maximum.
    float StaminaRatio() const;
    HatType GetHatType() const { return hatType; }
    HatStaminaDepletionType GetHatStaminaDepletionType() const { return hatStaminaDepletionType; }
    void SetHatStaminaDepletionType(HatStaminaDepletionType type) { hatStaminaDepletionType = type; }
    GameFramework::EC::Entity* Wearer() const;
    GameFramework::EC::FightingComponent1* WearerFighting() const;
    /// The one-element damage parameter list [hatType] every hit of this hat carries.
    const GameFramework::EC::DamageParams& HatDamageParams() const { return hatParams; }

    /// Writes StaminaRatio() into the material float "_Offset" through the MaterialChanger on the
    /// hat's first child (the gauge). The wearer's controller calls it every frame; a hat
    /// without such a child is left alone.
    void ShowStaminaOnGauge() const;

    // ---- operations
    void GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                     bool previousPropWasBeingUsed) override;
    void GetUnequipped() override;
    void GetUsed(bool invokeUseEvent) override;
    void GetUnused() override;
    /// Listener on the wearer's fighting component's onAttack while equipped.
    virtual void OnAttack(bool wasContinuous);
    /// Stops a running continuous attack, unequips the hat through its PropComponent and
    /// destroys its scene object.
    virtual void StaminaDestroyHat();

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

protected:
    /// The creation hook: the maximum stamina is the template's stamina.
    virtual void OnHatCreate();
    /// The every-frame hook, while equipped: the continuous attack and its drain.
    virtual void OnHatFrame(float dt);
    /// DoAttack(damage, attackAnimIdx, ignoreAttackAnim, [hatType]) on the wearer's fighting
    /// component; false when refused (cool-down, not fighting) or there is none. The answer is
    /// also kept in attackRequestAccepted.
    bool RequestAttack(float damage, bool ignoreAttackAnim);
    /// Whether the frame hook drains now (see HatStaminaDepletionType).
    bool IsInDrainingPhase() const;
    /// Clears the used state without running the base un-use (for hats that end their use
    /// themselves), invoking onPropUnuse when it was set.
    void EndUseState();
    /// A landing / emerging effect `height` metres above the wearer (the hat itself when it has
    /// no wearer), in the template's own rotation, removed after `seconds`.
    void SpawnEffectAtWearer(const engine::Template& effect, float height, float seconds);

    engine::Ref<GameFramework::EC::Entity> thisEntity;
    engine::Ref<GameFramework::EC::FightingComponent1> thisFightingComponent;
    float hatMaxStamina = 0.0f;
    std::string handlerAnimatorOriginal;  // empty: no swap in force
    engine::Ref<engine::anim::Animator> thisEntityAnimator;
    GameFramework::EC::DamageParams hatParams;
    bool attackRequestAccepted = false;  // the answer to the latest RequestAttack

private:
    void SwapController(const std::string& controllerName);
    engine::SubscriptionId attackSubscription = 0;
};
