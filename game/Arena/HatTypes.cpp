/*
 * Tells the type registry under which names designer data reaches the hat enumerations,
 * components, fields and callable methods. The one public function runs three local helpers and
 * then three registration functions declared in other headers. The strings are the data's side of
 * the binding and the member pointers the code's side, so a C++ member can be renamed without
 * touching data as long as its string stays.
 */
#include "Arena/HatTypes.h"

#include "Arena/AirPushHat.h"
#include "Arena/ArrowAndBombTypes.h"
#include "Arena/AxeAndBoomerangTypes.h"
#include "Arena/DigHat.h"
#include "Arena/DirtMound.h"
#include "Arena/EffectLifetime.h"
#include "Arena/FireHat.h"
#include "Arena/HammerHat.h"
#include "Arena/Hat.h"
#include "Arena/JumpSmashHat.h"
#include "Arena/MaterialChanger.h"
#include "Arena/SawsAndTelekinesisTypes.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/HookArgument.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/MeshRenderer.h"
#include "GameFramework/EC/Movement/MovementComponent.h"

namespace {

// The numbers are written out here instead of being taken from the enum. A new hat therefore needs
// the same value in HatType and in this table, besides a case in HatTypeName and a higher
// kHatTypeCount.
void RegisterEnums(engine::TypeRegistry& r) {
    r.enumeration<HatType>("HatType", {{"HammerHat", 0},
                                       {"FireHat", 1},
                                       {"PoisonBottleHat", 2},
                                       {"TelekinesisHat", 3},
                                       {"BoomerangHat", 4},
                                       {"BombsRollHat", 5},
                                       {"AirPushHat", 6},
                                       {"SawsHat", 7},
                                       {"JumpSmashHat", 8},
                                       {"ArrowsHat", 9},
                                       {"DigHat", 10},
                                       {"AxeThrowHat", 11}});
    // The value behind a name decides which branch a hat takes: "DiscreenOnUnUse" becomes 2, the
    // value JumpSmashHat::GetUnused tests for before it requests a jump.
    r.enumeration<HatStaminaDepletionType>("HatStaminaDepletionType", {{"Continuous", 0},
                                                                       {"DiscreetOnUse", 1},
                                                                       {"DiscreenOnUnUse", 2},
                                                                       {"ContinuousOnUse", 3},
                                                                       {"ContinuousOnUnuse", 4}});
}

// Settings common to the hats are listed once, on the base; the blocks for the single hats name
// only what each one adds. JumpSmashHat, for example, lists damageRange but not hatStamina.
void RegisterHatBase(engine::TypeRegistry& r) {
    // The second argument names the base type. ShowStaminaOnGauge goes through a lambda that drops
    // the hook argument, and the kind None declares that the hook carries none.
    r.component<Hat>("Hat", "Prop")
        .field("onAttack", &Hat::onAttack)
        .field("hatStamina", &Hat::hatStamina)
        .field("hatDamage", &Hat::hatDamage)
        .field("engagementDistance", &Hat::engagementDistance)
        .field("attackAnimIdx", &Hat::attackAnimIdx)
        .field("hatType", &Hat::hatType)
        .field("hatStaminaDepletionType", &Hat::hatStaminaDepletionType)
        .field("continuousStaminaDepletionMultiplier", &Hat::continuousStaminaDepletionMultiplier)
        .field("useStaminaAmount", &Hat::useStaminaAmount)
        .field("doAttack", &Hat::doAttack)
        .field("handlerAnimatorOverride", &Hat::handlerAnimatorOverride)
        .method("StaminaDestroyHat", &Hat::StaminaDestroyHat)
        .methodFn("ShowStaminaOnGauge", engine::HookArgumentKind::None,
                  [](Hat& hat, const engine::HookArgument&) { hat.ShowStaminaOnGauge(); });
    // These two helpers are registered without a base name, since they are not part of the Hat
    // chain.
    r.component<MaterialChanger>("MaterialChanger").field("targetRenderer", &MaterialChanger::targetRenderer);
    r.component<EffectLifetime>("EffectLifetime").field("lifetime", &EffectLifetime::lifetime);
}

void RegisterCloseRangeHats(engine::TypeRegistry& r) {
    r.component<HammerHat>("HammerHat", "Hat").field("smashFXPrefab", &HammerHat::smashFXPrefab);
    r.component<FireHat>("FireHat", "Hat")
        .field("fireAudioSource", &FireHat::fireAudioSource)
        .field("useCooldown", &FireHat::useCooldown)
        .field("useCooldownTime", &FireHat::useCooldownTime);
    r.component<AirPushHat>("AirPushHat", "Hat")
        .field("airAccumulationRate", &AirPushHat::airAccumulationRate)
        .field("airAccumulationFXRange", &AirPushHat::airAccumulationFXRange)
        .field("staminaDepletionRange", &AirPushHat::staminaDepletionRange)
        .field("pushbackRange", &AirPushHat::pushbackRange)
        .field("airAccumulationMC", &AirPushHat::airAccumulationMC)
        .field("airPushFXPrefab", &AirPushHat::airPushFXPrefab)
        .field("whirlwindFXGO", &AirPushHat::whirlwindFXGO)
        .field("hitLayers", &AirPushHat::hitLayers);
    // Besides its fields this hat exposes DamageInRadius by name, so the string must stay in step
    // with the data that calls it.
    r.component<DigHat>("DigHat", "Hat")
        .field("dirtMoundPrefab", &DigHat::dirtMoundPrefab)
        .field("dirtMoundSpawnTime", &DigHat::dirtMoundSpawnTime)
        .field("digHatDamage", &DigHat::digHatDamage)
        .field("smashFXPrefab", &DigHat::smashFXPrefab)
        .field("hitLayers", &DigHat::hitLayers)
        .method("DamageInRadius", &DigHat::DamageInRadius);
    r.component<DirtMound>("DirtMound").field("destroyTime", &DirtMound::destroyTime);
    // Calling DamageInRadius by name runs the strike alone: the landing effect, the root motion
    // reset and the end of the jump state belong to OnAttack.
    r.component<JumpSmashHat>("JumpSmashHat", "Hat")
        .field("damageRange", &JumpSmashHat::damageRange)
        .field("damageRadius", &JumpSmashHat::damageRadius)
        .field("smashFXPrefab", &JumpSmashHat::smashFXPrefab)
        .field("hitLayers", &JumpSmashHat::hitLayers)
        .method("DamageInRadius", &JumpSmashHat::DamageInRadius);
}

}  // namespace

// The order follows the dependencies: the enumerations come before the fields that use them, such
// as hatType, and the Hat base comes before the types that name it as their base. Keeping new
// entries in this order means nothing depends on the registry resolving names late.
void RegisterHatTypes(engine::TypeRegistry& registry) {
    RegisterEnums(registry);
    RegisterHatBase(registry);
    RegisterCloseRangeHats(registry);
    RegisterArrowAndBombTypes(registry);
    RegisterAxeAndBoomerangTypes(registry);
    RegisterSawsAndTelekinesisTypes(registry);
}
