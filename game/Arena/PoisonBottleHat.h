#pragma once
// The poison bottle: each landed attack lobs a bottle at the nearest other fighter. The hat's
// defaults are the base's; what it adds is bound in its template: its onAttack calls its
// TargetedProjectile's ThrowProjectile with the answer of GetTarget, and the projectile's
// onThrowReceived calls SetThrower, so the bottle knows whom it must not hurt and whose puddle
// it leaves. An opponent's hat shows its bottle (the first child of the first sub-prop) in
// enemyPoisonBottleMaterial.

#include "Arena/Hat.h"
#include "engine/render/MaterialInstance.h"

namespace engine {
class Transform;
}
class TargetedProjectile;

class PoisonBottleHat : public Hat {
public:
    /// Colour of the hat's bottle on an opponent.
    engine::render::MaterialInstance enemyPoisonBottleMaterial;

    PoisonBottleHat() { hatType = HatType::PoisonBottleHat; }

    void GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                     bool previousPropWasBeingUsed) override;
    /// The nearest other fighter of the session's players, or the wearer itself when there is
    /// none; null (logged) while the hat has no wearer.
    engine::Transform* GetTarget() const;
    /// Makes the wearer the thrower of the bottle that `tp` has in flight.
    void SetThrower(TargetedProjectile* tp);
    /// The bottle on the hat, hidden while one is in flight and shown when it lands. A bottle
    /// may land after its hat was used up or its wearer fell: then there is nothing to show.
    void HideBottle();
    void ShowBottle();
};
