/*
 * Spawns a hat's projectile and toggles the weapon shown on the hat. The delayed return of the
 * weapon is a coroutine that ends in Show, so the equipped check is made when the wait ends, not
 * when it starts.
 */
#include "Arena/HatWeapon.h"

#include <glm/gtc/quaternion.hpp>

#include "Arena/Hat.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace HatWeapon {
namespace {

// Holds a Ref across the wait and resolves it afterwards, because the hat may be gone by then.
engine::Routine ShowAfter(engine::Ref<Hat> hat, float seconds) {
    co_await engine::wait::seconds(seconds);
    if (Hat* h = hat.get()) Show(*h);
}

}  // namespace

engine::SceneObject* Launch(Hat& hat, const engine::Template* projectile) {
    if (!projectile) {
        engine::log::error("Hat " + hat.sceneObject().name() + " has no projectile template to launch.");
        return nullptr;
    }
    return hat.world().instantiate(*projectile, hat.transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Hide(Hat& hat) {
    if (hat.IsEquipped()) hat.DeactivateSubProp(kWeaponSubProp);
}

void Show(Hat& hat) {
    if (hat.IsEquipped()) hat.ActivateSubProp(kWeaponSubProp);
}

// An earlier wait is not cancelled here: after two calls, the first still shows the weapon at its
// own time unless the caller stops it.
engine::RoutineHandle RearmAfter(Hat& hat, float seconds) { return hat.startRoutine(ShowAfter(engine::Ref<Hat>(&hat), seconds)); }

}  // namespace HatWeapon
