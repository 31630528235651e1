/*
 * Registers the bottle hat, its projectile, the puddle and the targeted throw for designer data.
 * Plain members are bound directly, while small lambdas convert between the hooks' object
 * arguments and the Transform or component pointers that the C++ methods take. Validators check
 * numeric fields and report a bad one through Refuse. The pieces meet in data: GetTarget's answer
 * can feed ThrowProjectile, and SetThrower receives the object carrying the TargetedProjectile.
 */
#include "Arena/PoisonBottleTypes.h"

#include "Arena/PoisonBottleHat.h"
#include "Arena/PoisonBottleProjectile.h"
#include "Arena/PoisonPuddle.h"
#include "Arena/TargetedProjectile.h"
#include <variant>

#include "engine/core/HookArgument.h"
#include "engine/core/LoadContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"  // the material reader

using engine::HookArgument;
using engine::HookArgumentKind;
using engine::LoadContext;
using engine::detail::argumentAs;

namespace {

/// Transforms travel through data as their scene objects.
engine::Transform* TransformOf(const HookArgument& a) {
    // An argument that yields no object becomes a null Transform, which is passed on to the method
    // called.
    engine::SceneObject* o = argumentAs<engine::SceneObject*>(a);
    return o ? &o->transform() : nullptr;
}

// Returns false in every case, so a validator can report a problem and fail in one return
// statement. The field path is set before the error is raised, so the report belongs to that
// field.
bool Refuse(LoadContext& ctx, const char* field, const char* problem) {
    ctx.fieldPath = field;
    ctx.error(problem);
    return false;
}

void RegisterTargetedProjectile(engine::TypeRegistry& r) {
    r.component<TargetedProjectile>("TargetedProjectile")
        .field("firingAngle", &TargetedProjectile::firingAngle)
        .field("gravity", &TargetedProjectile::gravity)
        .field("spawnLocation", &TargetedProjectile::spawnLocation)
        .field("projectilePrefab", &TargetedProjectile::projectilePrefab)
        .field("onReached", &TargetedProjectile::onReached)
        .field("onThrowReceived", &TargetedProjectile::onThrowReceived)
        .methodFn("SetTarget", HookArgumentKind::Object,
                  [](TargetedProjectile& tp, const HookArgument& a) { tp.SetTarget(TransformOf(a)); })
        // "argument": null throws at the target set before (ThrowProjectile()); an object, or the
        // answer of a call, is the new target (ThrowProjectile(target)).
        .methodFn("ThrowProjectile", HookArgumentKind::Object,
                  [](TargetedProjectile& tp, const HookArgument& a) {
                      // Tests for "no argument" and not for a null object. An argument that is
                      // present but yields no object takes the other branch and passes a null
                      // target, rather than reusing the earlier one.
                      if (std::holds_alternative<std::monostate>(a)) tp.ThrowProjectile();
                      else tp.ThrowProjectile(TransformOf(a));
                  })
        .method("UpdateData", &TargetedProjectile::UpdateData)
        .validate([](const TargetedProjectile& tp, LoadContext& ctx) {
            // Written as a negated range so that NaN, which fails every comparison, is refused as
            // well. 45 passes; 0 and 90 are both refused.
            if (!(tp.firingAngle > 0.0f && tp.firingAngle < 90.0f))
                return Refuse(ctx, "firingAngle", "expected degrees between 0 and 90 (exclusive)");
            // Zero is refused here, unlike in the puddle's checks below.
            if (!(tp.gravity > 0.0f)) return Refuse(ctx, "gravity", "expected metres per second squared > 0");
            return true;
        });
}

void RegisterBottleAndPuddle(engine::TypeRegistry& r) {
    // "Hat" names the base type, matching the C++ inheritance.
    r.component<PoisonBottleHat>("PoisonBottleHat", "Hat")
        .field("enemyPoisonBottleMaterial", &PoisonBottleHat::enemyPoisonBottleMaterial)
        .queryFn("GetTarget", HookArgumentKind::Object,
                 [](PoisonBottleHat& hat) {
                     engine::Transform* t = hat.GetTarget();
                     // A null target is answered with a default ObjectId, since the hook carries
                     // ids and not pointers.
                     return HookArgument{t ? t->sceneObject().id() : engine::ObjectId{}};
                 })
        .methodFn("SetThrower", HookArgumentKind::Object, [](PoisonBottleHat& hat, const HookArgument& a) {
            engine::SceneObject* o = argumentAs<engine::SceneObject*>(a);
            // The hook hands over an object, so the component is looked up on it. Without one the
            // hat gets null and logs the error itself.
            hat.SetThrower(o ? o->getComponent<TargetedProjectile>() : nullptr);
        })
        .method("HideBottle", &PoisonBottleHat::HideBottle)
        .method("ShowBottle", &PoisonBottleHat::ShowBottle);
    r.component<PoisonBottleProjectile>("PoisonBottleProjectile")
        .field("poisonPuddlePrefab", &PoisonBottleProjectile::poisonPuddlePrefab)
        .field("enemyBottleMat", &PoisonBottleProjectile::enemyBottleMat)
        .field("onBottleHit", &PoisonBottleProjectile::onBottleHit)
        .field("onBottleBreak", &PoisonBottleProjectile::onBottleBreak);
    r.component<PoisonPuddle>("PoisonPuddle")
        .field("damagePerSecond", &PoisonPuddle::damagePerSecond)
        .field("overtimeDamageTime", &PoisonPuddle::overtimeDamageTime)
        .field("puddleTime", &PoisonPuddle::puddleTime)
        .field("greenPuddleFXGO", &PoisonPuddle::greenPuddleFXGO)
        .field("redPuddleFXGO", &PoisonPuddle::redPuddleFXGO)
        .field("onDamage", &PoisonPuddle::onDamage)
        .validate([](const PoisonPuddle& p, LoadContext& ctx) {
            // Zero is allowed for all three values, while negatives and NaN are refused. The
            // checks stop at the first bad field, so two bad fields give one error at a time.
            if (!(p.damagePerSecond >= 0.0f)) return Refuse(ctx, "damagePerSecond", "expected damage per second >= 0");
            if (!(p.overtimeDamageTime >= 0.0f)) return Refuse(ctx, "overtimeDamageTime", "expected seconds >= 0");
            if (!(p.puddleTime >= 0.0f)) return Refuse(ctx, "puddleTime", "expected seconds >= 0");
            return true;
        });
}

}  // namespace

// Both helpers get the same registry; a new type of this group needs its registration in one of
// them, or data cannot name it.
void RegisterPoisonBottleTypes(engine::TypeRegistry& registry) {
    RegisterTargetedProjectile(registry);
    RegisterBottleAndPuddle(registry);
}
