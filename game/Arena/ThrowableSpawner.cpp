/*
 * Fills the spawn locations once at start, then polls them on a timer and replaces what has gone.
 * The start pass also decides whether the level can use throwables; if not, it adds no slots and
 * the frame callback returns at once. Each slot keeps its own countdown, which Tick lowers and
 * renews.
 */
#include "Arena/ThrowableSpawner.h"

#include <algorithm>

#include "Arena/SessionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

void ThrowableSpawner::onStart() {
    SessionManager* session = SessionManager::Instance();
    if (!session) return;
    const SessionManager::HatSet hats = session->GetHatTypesForLevel();
    throwablesPossible = std::any_of(hats.begin(), hats.end(), [](const SessionManager::HatPrefabPair& p) {
        return p.first == HatType::TelekinesisHat;
    });
    if (!throwablesPossible) return;
    if (!throwablePrefab) {
        engine::log::error("No throwablePrefab set on ThrowableSpawner " + sceneObject().name() + "; no throwables.");
        throwablesPossible = false;
        return;
    }
    for (const auto& locationRef : throwableSpawnLocations) {
        engine::SceneObject* location = locationRef.get();
        if (!location) continue;
        const glm::vec3 position = location->transform().position();
        Slot slot{location, SpawnAt(position, location->transform().rotation()), kRespawnCountdown};
        throwables.emplace_back(position, std::move(slot));
    }
}

void ThrowableSpawner::onFrame() {
    if (!throwablesPossible) return;
    timer += world().time().deltaTime;
    if (timer < time) return;
    // The overshoot is dropped, so a long frame runs one tick and does not catch up.
    timer = 0.0f;
    Tick();
}

void ThrowableSpawner::Tick() {
    engine::Random& random = world().random();
    for (auto& [position, slot] : throwables) {
        engine::SceneObject* current = slot.throwable.get();
        // A throwable back on its spot pauses the countdown without resetting it.
        if (current && glm::distance(current->transform().position(), position) <= kAtLocationDistance) continue;
        // At 0.5 a tick, 5 runs out after 10 ticks, and the replacement comes on the 11th at the
        // earliest.
        if (slot.countdown > 0.0f) {
            slot.countdown -= random.range(0.5f, 1.0f);
            continue;
        }
        engine::SceneObject* location = slot.location.get();
        const glm::quat rotation = location ? location->transform().rotation() : glm::quat(1, 0, 0, 0);
        slot.throwable = SpawnAt(position, rotation);
        slot.countdown = kRespawnCountdown;
        // Later slots are not looked at in this tick, so their countdowns wait too.
        return;  // at most one replacement per tick
    }
}

engine::SceneObject* ThrowableSpawner::SpawnAt(const glm::vec3& position, const glm::quat& rotation) {
    return throwablePrefab ? world().instantiate(*throwablePrefab, position, rotation) : nullptr;
}
