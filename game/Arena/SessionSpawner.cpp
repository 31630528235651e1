/*
 * Fills an arena with fighters and hat pickups at random free points. SpawnOpponents raises
 * isPopulating, and from then on onFrame calls SpawnPickup whenever hatLocations holds too few
 * entries. Both spawn through SpawnAwayFrom, which has FindFreePosition test points against one
 * map of positions: playerLocations for opponents, hatLocations for pickups. Both maps are keyed
 * by scene object name, so a name must be unique and must be set before its entry is written.
 */
#include "Arena/SessionSpawner.h"

#include <algorithm>

#include "Arena/CircleMarker.h"
#include "Arena/PropPickup.h"
#include "Arena/SessionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Movement/MovementMath.h"

using GameFramework::EC::Entity;

namespace {
// New draws after the first candidate; the last one is taken unchecked.
constexpr int kFreePositionRedraws = 10;
// The space a fighter takes at a spawn point: a ball clear of the floor, as wide as a fighter
// reaching for a pickup, low enough to meet the lowest stones (metres).
constexpr float kSceneryProbeRadius = 0.6f;
// Height of the ball's centre above the tested point: with radius 0.6 the ball spans 0.1 to 1.3 m
// above it.
constexpr float kSceneryProbeHeight = 0.7f;
}  // namespace

bool SessionSpawner::SessionDebug() const {
    SessionManager* session = SessionManager::Instance();
    return session && session->Debug();
}

Entity* SessionSpawner::DummyEntity() const {
    engine::SceneObject* dummy = dummyReference.get();
    return dummy ? dummy->getComponent<Entity>() : nullptr;
}

void SessionSpawner::SpawnOpponents() {
    // Raised before the early returns below, so pickups appear even in a level without opponents
    // or with no enemyPrefab.
    isPopulating = true;
    if (!pickupPrefab) engine::log::error("No pickupPrefab set on SessionSpawner " + sceneObject().name() + "; no hats will lie in the arena.");
    if (!spawnCircle)
        engine::log::error("No spawnCircle set on SessionSpawner " + sceneObject().name() +
                           "; everything spawns at the spawner.");
    const int n = SessionManager::GetEnemyCountAccLevel();
    if (n == 0) {
        engine::SceneObject* dummy = dummyReference.get();
        if (!dummy) {
            engine::log::error("The level has no opponents but SessionSpawner " + sceneObject().name() +
                               " has no dummyReference!");
            return;
        }
        dummy->setActive(true);
        SessionManager::AddPlayer(dummy->getComponent<Entity>());
        return;
    }
    if (!enemyPrefab) {
        engine::log::error("No enemyPrefab set on SessionSpawner " + sceneObject().name() + "; no opponents spawned.");
        return;
    }
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* enemy = SpawnAwayFrom(*enemyPrefab, playerLocations);
        if (!enemy) return;  // broken template: logged by the instantiation
        // The name goes on before the registration, because OnAddPlayer files the position under
        // it.
        enemy->setName("HatEnemy " + std::to_string(i));
        if (auto* faction = enemy->getComponent<GameFramework::EC::FactionComponent>())
            faction->SetFaction(factionNum);
        else
            engine::log::error("The opponent template " + enemyPrefab->path() + " has no FactionComponent!");
        // Moves on even when the template has no faction component. Starting from 1, four
        // opponents take factions 1, 2, 3 and 4, so no two of them share one.
        ++factionNum;
        SessionManager::AddPlayer(enemy->getComponent<Entity>());
    }
}

// Stores a snapshot: the entry does not follow the fighter as it moves. With a duplicate name the
// later position replaces the earlier one, and removing either fighter drops the shared entry.
void SessionSpawner::OnAddPlayer(Entity* player) {
    if (!player) return;
    const std::string& name = player->sceneObject().name();
    if (playerLocations.count(name))
        engine::log::error("Two fighters are named " + name + "; the spawner keeps the position of the last.");
    playerLocations[name] = player->transform().position();
}

void SessionSpawner::OnRemovePlayer(Entity* player) {
    if (player) playerLocations.erase(player->sceneObject().name());
}

void SessionSpawner::OnHatPicked(PropPickup* pickup) {
    if (pickup) hatLocations.erase(pickup->sceneObject().name());
}

