/*
 * Sorts what enters the glass by tag and passes it on to the ice or garnish step. An ice cube must
 * be new to the glass, belong to the ice step and find that step running before it is taken; the
 * hook fires for refused cubes too.
 */
#include "Mechanics/VesselTrigger.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "Mechanics/DrinkInputModes.h"

namespace Mechanics {

bool VesselTrigger::IsPresent(const engine::SceneObject& cube) const {
    return std::any_of(cubesPresent.begin(), cubesPresent.end(), [&cube](const auto& c) { return c.get() == &cube; });
}

void VesselTrigger::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& arrival = other.sceneObject();
    if (arrival.compareTag(kIceCubeTag)) {
        // Leaves before the hook, so a cube that re-enters is not reported again.
        if (IsPresent(arrival)) return;
        if (IsOwnIceCube(arrival)) TakeIceCube(arrival);
    } else if (arrival.compareTag(kGarnishTag)) {
        if (PutGarnish* garnish = pg.get()) garnish->OnPutGarnish(true);
    }
    onTriggerEnt.invoke();
}

// Membership is tested before RunningFor, so a foreign cube is turned away whatever state the step
// is in.
bool VesselTrigger::IsOwnIceCube(const engine::SceneObject& cube) const {
    const PutIce* ice = pi.get();
    if (!ice) {
        engine::log::warning("Ice Cube " + cube.name() + " ignored: no PutIce set in VesselTrigger in " +
                             sceneObject().name() + "!");
        return false;
    }
    if (!ice->IsInIceList(&cube)) {
        engine::log::warning("Ice Cube " + cube.name() + " ignored: not an ice cube of PutIce in " +
                             ice->sceneObject().name() + " (VesselTrigger in " + sceneObject().name() + ").");
        return false;
    }
    return ice->RunningFor("Ice Cube " + cube.name() + " entering VesselTrigger in " + sceneObject().name());
}

void VesselTrigger::TakeIceCube(engine::SceneObject& cube) {
    // IsOwnIceCube has already checked that `pi` is set. The cube joins cubesPresent before
    // OnPutIce, so a repeated entry during that call would be ignored.
    PutIce& ice = *pi.get();
    SetDrinkInputModes(&cube, false);
    cubesPresent.emplace_back(&cube);
    ice.OnPutIce(false, &cube);
    // Past the last cube GetCurrentIce is null and no cube is switched on.
    SetDrinkInputModes(ice.GetCurrentIce(), true);
}

}  // namespace Mechanics
