/*
 * Runs a loop of listening, waiting and respawning: a pick ends the subscription and starts a
 * routine, which creates the next pickup after the delay and listens to it. One subscription id is
 * kept, so the old listener must go before the next pickup is watched.
 */
#include "Arena/TutorialHatReplenisher.h"

#include "Arena/PropPickup.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

void TutorialHatReplenisher::onCreate() {
    if (PropPickup* pickup = currentHatPickup.get())
        Watch(*pickup);
    else
        engine::log::error("No currentHatPickup set on TutorialHatReplenisher " + sceneObject().name() + "!");
}

void TutorialHatReplenisher::Watch(PropPickup& pickup) {
    currentHatPickup = &pickup;
    // The listener holds a Ref instead of a bare this, so a pick after this component is gone does
    // nothing.
    subscription = pickup.onPickup.addListener([self = engine::Ref<TutorialHatReplenisher>(this)](PropPickup* picked) {
        if (TutorialHatReplenisher* r = self.get()) r->OnPicked(picked);
    });
}

void TutorialHatReplenisher::OnPicked(PropPickup* pickup) {
    if (!pickup) return;
    pickup->onPickup.removeListener(subscription);
    // The pose is copied into the routine now, because the picked object may no longer exist when
    // the delay ends.
    startRoutine(Replenish(pickup->transform().position(), pickup->transform().rotation()));
}

engine::Routine TutorialHatReplenisher::Replenish(glm::vec3 position, glm::quat rotation) {
    co_await engine::wait::seconds(kReplenishDelay);
    if (!tutorialHatPickupPrefab) {
        engine::log::error("No tutorialHatPickupPrefab set on TutorialHatReplenisher " + sceneObject().name() +
                           "; the practice hat is not put back.");
        co_return;
    }
    engine::SceneObject* copy = world().instantiate(*tutorialHatPickupPrefab, position, rotation);
    PropPickup* pickup = copy ? copy->getComponent<PropPickup>() : nullptr;
    if (!pickup) {
        engine::log::error("The practice hat template " + tutorialHatPickupPrefab->path() + " holds no PropPickup!");
        co_return;
    }
    Watch(*pickup);
}
