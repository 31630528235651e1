/*
 * Describes the two hats and their projectiles to the type registry, so that data can set fields
 * and bind methods by name. The projectiles also get a validator built on CheckSeconds, which
 * refuses bad durations at load instead of letting them reach the timers.
 */
#include "Arena/ArrowAndBombTypes.h"

#include <string>

#include "Arena/Arrow.h"
#include "Arena/ArrowsHat.h"
#include "Arena/Bomb.h"
#include "Arena/BombsRollHat.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/SphereCollider.h"

namespace {

/// A fuse, flight or effect time: negative times are refused.
bool CheckSeconds(float seconds, const char* field, engine::LoadContext& ctx) {
    // Zero passes, while NaN fails the comparison and is refused along with the negative values.
    if (seconds >= 0.0f) return true;
    // The path is set before the error is raised, so that the report can point at the offending
    // field.
    ctx.fieldPath = field;
    ctx.error("expected seconds >= 0, found " + std::to_string(seconds));
    return false;
}

void RegisterArrow(engine::TypeRegistry& r) {
    // The strings are the names that designer data uses: changing one breaks existing templates
    // even though the code still compiles.
    r.component<ArrowsHat>("ArrowsHat", "Hat")
        .field("arrowPrefab", &ArrowsHat::arrowPrefab)
        .method("SpawnArrow", &ArrowsHat::SpawnArrow);
    // Run-time state such as arrowDestroyTimer, completed and turnTarget is left out, so data
    // cannot set it by name.
    r.component<Arrow>("Arrow")
        .field("arrowDestroyFXGO", &Arrow::arrowDestroyFXGO)
        .field("arrowDestroyFXGOTime", &Arrow::arrowDestroyFXGOTime)
        .field("arrowDamage", &Arrow::arrowDamage)
        .field("arrowDestroyTime", &Arrow::arrowDestroyTime)
        .field("onArrowComplete", &Arrow::onArrowComplete)
        .method("CompleteArrow", &Arrow::CompleteArrow)
        .validate([](const Arrow& arrow, engine::LoadContext& ctx) {
            // The && stops at the first bad value: with both times negative, only
            // arrowDestroyFXGOTime is reported.
            return CheckSeconds(arrow.arrowDestroyFXGOTime, "arrowDestroyFXGOTime", ctx) &&
                   CheckSeconds(arrow.arrowDestroyTime, "arrowDestroyTime", ctx);
        });
}

void RegisterBomb(engine::TypeRegistry& r) {
    r.component<BombsRollHat>("BombsRollHat", "Hat")
        .field("bombPrefab", &BombsRollHat::bombPrefab)
        .method("SpawnBomb", &BombsRollHat::SpawnBomb);
    r.component<Bomb>("Bomb")
        .field("explosionFXGO", &Bomb::explosionFXGO)
        .field("explosionFXGOTime", &Bomb::explosionFXGOTime)
        .field("bombDamage", &Bomb::bombDamage)
        .field("trigger", &Bomb::trigger)
        .field("onBombComplete", &Bomb::onBombComplete)
        .field("bombDestroyTime", &Bomb::bombDestroyTime)
        .method("DamageInRadius", &Bomb::DamageInRadius)
        .method("CompleteBomb", &Bomb::CompleteBomb)
        .validate([](const Bomb& bomb, engine::LoadContext& ctx) {
            // As with the arrow, a bad bombDestroyTime is reported only once explosionFXGOTime is
            // valid.
            return CheckSeconds(bomb.explosionFXGOTime, "explosionFXGOTime", ctx) &&
                   CheckSeconds(bomb.bombDestroyTime, "bombDestroyTime", ctx);
        });
}

}  // namespace

void RegisterArrowAndBombTypes(engine::TypeRegistry& registry) {
    RegisterArrow(registry);
    RegisterBomb(registry);
}
