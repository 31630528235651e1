/*
 * Publishes the saw and telekinesis components under string names, with the fields that data may
 * fill and the methods it may call. Each chain of calls describes one component through member
 * pointers. Data refers to the strings, so a C++ member can be renamed freely while its string
 * stays the same.
 */
#include "Arena/SawsAndTelekinesisTypes.h"

#include "Arena/MaterialChanger.h"
#include "Arena/Saw.h"
#include "Arena/SawsHat.h"
#include "Arena/TelekinesisHat.h"
#include "Arena/TelekinesisProjectile.h"
#include "engine/core/HookArgument.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MaterialInstance.h"
#include "engine/render/RenderTypes.h"

void RegisterSawsAndTelekinesisTypes(engine::TypeRegistry& r) {
    r.component<SawsHat>("SawsHat", "Hat")
        .field("sawPrefab", &SawsHat::sawPrefab)
        .field("sawEnemyMaterial", &SawsHat::sawEnemyMaterial)
        .method("SpawnSaw", &SawsHat::SpawnSaw);
    // Only the tuning values, references and the end hook are listed; the running timer and the
    // completed and beingThrown flags stay out of data. CompleteSaw is callable by name, which can
    // end a saw before sawDestroyTime.
    r.component<Saw>("Saw")
        .field("sawCompleteFXGO", &Saw::sawCompleteFXGO)
        .field("sawCompleteFXGOTime", &Saw::sawCompleteFXGOTime)
        .field("sawDamage", &Saw::sawDamage)
        .field("sawMatChanger", &Saw::sawMatChanger)
        .field("materialToChangeTo", &Saw::materialToChangeTo)
        .field("onSawComplete", &Saw::onSawComplete)
        .field("sawDestroyTime", &Saw::sawDestroyTime)
        .method("CompleteSaw", &Saw::CompleteSaw);
    r.component<TelekinesisHat>("TelekinesisHat", "Hat")
        .field("throwablesParent", &TelekinesisHat::throwablesParent)
        .field("telekinesisProjectile", &TelekinesisHat::telekinesisProjectile)
        .field("electricArcGOs", &TelekinesisHat::electricArcGOs)
        .field("telekinesisLevitatePrefab", &TelekinesisHat::telekinesisLevitatePrefab)
        .field("onGrabThrowable", &TelekinesisHat::onGrabThrowable)
        .method("ResetTrigger", &TelekinesisHat::ResetTrigger);
    // The projectile offers data a single value and no callable method.
    r.component<TelekinesisProjectile>("TelekinesisProjectile").field("launchSpeed", &TelekinesisProjectile::launchSpeed);
}
