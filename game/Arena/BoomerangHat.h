#pragma once
// The boomerang hat: release raises the throwing arm (animator bool "HoldAttack") and throws a
// boomerang (Boomerang) that flies a loop and comes back; the catch at the loop's end lowers the
// arm, shows the weapon again and pays useStaminaAmount, so with the defaults the hat throws four
// times and the fourth catch destroys it. When the wearer dies mid-flight the boomerang vanishes
// and the hat, gone with its wearer, never sees the catch.
//
// States: ready -> boomerang out (SpawnBoomerang) -> ready (OnBoomerangComplete). Releases are
// ignored while the boomerang is out.

#include <memory>

#include "Arena/LoopThrowHat.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}

class BoomerangHat : public LoopThrowHat {
public:
    std::shared_ptr<const engine::Template> boomerangPrefab;  ///< the boomerang
    engine::Ref<engine::SceneObject> boomerangGO;             ///< the boomerang in flight
    bool boomerangUnderway = false;                           ///< a boomerang is in flight

    BoomerangHat() { hatType = HatType::BoomerangHat; }

    /// Bound to onAttack in the template: hides the weapon and throws a boomerang that follows it.
    void SpawnBoomerang();
    /// The catch: weapon shown, stamina paid, "HoldAttack" cleared; the hat goes when used up.
    void OnBoomerangComplete();
    /// Ignored while boomerangUnderway; otherwise sets "HoldAttack" and runs the base release,
    /// lowering the arm again when the fighting component refuses the throw.
    void GetUnused() override;

protected:
    void OnFlightComplete(LoopFlight& flight) override;

private:
    void SetHoldAttack(bool hold);
};
