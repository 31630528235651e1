/*
 * Fills the type registry with the fighting component, the prop components and the records and
 * enumeration that props use. Each entry ties a text name to a C++ member, so data can set fields
 * and call methods by name; renaming a string therefore breaks data that uses the old name, while
 * renaming the C++ member alone does not. The public function at the end runs two file-local
 * helpers, one for fighting and one for props. Nothing is kept here: all results go into the
 * registry passed in by reference.
 */
#include "GameFramework/EC/Fighting/FightingAndPropTypes.h"

#include "engine/core/HookArgument.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Core/GameObjectPath.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"

namespace GameFramework::EC {

using engine::HookArgument;
using engine::HookArgumentKind;
using engine::detail::argumentAs;

namespace {

// Registers the fields and the callable methods of the fighting component. Plain member pointers
// serve where the name has one overload. DoAttack and StartContinuousAttack are overloaded, so
// small lambdas pick the version to call. The lambdas also drop the bool result, so a request
// refused during the cool-down passes without notice to the caller.
void RegisterFighting(engine::TypeRegistry& r) {
    // The integer given to "DoAttack" becomes the animation index, and the damage comes from
    // defaultAttackDamage. For example, argument 2 calls DoAttack(2, false), which plays the clip
    // with "AttackIdx" 2 and, with the default data, asks for a blow of 20.
    r.component<FightingComponent1>("FightingComponent1", "EntityComponent")
        .fullName("GameFramework.EC.FightingComponent1")
        .field("engagementDistance", &FightingComponent1::engagementDistance)
        .field("defaultAttackDamage", &FightingComponent1::defaultAttackDamage)
        .field("defaultAttackDamagePerSecond", &FightingComponent1::defaultAttackDamagePerSecond)
        .field("attackCooldownTime", &FightingComponent1::attackCooldownTime)
        .field("turnTowardsEnemy", &FightingComponent1::turnTowardsEnemy)
        .field("autoControlMovement", &FightingComponent1::autoControlMovement)
        .field("perceiveTargetsThroughTrigger", &FightingComponent1::perceiveTargetsThroughTrigger)
        .field("performAttacksOnAllTargets", &FightingComponent1::performAttacksOnAllTargets)
        .field("useTriggerEntitiesInsteadOfTargets", &FightingComponent1::useTriggerEntitiesInsteadOfTargets)
        .field("canAttackWithoutTargets", &FightingComponent1::canAttackWithoutTargets)
        .field("autoEvaluateTargets", &FightingComponent1::autoEvaluateTargets)
        .field("canAttackWhileNotFighting", &FightingComponent1::canAttackWhileNotFighting)
        .field("onStartFighting", &FightingComponent1::onStartFighting)
        .field("onStopFighting", &FightingComponent1::onStopFighting)
        .field("onAttack", &FightingComponent1::onAttack)
        .field("onTargetedBySomeone", &FightingComponent1::onTargetedBySomeone)
        // The attack clip's hit-moment event.
        .method("Attack", &FightingComponent1::Attack)
        .methodFn("DoAttack", HookArgumentKind::Int,
                  [](FightingComponent1& f, const HookArgument& a) { f.DoAttack(argumentAs<int>(a), false); })
        .methodFn("StartContinuousAttack", HookArgumentKind::None,
                  [](FightingComponent1& f, const HookArgument&) { f.StartContinuousAttack(); })
        .methodFn("StopContinuousAttack", HookArgumentKind::None,
                  [](FightingComponent1& f, const HookArgument&) { f.StopContinuousAttack(); })
        .method("StopFighting", &FightingComponent1::StopFighting)
        .method("RemoveAllCurrentTargets", &FightingComponent1::RemoveAllCurrentTargets)
        .method("ReEvaluateTargets", &FightingComponent1::ReEvaluateTargets)
        .method("ResetEngagementDistance", &FightingComponent1::ResetEngagementDistance)
        .method("SetEngagementDistance", &FightingComponent1::SetEngagementDistance);
}

// Registers the prop side in order from small to large: the enumeration and the records come
// first, then Prop and PropComponent, whose fields refer to them.
void RegisterProps(engine::TypeRegistry& r) {
    // The numbers are written out by hand, so they have to stay equal to the values of the C++
    // enumerators.
    r.enumeration<PropEntityDeathMode>("PropEntityDeathMode", {{"UnequipOnDeath", 0}, {"DestroyOnDeath", 1}});
    r.record<GameObjectPath>("GameObjectPath").field("path", &GameObjectPath::path);
    // The two offsets appear again in the SubPropData and PropData entries below, so an offset
    // field added here has to be added there as well to be reachable under those records.
    r.record<BasePropData>("BasePropData")
        .field("equipLocationOffset", &BasePropData::equipLocationOffset)
        .field("equipRotationOffset", &BasePropData::equipRotationOffset);
    // The prefab and the path are separate fields; the path is a GameObjectPath, registered above
    // as a record with one field.
    r.record<SubPropData>("SubPropData")
        .field("equipLocationOffset", &SubPropData::equipLocationOffset)
        .field("equipRotationOffset", &SubPropData::equipRotationOffset)
        .field("subPropPrefab", &SubPropData::subPropPrefab)
        .field("subPropPath", &SubPropData::subPropPath);
    r.record<PropData>("PropData")
        .field("equipLocationOffset", &PropData::equipLocationOffset)
        .field("equipRotationOffset", &PropData::equipRotationOffset)
        .field("propUseClip", &PropData::propUseClip)
        .field("propDamageClip", &PropData::propDamageClip)
        .field("impactParticleSystemPrefab", &PropData::impactParticleSystemPrefab)
        .field("subProps", &PropData::subProps);

    // The five methods are bound by member pointer, so overloading one of them in Prop would make
    // its line ambiguous and need a lambda, as with the fighting component.
    r.component<Prop>("Prop")
        .fullName("GameFramework.EC.Prop")
        .field("propData", &Prop::propData)
        .field("followUseStateOfPreviousProp", &Prop::followUseStateOfPreviousProp)
        .field("onPropEquipped", &Prop::onPropEquipped)
        .field("onPropUnequipped", &Prop::onPropUnequipped)
        .field("onPropUse", &Prop::onPropUse)
        .field("onPropUnuse", &Prop::onPropUnuse)
        .field("immediateUnuse", &Prop::immediateUnuse)
        .method("ActivateSubProps", &Prop::ActivateSubProps)
        .method("DeactivateSubProps", &Prop::DeactivateSubProps)
        .method("ActivateSubProp", &Prop::ActivateSubProp)
        .method("DeactivateSubProp", &Prop::DeactivateSubProp)
        .method("DestroySubPropGOs", &Prop::DestroySubPropGOs);

    // The field propEntityDeathMode takes its named values from the enumeration registered at the
    // top of this function.
    r.component<PropComponent>("PropComponent", "EntityComponent")
        .fullName("GameFramework.EC.PropComponent")
        .field("equippedProp", &PropComponent::equippedProp)
        .field("propEquipLocation", &PropComponent::propEquipLocation)
        .field("startUseAfterEquip", &PropComponent::startUseAfterEquip)
        .field("propEntityDeathMode", &PropComponent::propEntityDeathMode)
        .field("destroyPropOnUnequip", &PropComponent::destroyPropOnUnequip)
        .field("onEquipProp", &PropComponent::onEquipProp)
        .field("onUnequipProp", &PropComponent::onUnequipProp)
        .field("onUseProp", &PropComponent::onUseProp)
        .field("onUnuseProp", &PropComponent::onUnuseProp)
        .method("UseProp", &PropComponent::UseProp)
        .method("UnuseProp", &PropComponent::UnuseProp)
        .method("UnequipProp", &PropComponent::UnequipProp)
        .method("SetStartUseAfterEquip", &PropComponent::SetStartUseAfterEquip);
}

}  // namespace

void RegisterFightingAndPropTypes(engine::TypeRegistry& registry) {
    RegisterFighting(registry);
    RegisterProps(registry);
}

}  // namespace GameFramework::EC
