#pragma once
// The door walk-in customers come from: while spawning and while the scene has a free customer
// spot, it creates a customer every spawnRate seconds at its own pose and sends it to exitTarget
// when it leaves. No customer is made while every spot is taken.

#include <memory>

#include "Economy/CustomerInteractablesManager.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class CustomerSpawner : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    float spawnRate = 2.0f;  ///< seconds between spawns, > 0
    std::shared_ptr<const engine::Template> customerPrefab;  ///< carries a Customer
    engine::Ref<engine::SceneObject> exitTarget;  ///< where spawned customers leave to
    engine::EventHook<> onCustomerSpawn;        ///< after each spawn

    // ---- State -----------------------------------------------------------------------------
    float spawnTimer = 0.0f;  ///< seconds since the last spawn (or the start)
    bool spawning = false;    ///< set before the first frame
    engine::Ref<CustomerInteractablesManager> customerInteractablesManager;  ///< found on creation

    void StartSpawning() { spawning = true; }
    void StopSpawning() { spawning = false; }
    /// Creates one customer now (whether or not a spot is free).
    void SpawnCustomer();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
};