// Draws points until one passes isFree. The first draw and redraws 1 to 9 are tested; redraw 10 is
// returned untested, so the loop ends even in a crowded arena and a caller may get a point that is
// too close or inside scenery.
glm::vec3 SessionSpawner::FindFreePosition(const Locations& avoid) {
    CircleMarker* circle = spawnCircle.get();
    const glm::vec3 centre = circle ? circle->transform().position() : transform().position();
    // Without a circle the radius is 0, so every draw gives the spawner's own position.
    const float radius = circle ? circle->width * 0.5f : 0.0f;
    const float spacing = Spacing();
    engine::Random& random = world().random();
    const auto draw = [&] {
        const glm::vec2 p = random.insideUnitCircle() * radius;
        // The disc is flat: its second coordinate goes to z, and the height stays that of the
        // centre.
        return glm::vec3(centre.x + p.x, centre.y, centre.z + p.y);
    };
    // Distances are cheap, so they are tested before the physics query. A point exactly at the
    // spacing passes; with spawnSquareLength 2.5 that is 1 m.
    const auto isFree = [&](const glm::vec3& candidate) {
        for (const auto& [name, position] : avoid)
            if (glm::distance(candidate, position) < spacing) return false;
        return !InsideScenery(candidate);
    };
    glm::vec3 candidate = draw();
    for (int redraw = 1; !isFree(candidate); ++redraw) {
        candidate = draw();
        if (redraw == kFreePositionRedraws) {
            if (SessionDebug()) engine::log::warning("Failed to find position distant to all other object positions!");
            break;
        }
    }
    return candidate;
}

bool SessionSpawner::InsideScenery(const glm::vec3& position) {
    auto* physics = world().system<engine::PhysicsSystem>();
    if (!physics) return false;
    // An inverted mask: layers not named here count as scenery, so a new layer blocks spawning
    // until it is added to the list. It is built once, on the first call.
    static const engine::LayerMask scenery{~engine::layerMask({"Floor", "Fighter", "Projectile", "Throwable"}).bits};
    physics->overlapSphere(position + glm::vec3(0.0f, kSceneryProbeHeight, 0.0f), kSceneryProbeRadius, sceneryScratch,
                           scenery);
    // Colliders on an object with an Entity are skipped, whatever layer they use; fighters are
    // kept apart by the distance test instead.
    return std::any_of(sceneryScratch.begin(), sceneryScratch.end(),
                       [](engine::Collider* c) { return c && !c->sceneObject().getComponent<Entity>(); });
}

engine::SceneObject* SessionSpawner::SpawnAwayFrom(const engine::Template& tmpl, const Locations& avoid) {
    const glm::vec3 position = FindFreePosition(avoid);
    const glm::quat rotation = GameFramework::EC::MovementMath::LookRotation(transform().position() - position);
    return world().instantiate(tmpl, position, rotation);
}

void SessionSpawner::onFrame() {
    // The clamp matters because a negative minimum cast to size_t would become a huge number and
    // pickups would spawn without end. With a minimum of 3 and an empty floor, filling takes three
    // frames.
    if (isPopulating && pickupPrefab && hatLocations.size() < static_cast<size_t>(std::max(minPickupInLevel, 0))) SpawnPickup();
}

void SessionSpawner::SpawnPickup() {
    engine::SceneObject* object = SpawnAwayFrom(*pickupPrefab, hatLocations);
    PropPickup* pickup = object ? object->getComponent<PropPickup>() : nullptr;
    if (!pickup) {
        engine::log::error("The pickup template " + pickupPrefab->path() + " holds no PropPickup; no more pickups.");
        if (object) world().destroy(object);
        // Dropping the template makes the test in onFrame fail, so a bad template is reported once
        // and not on every frame.
        pickupPrefab.reset();
        return;
    }
    object->setName("Hat" + std::to_string(hatCount));
    // The listener holds a Ref instead of a bare this, so a pickup that outlives the spawner finds
    // null and does nothing.
    pickup->onPickup.addListener([self = engine::Ref<SessionSpawner>(this)](PropPickup* picked) {
        if (SessionSpawner* s = self.get()) s->OnHatPicked(picked);
    });
    std::vector<std::shared_ptr<const engine::Template>> hats;
    if (SessionManager* session = SessionManager::Instance())
        for (const auto& [type, hat] : session->GetHatTypesForLevel())
            if (hat) hats.push_back(hat);  // a type without template is reported by the session
    pickup->SetPropPrefabsList(std::move(hats));
    pickup->SpawnProp();
    // Counts up only and is never lowered by a pick, so a name such as Hat1 is not given out twice
    // by this spawner.
    ++hatCount;
    if (SessionDebug()) engine::log::info("Adding " + object->name());
    // OnHatPicked erases by this same name; renaming a pickup later would leave its entry behind
    // and hold back a replacement.
    hatLocations[object->name()] = object->transform().position();
}
