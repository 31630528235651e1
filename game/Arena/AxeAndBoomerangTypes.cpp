/*
 * Makes the loop-flying projectiles and their hats available by name to designer data, with the
 * fields and methods that data may refer to. A base registered here comes before the types that
 * name it; the base Hat has to be registered before this runs.
 */
#include "Arena/AxeAndBoomerangTypes.h"

#include "Arena/Axe.h"
#include "Arena/AxeThrowHat.h"
#include "Arena/Boomerang.h"
#include "Arena/BoomerangHat.h"
#include "Arena/LoopFlight.h"
#include "Arena/LoopThrowHat.h"
#include "engine/core/TypeRegistry.h"

void RegisterAxeAndBoomerangTypes(engine::TypeRegistry& r) {
    r.component<LoopFlight>("LoopFlight")
        .field("startPosLocalOffset", &LoopFlight::startPosLocalOffset)
        .field("onCompleteMovement", &LoopFlight::onCompleteMovement)
        .field("onHit", &LoopFlight::onHit);
    // kDist, kWidth and kLoopTime are compile-time constants, so data can tune the damage but not
    // the size or duration of the loop.
    r.component<Axe>("Axe", "LoopFlight").field("damage", &Axe::damage);
    r.component<Boomerang>("Boomerang", "LoopFlight")
        .field("boomerangDamage", &Boomerang::boomerangDamage)
        .field("onSwish", &Boomerang::onSwish)
        .method("OnThrowerDie", &Boomerang::OnThrowerDie);
    r.component<LoopThrowHat>("LoopThrowHat", "Hat");
    r.component<AxeThrowHat>("AxeThrowHat", "LoopThrowHat")
        .field("axePrefab", &AxeThrowHat::axePrefab)
        .method("SpawnAxe", &AxeThrowHat::SpawnAxe)
        .method("OnAxeComplete", &AxeThrowHat::OnAxeComplete)
        .method("ReactivateAxe", &AxeThrowHat::ReactivateAxe);
    r.component<BoomerangHat>("BoomerangHat", "LoopThrowHat")
        .field("boomerangPrefab", &BoomerangHat::boomerangPrefab)
        .method("SpawnBoomerang", &BoomerangHat::SpawnBoomerang)
        .method("OnBoomerangComplete", &BoomerangHat::OnBoomerangComplete);
}
