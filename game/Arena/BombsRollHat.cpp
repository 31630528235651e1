/*
 * Launches a bomb with the wearer as its thrower, then hides the weapon and starts the re-arm
 * wait, even when the launch yields nothing.
 */
#include "Arena/BombsRollHat.h"

#include "Arena/Bomb.h"
#include "Arena/HatWeapon.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

void BombsRollHat::SpawnBomb() {
    if (engine::SceneObject* launched = HatWeapon::Launch(*this, bombPrefab.get())) {
        if (Bomb* bomb = launched->getComponent<Bomb>())
            bomb->Throw(thisEntity.get());
        else
            engine::log::error("BombsRollHat " + sceneObject().name() + ": the bomb template " + launched->name() +
                               " has no Bomb. In SpawnBomb in BombsRollHat.");
    }
    HatWeapon::Hide(*this);
    ReactivateSP(kRearmSeconds);
}

void BombsRollHat::ReactivateSP(float seconds) {
    // The earlier wait would show the weapon too soon: after throws at 0 s and 0.3 s it returns at
    // 0.8 s, not 0.5 s.
    stopRoutine(rearm);
    rearm = HatWeapon::RearmAfter(*this, seconds);
}
