/*
 * Launches a LoopFlight projectile for a hat and brings the news of its completion back to that
 * hat. LaunchFlight spawns the projectile, hides the weapon, subscribes to the completion and only
 * then starts the flight. PayForThrow is a separate step that takes the stamina cost and may
 * destroy the hat.
 */
#include "Arena/LoopThrowHat.h"

#include "Arena/HatWeapon.h"
#include "Arena/LoopFlight.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

void LoopThrowHat::OnAttack(bool wasContinuous) {
    if (!wasContinuous) onAttack.invoke();
}

LoopFlight* LoopThrowHat::LaunchFlight(const engine::Template* prefab) {
    engine::SceneObject* launched = HatWeapon::Launch(*this, prefab);
    if (!launched) return nullptr;
    LoopFlight* flight = launched->getComponent<LoopFlight>();
    if (!flight) {
        engine::log::error("Hat " + sceneObject().name() + ": projectile " + launched->name() +
                           " has no Axe or Boomerang to fly it; removed.");
        // Destroyed here because without a LoopFlight nothing would move it; the weapon is not
        // hidden yet, so the hat stays as it was.
        world().destroy(launched);
        return nullptr;
    }
    HatWeapon::Hide(*this);
    const engine::Ref<LoopThrowHat> self(this);
    const engine::Ref<LoopFlight> thrown(flight);
    // Holds Refs, not raw pointers: the hat or the projectile may be gone when the flight
    // completes, and then nothing is called.
    flight->onCompleteMovement.addListener([self, thrown] {
        LoopThrowHat* hat = self.get();
        LoopFlight* f = thrown.get();
        if (hat && f) hat->OnFlightComplete(*f);
    });
    const std::vector<engine::Ref<engine::SceneObject>>& subProps = SubPropList();
    // An empty list or an empty slot makes the flight follow the hat object itself.
    engine::SceneObject* weapon = subProps.empty() ? nullptr : subProps[HatWeapon::kWeaponSubProp].get();
    flight->Throw(thisEntity.get(), weapon ? weapon : &sceneObject());
    return flight;
}

bool LoopThrowHat::PayForThrow() {
    hatStamina -= useStaminaAmount;
    // Exactly 0 counts as used up: 10 stamina less a cost of 10 destroys the hat.
    if (hatStamina > 0.0f) return false;
    StaminaDestroyHat();
    return true;
}
