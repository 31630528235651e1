#pragma once
// The saw hat: release to fling a saw (a DiscreenOnUnUse hat). Its landed hit invokes onAttack,
// which the template binds to SpawnSaw: a Saw is created where the hat's first sub-prop (the saw
// it shows) is, thrown along the wearer's forward, and the shown saw is hidden for
// kReactivateSeconds. The saw, not the blow, is the damage: the template's hatDamage is 0.
//
// States: ready -> attacking (first release, the base asks for the attack) -> ready when the
// attack lands, when the wearer is hurt, or at a second release, which only re-arms (the hat
// keeps its used state). A release whose request is refused (cool-down) leaves the hat ready.
// Opponents' hats show their saw in sawEnemyMaterial.

#include <memory>

#include "Arena/Hat.h"
#include "engine/render/MaterialInstance.h"

namespace engine {
class Template;
}
namespace GameFramework::EC {
class LifeComponent;
}

class SawsHat : public Hat {
public:
    static constexpr float kReactivateSeconds = 0.5f;  ///< the shown saw is hidden this long after a throw

    // ---- designer data
    std::shared_ptr<const engine::Template> sawPrefab;  ///< carries a Saw
    engine::render::MaterialInstance sawEnemyMaterial;   ///< the shown saw's look on opponents

    // ---- state
    bool isAttacking = false;  ///< a release asked for an attack that has not landed yet

    SawsHat() { hatType = HatType::SawsHat; }

    void GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                     bool previousPropWasBeingUsed) override;
    void GetUnused() override;
    void OnAttack(bool wasContinuous) override;
    /// Listener on the wearer's life component's onTakeDamage: a hit interrupts the throw.
    void OnTakeDamage(float damage);
    /// Creates and throws a saw from the first sub-prop (the hat itself without one).
    void SpawnSaw();

    void onDestroy() override;

private:
    /// Shows the weapon again kReactivateSeconds later (a timed routine of the hat).
    void ReactivateSP();
    void StopListeningToWearer();

    engine::Ref<GameFramework::EC::LifeComponent> listenedLife;
    engine::SubscriptionId damageSubscription = 0;
};
