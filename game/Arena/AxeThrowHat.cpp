#include "Arena/AxeThrowHat.h"

#include "Arena/HatWeapon.h"
#include "Arena/LoopFlight.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

void AxeThrowHat::GetUnused() {
    if (axeUnderway) return;
    Hat::GetUnused();
}

void AxeThrowHat::SpawnAxe() {
    LoopFlight* axe = LaunchFlight(axePrefab.get());
    if (!axe) return;
    axeGO = &axe->sceneObject();
    axeUnderway = true;
}

void AxeThrowHat::OnFlightComplete(LoopFlight& flight) {
    axeGO = &flight.sceneObject();
    OnAxeComplete();
}

void AxeThrowHat::OnAxeComplete() {
    if (engine::SceneObject* axe = axeGO.get()) world().destroy(axe);
    axeGO.reset();
    if (PayForThrow()) return;
    startRoutine(ReactivateAfterDelay());
}

// The delayed "ReactivateAxe" runs as a routine of the hat calling the method itself: no lookup by
// name per throw, and it ends with the hat, as a call on a destroyed hat must.
engine::Routine AxeThrowHat::ReactivateAfterDelay() {
    co_await engine::wait::seconds(kReactivateDelay);
    ReactivateAxe();
}

void AxeThrowHat::ReactivateAxe() {
    axeUnderway = false;
    HatWeapon::Show(*this);
}
