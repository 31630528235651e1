/*
 * Creates customers on a timer that advances only while spawning is on and a spot is free, and
 * hands each one its exit. Nothing is booked here; the customer books its own spot once it runs.
 */
#include "Economy/CustomerSpawner.h"

#include "Economy/Customer.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void CustomerSpawner::onCreate() {
    customerInteractablesManager = world().findObjectOfType<CustomerInteractablesManager>(true);
    if (!customerInteractablesManager)
        engine::log::error("No CustomerInteractablesManager in the scene for " + sceneObject().name() + "! In CustomerSpawner.");
}

void CustomerSpawner::onStart() { spawning = true; }

void CustomerSpawner::onFrame() {
    CustomerInteractablesManager* manager = customerInteractablesManager.get();
    if (!spawning || !manager || !manager->IsInteractableAvailable()) return;
    // The timer pauses without losing its count when the spots run out: at 1.5 of 2 seconds, the
    // next customer comes half a second after a spot frees up.
    spawnTimer += world().time().deltaTime;
    if (spawnTimer < spawnRate) return;
    spawnTimer = 0.0f;
    SpawnCustomer();
}

void CustomerSpawner::SpawnCustomer() {
    if (!customerPrefab) {
        engine::log::error("Cannot spawn a customer as 'customerPrefab' is not set in " + sceneObject().name() +
                           "! In CustomerSpawner.");
        return;
    }
    engine::SceneObject* spawned = world().instantiate(*customerPrefab, transform().position(), transform().rotation());
    if (!spawned) return;  // the template's data is broken; the engine logged why
    if (Customer* customer = spawned->getComponent<Customer>()) {
        engine::SceneObject* exit = exitTarget.get();
        if (!exit)
            engine::log::warning("Customer spawner " + sceneObject().name() + " has no exitTarget: " + spawned->name() +
                                 " leaves where it came in. In CustomerSpawner.");
        // The position is copied, so moving the exit object later does not redirect customers
        // already spawned.
        customer->SetExitLocation(exit ? exit->transform().position() : transform().position());
    }
    onCustomerSpawn.invoke();
}
