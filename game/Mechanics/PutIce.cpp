/*
 * Counts cubes into the container and resolves the step by whichever comes first, enough arrivals
 * or too few cubes left. icePut is both the number of arrivals and the index of the current cube;
 * isExec closes the step to further reports. A success also schedules the delayed freeze.
 */
#include "Mechanics/PutIce.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "Mechanics/DrinkInputModes.h"

namespace Mechanics {

engine::SceneObject* PutIce::GetCurrentIce() const {
    return icePut >= 0 && static_cast<size_t>(icePut) < iceList.size() ? iceList[icePut].get() : nullptr;
}

bool PutIce::IsInIceList(const engine::SceneObject* ice) const {
    return ice && std::any_of(iceList.begin(), iceList.end(), [ice](const auto& c) { return c.get() == ice; });
}

void PutIce::OnStepStarted() {
    icePut = 0;
    isExec = false;
    SetDrinkInputModes(GetCurrentIce(), true);
}

void PutIce::OnPutIce(bool /*wasSuccessful*/, engine::SceneObject* ice) {
    if (isExec || !ice || !container || !RunningFor("OnPutIce")) return;
    ice->transform().setParent(&container->transform(), true);
    // With 3 required, the first two arrivals return here and the third resolves the step.
    if (++icePut < numberOfIceRequired) return;
    isExec = true;
    startRoutine(FreezeCubesLater());
    CompleteStep(true, "OnPutIce");
}

void PutIce::OnDropIce(engine::SceneObject* c) {
    if (isExec || !RunningFor("OnDropIce")) return;
    if (!c) {
        engine::log::warning("OnDropIce received no ice cube in PutIce in " + sceneObject().name() + "! Ignoring!");
        return;
    }
    SetDrinkInputModes(c, false);
    // Erasing the current cube moves the next one into index icePut, so GetCurrentIce below finds
    // it without a change to the count.
    std::erase_if(iceList, [c](const auto& cube) { return cube.get() == c; });
    // Landed cubes are still in the list and count here: with 5 cubes and 3 required, two drops
    // leave 3 and the step goes on, a third leaves 2 and fails it. The max keeps a negative
    // requirement from turning into a huge size_t.
    if (iceList.size() < static_cast<size_t>(std::max(numberOfIceRequired, 0))) {
        isExec = true;
        CompleteStep(false, "OnDropIce");
        return;
    }
    SetDrinkInputModes(GetCurrentIce(), true);
}

engine::Routine PutIce::FreezeCubesLater() {
    co_await engine::wait::seconds(kFreezeDelay);
    FreezeCubes();
}

void PutIce::FreezeCubes() {
    for (const auto& ref : iceList) {
        engine::SceneObject* cube = ref.get();
        if (!cube) continue;
        if (auto* body = cube->getComponent<engine::Rigidbody>()) {
            body->setKinematic(true);
            body->setUseGravity(false);
        }
        if (auto* collider = cube->getComponent<engine::Collider>()) collider->setEnabled(false);
        SetDrinkInputModes(cube, false);
    }
}

}  // namespace Mechanics
