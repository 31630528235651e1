/*
 * Tells the type registry which match types exist and which of their members can be reached by
 * name. RegisterSessionTypes is the one entry point and passes the same registry through three
 * local helpers, grouped by subject. Each entry ties a string to a member pointer, so a C++ member
 * can be renamed freely while its string stays, but changing the string changes the name that data
 * has to use.
 */
#include "Arena/SessionTypes.h"

#include "Arena/CircleMarker.h"
#include "Arena/HatPrefab.h"
#include "Arena/PropPickup.h"
#include "Arena/SessionManager.h"
#include "Arena/SessionSpawner.h"
#include "Arena/Spectator.h"
#include "Arena/Throwable.h"
#include "Arena/ThrowableSpawner.h"
#include "Arena/TutorialHatReplenisher.h"
#include "Arena/UnlockableItemImageData.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/animation/Animator.h"

namespace {

// Covers the session itself: the hat record, the manager, the circle and the spawner that draws
// positions inside it.
void RegisterSession(engine::TypeRegistry& r) {
    r.record<HatPrefab>("HatPrefab").field("hatType", &HatPrefab::hatType).field("hatPrefab", &HatPrefab::hatPrefab);
    // The strings repeat the members' spelling exactly, unlockableImgeImageDataList included.
    // GameStart and EndPracticeMatch are registered as methods, so they can be found by name like
    // the fields.
    r.component<SessionManager>("SessionManager")
        .field("enemyMaterials", &SessionManager::enemyMaterials)
        .field("enemyNames", &SessionManager::enemyNames)
        .field("defeatedEnemyCountText", &SessionManager::defeatedEnemyCountText)
        .field("unlockableImgeImageDataList", &SessionManager::unlockableImgeImageDataList)
        .field("hatPrefabs", &SessionManager::hatPrefabs)
        .field("debug", &SessionManager::debug)
        .field("onGameEnd", &SessionManager::onGameEnd)
        .method("GameStart", &SessionManager::GameStart)
        .method("EndPracticeMatch", &SessionManager::EndPracticeMatch);
    // The width is a diameter: SessionSpawner halves it to get the radius it draws positions in.
    r.component<CircleMarker>("CircleMarker").field("width", &CircleMarker::width);
    // Only the designer data is listed. Running state such as playerLocations, hatLocations,
    // factionNum, hatCount and isPopulating stays out, so it starts from the defaults in the
    // class.
    r.component<SessionSpawner>("SessionSpawner")
        .field("enemyPrefab", &SessionSpawner::enemyPrefab)
        .field("pickupPrefab", &SessionSpawner::pickupPrefab)
        .field("minPickupInLevel", &SessionSpawner::minPickupInLevel)
        .field("enemyCount", &SessionSpawner::enemyCount)
        .field("spawnSquareLength", &SessionSpawner::spawnSquareLength)
        .field("spawnCircle", &SessionSpawner::spawnCircle)
        .field("dummyReference", &SessionSpawner::dummyReference);
}

void RegisterPickups(engine::TypeRegistry& r) {
    // The numbers are written out here, apart from the enum's own definition, so renumbering an
    // enumerator means changing both places.
    r.enumeration<PropInstantiationType>("PropInstantiationType",
                                         {{"SetReference", 0}, {"InstantiateRandomFromList", 1}});
    r.enumeration<PropPickupType>("PropPickupType", {{"PickupImmediate", 0}, {"PickupTimer", 1}});
    // The two enumerations above supply the value names for propInstantiationType and
    // propPickupType. SessionSpawner fills the prefab list in code through SetPropPrefabsList,
    // after the pickup has been created.
    r.component<PropPickup>("PropPickup")
        .field("propInstantiationType", &PropPickup::propInstantiationType)
        .field("prop", &PropPickup::prop)
        .field("propPrefabsList", &PropPickup::propPrefabsList)
        .field("propRotationOffset", &PropPickup::propRotationOffset)
        .field("spawnOnAwake", &PropPickup::spawnOnAwake)
        .field("preventFromSpawningSameTwice", &PropPickup::preventFromSpawningSameTwice)
        .field("propPickupType", &PropPickup::propPickupType)
        .field("propPickupTime", &PropPickup::propPickupTime)
        .field("pickProgressCanvas", &PropPickup::pickProgressCanvas)
        .field("pickProgressImage", &PropPickup::pickProgressImage)
        .field("disallowMultiplePickers", &PropPickup::disallowMultiplePickers)
        .field("givePlayerPickupPreference", &PropPickup::givePlayerPickupPreference)
        .field("onPickup", &PropPickup::onPickup)
        .method("SpawnProp", &PropPickup::SpawnProp);
    r.component<TutorialHatReplenisher>("TutorialHatReplenisher")
        .field("tutorialHatPickupPrefab", &TutorialHatReplenisher::tutorialHatPickupPrefab)
        .field("currentHatPickup", &TutorialHatReplenisher::currentHatPickup);
}

void RegisterArenaDressing(engine::TypeRegistry& r) {
    // Registered without fields: TelekinesisHat uses it as a marker and destroys it once the
    // object is grabbed.
    r.component<Throwable>("Throwable");
    r.component<ThrowableSpawner>("ThrowableSpawner")
        .field("throwablePrefab", &ThrowableSpawner::throwablePrefab)
        .field("throwableSpawnLocations", &ThrowableSpawner::throwableSpawnLocations)
        .field("time", &ThrowableSpawner::time);
    // The running flag gameStarted is not a field here; the registered GameStart method is what
    // sets it.
    r.component<Spectator>("Spectator")
        .field("animator", &Spectator::animator)
        .field("animationTime", &Spectator::animationTime)
        .field("animationTimer", &Spectator::animationTimer)
        .method("GameStart", &Spectator::GameStart);
}

}  // namespace

void RegisterSessionTypes(engine::TypeRegistry& registry) {
    RegisterSession(registry);
    RegisterPickups(registry);
    RegisterArenaDressing(registry);
}
