#pragma once
// What the axe and boomerang hats share: one projectile at a time, thrown on release (their
// templates bind the Spawn operation to onAttack, the throw clip's hit moment) and paid for when
// its flight completes, not at the hit. The fighting component's own blow at that moment deals
// the template's hatDamage (0 in the shipped templates: the projectile does the damage).
//
// The weapon shown on the hat (sub-prop 0) is hidden while the projectile is out.

#include "Arena/Hat.h"

namespace engine {
class Template;
}
class LoopFlight;

class LoopThrowHat : public Hat {
public:
    /// A discrete hit only invokes onAttack (the throw); no stamina is spent here.
    void OnAttack(bool wasContinuous) override;

protected:
    /// Hides the weapon, launches `prefab` at the hat, listens for its completion
    /// (OnFlightComplete) and throws it with the wearer as thrower, following the weapon. Null,
    /// with an error, when the template is missing or carries no LoopFlight.
    LoopFlight* LaunchFlight(const engine::Template* prefab);
    /// The completion of a flight this hat launched.
    virtual void OnFlightComplete(LoopFlight& flight) = 0;
    /// Pays useStaminaAmount; at 0 or less the hat is destroyed and true returned.
    bool PayForThrow();
};
