/*
 * Describes the effector components to the type registry, tying string names to C++ members so
 * that they can be reached by name. The shared property base is registered ahead of the effects,
 * which name it as their base and add just their own fields. Helper components that aren't effects
 * follow at the end. The compiler checks the member pointers but not the strings, so a member can
 * be renamed in C++ while its registered name stays the same.
 */
#include "GameFramework/Effectors/EffectorTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/HookArgument.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/Effectors/ColorChanger.h"
#include "GameFramework/Effectors/Effector.h"
#include "GameFramework/Effectors/HealthModifier.h"
#include "GameFramework/Effectors/InvincibilityAffector.h"
#include "GameFramework/Effectors/Merger.h"
#include "GameFramework/Effectors/Multiplier.h"
#include "GameFramework/Effectors/NavMeshObject.h"
#include "GameFramework/Effectors/RagdollController.h"
#include "GameFramework/Effectors/Ragdoller.h"
#include "GameFramework/Effectors/SizeModifier.h"
#include "GameFramework/Effectors/SpeedModifier.h"
#include "GameFramework/Effectors/StackPoint.h"
#include "GameFramework/Effectors/Stacker.h"
#include "GameFramework/Effectors/Stunner.h"
#include "GameFramework/Effectors/Transformer.h"

namespace GameFramework::Effectors {

void RegisterEffectorTypes(engine::TypeRegistry& r) {
    // The numbers are written by hand and have to agree with the enum in EffectorType.h, where
    // PositiveEffect is 0 and NegativeEffect is 1. Reordering the enum without changing this list
    // would give a name the opposite effect.
    r.enumeration<EffectorType>("EffectorType", {{"PositiveEffect", 0}, {"NegativeEffect", 1}});

    // The gathered property list and the destructionScheduled flag are left out, since both are
    // run-time state that the effector builds itself. destructionTime depends on
    // enterDestructionTimeManually: with 0.5 set and a longest countdown of 1.5, it becomes 1.6 at
    // start, but stays 0.5 when the flag is on.
    r.component<Effector>("Effector")
        .fullName("GameFramework.Effectors.Effector")
        .field("triggerTypes", &Effector::triggerTypes)
        .field("effectorProperties", &Effector::effectorProperties)
        .field("haveCollidingObject", &Effector::haveCollidingObject)
        .field("collidingTag", &Effector::collidingTag)
        .field("collidingObject", &Effector::collidingObject)
        .field("haveTargetObject", &Effector::haveTargetObject)
        .field("targetName", &Effector::targetName)
        .field("targetObject", &Effector::targetObject)
        .field("destroysSelfUponCollision", &Effector::destroysSelfUponCollision)
        .field("enterDestructionTimeManually", &Effector::enterDestructionTimeManually)
        .field("destructionTime", &Effector::destructionTime)
        .field("hideBeforeDestroy", &Effector::hideBeforeDestroy)
        .method("InitializeDestructionTime", &Effector::InitializeDestructionTime);

    // The C++ class is abstract because OnModifyProperty is pure virtual, so this entry serves as
    // the base of the effects below and not as a component to create. The contact counters and
    // effectorChangeComplete are not registered, being state of a running property. Colliding and
    // target values given here hold only as far as the effector leaves them alone, because
    // verification at creation copies the effector's over them.
    r.component<BaseEffectorProperty>("BaseEffectorProperty")
        .fullName("GameFramework.Effectors.BaseEffectorProperty")
        .field("onEffectorCollided", &BaseEffectorProperty::onEffectorCollided)
        .field("onEffectorModificationStart", &BaseEffectorProperty::onEffectorModificationStart)
        .field("onEffectorModificationEnd", &BaseEffectorProperty::onEffectorModificationEnd)
        .field("onEffectorCooldownStart", &BaseEffectorProperty::onEffectorCooldownStart)
        .field("onEffectorCooldownEnd", &BaseEffectorProperty::onEffectorCooldownEnd)
        .field("hasEffectCountdown", &BaseEffectorProperty::hasEffectCountdown)
        .field("effectCountdown", &BaseEffectorProperty::effectCountdown)
        .field("tweenWhileSetting", &BaseEffectorProperty::tweenWhileSetting)
        .field("durationOfSetterTween", &BaseEffectorProperty::durationOfSetterTween)
        .field("scalingOfSetterTween", &BaseEffectorProperty::scalingOfSetterTween)
        .field("tweenWhileReverting", &BaseEffectorProperty::tweenWhileReverting)
        .field("durationOfReverterTween", &BaseEffectorProperty::durationOfReverterTween)
        .field("scalingOfReverterTween", &BaseEffectorProperty::scalingOfReverterTween)
        .field("haveCollidingObject", &BaseEffectorProperty::haveCollidingObject)
        .field("collidingTag", &BaseEffectorProperty::collidingTag)
        .field("collidingObject", &BaseEffectorProperty::collidingObject)
        .field("haveTargetObject", &BaseEffectorProperty::haveTargetObject)
        .field("targetName", &BaseEffectorProperty::targetName)
        .field("targetObject", &BaseEffectorProperty::targetObject);

    // The second argument must spell the registered name of the base exactly. Hooks, countdown,
    // tween and target fields are bound there once, so an effect lists just what it adds.
    r.component<HealthModifier>("HealthModifier", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.HealthModifier")
        .field("effectorType", &HealthModifier::effectorType)
        .field("modificationAmount", &HealthModifier::modificationAmount)
        .field("deltaModificationValue", &HealthModifier::deltaModificationValue)
        .field("modificationFirstOccurrence", &HealthModifier::modificationFirstOccurrence);
    // These four field names appear again on SpeedModifier but are bound separately, so renaming
    // one here leaves the other type as it was.
    r.component<SizeModifier>("SizeModifier", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.SizeModifier")
        .field("effectorType", &SizeModifier::effectorType)
        .field("isAdder", &SizeModifier::isAdder)
        .field("addingFactor", &SizeModifier::addingFactor)
        .field("multiplyingFactor", &SizeModifier::multiplyingFactor);
    // Combines the four names used by SizeModifier with the delta and first-occurrence names used
    // by HealthModifier. Data written for one type keeps its meaning here only while the strings
    // are kept in step by hand.
    r.component<SpeedModifier>("SpeedModifier", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.SpeedModifier")
        .field("effectorType", &SpeedModifier::effectorType)
        .field("isAdder", &SpeedModifier::isAdder)
        .field("addingFactor", &SpeedModifier::addingFactor)
        .field("multiplyingFactor", &SpeedModifier::multiplyingFactor)
        .field("deltaModificationValue", &SpeedModifier::deltaModificationValue)
        .field("modificationFirstOccurrence", &SpeedModifier::modificationFirstOccurrence);
    // Adds no field of its own; what data can set on it through this table comes from the base
    // entry.
    r.component<Stunner>("Stunner", "BaseEffectorProperty").fullName("GameFramework.Effectors.Stunner");
    // shouldChangeMaterial selects which of the other two fields counts. When it is on,
    // switchingColor is ignored, the tween settings of the base have no use because materials
    // can't be tweened, and an unset switchingMaterial makes each use log an error and start
    // nothing. When it is off, switchingMaterial is ignored and the colour defaults to all ones.
    r.component<ColorChanger>("ColorChanger", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.ColorChanger")
        .field("shouldChangeMaterial", &ColorChanger::shouldChangeMaterial)
        .field("switchingColor", &ColorChanger::switchingColor)
        .field("switchingMaterial", &ColorChanger::switchingMaterial);
    r.component<InvincibilityAffector>("InvincibilityAffector", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.InvincibilityAffector")
        .field("effectorType", &InvincibilityAffector::effectorType);
    r.component<Ragdoller>("Ragdoller", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.Ragdoller")
        .field("effectorType", &Ragdoller::effectorType);
    // Both fields belong to the merge itself; the object that touches and the target are still
    // configured through the base fields or the effector.
    r.component<Merger>("Merger", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.Merger")
        .field("objectsAllowedToBeMerged", &Merger::objectsAllowedToBeMerged)
        .field("finalMergedObject", &Merger::finalMergedObject);
    // positionAdjustmentDistance and useNavMesh are also registered on NavMeshObject. The two
    // entries bind different classes, so this table doesn't link a value set on one to the other.
    r.component<Multiplier>("Multiplier", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.Multiplier")
        .field("effectorType", &Multiplier::effectorType)
        .field("keepSpawnedAndTargetObjectSame", &Multiplier::keepSpawnedAndTargetObjectSame)
        .field("objectToSpawn", &Multiplier::objectToSpawn)
        .field("isMultiplier", &Multiplier::isMultiplier)
        .field("multiplierNumber", &Multiplier::multiplierNumber)
        .field("additiveNumber", &Multiplier::additiveNumber)
        .field("radiusOfFirstCircle", &Multiplier::radiusOfFirstCircle)
        .field("distanceBetweenCircles", &Multiplier::distanceBetweenCircles)
        .field("positionAdjustmentDistance", &Multiplier::positionAdjustmentDistance)
        .field("useNavMesh", &Multiplier::useNavMesh);
    // currentStack is registered next to the settings, so it can be reached by name like them.
    r.component<Stacker>("Stacker", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.Stacker")
        .field("stackPoints", &Stacker::stackPoints)
        .field("rotationAfterStacking", &Stacker::rotationAfterStacking)
        .field("scaleAfterStacking", &Stacker::scaleAfterStacking)
        .field("nextStackUponCompletionOfPreviousOnly", &Stacker::nextStackUponCompletionOfPreviousOnly)
        .field("currentStack", &Stacker::currentStack);
    // "Transformer" alone names the small utility that moves transforms. endMesh and startMesh
    // are meshes made in code (there is no mesh asset format yet).
    r.component<Transformer>("Effectors.Transformer", "BaseEffectorProperty")
        .fullName("GameFramework.Effectors.Transformer")
        .field("morphObjects", &Transformer::morphObjects)
        .field("changeObject", &Transformer::changeObject)
        .field("changeObjectTemplate", &Transformer::changeObjectTemplate)
        .field("instantiateChangeObject", &Transformer::instantiateChangeObject)
        .field("removeOtherChildObjects", &Transformer::removeOtherChildObjects)
        .field("setOtherChildObjectsInactive", &Transformer::setOtherChildObjectsInactive)
        .field("morphTime", &Transformer::morphTime)
        .field("changeMaterial", &Transformer::changeMaterial)
        .field("endMaterial", &Transformer::endMaterial)
        .field("changeColor", &Transformer::changeColor)
        .field("endColor", &Transformer::endColor);

    // No base is named from here on, so these entries take over none of the countdown, tween, hook
    // or target fields.
    r.component<StackPoint>("StackPoint")
        .fullName("GameFramework.Effectors.StackPoint")
        .field("stackDirection", &StackPoint::stackDirection)
        .field("stackOffset", &StackPoint::stackOffset)
        .field("stackHasFiniteSize", &StackPoint::stackHasFiniteSize)
        .field("stackSize", &StackPoint::stackSize)
        .field("stackPileCount", &StackPoint::stackPileCount)
        .field("stackIsComplete", &StackPoint::stackIsComplete);
    // SetRagdollEnabled is bound as a method, as InitializeDestructionTime is on Effector, which
    // lets it be reached by its name. Changing that string breaks whatever refers to it, without a
    // compile error.
    r.component<RagdollController>("RagdollController")
        .fullName("GameFramework.Effectors.RagdollController")
        .field("ragdollEnabledAtStart", &RagdollController::ragdollEnabledAtStart)
        .field("onInitComplete", &RagdollController::onInitComplete)
        .field("animator", &RagdollController::animator)
        .field("ignoreRigidbodies", &RagdollController::ignoreRigidbodies)
        .field("ignoreColliders", &RagdollController::ignoreColliders)
        .method("SetRagdollEnabled", &RagdollController::SetRagdollEnabled);
    // Carries its own copies of the two navigation settings that Multiplier also registers, plus
    // the agent reference. A new field on this class stays out of the registry until a line is
    // added here.
    r.component<NavMeshObject>("NavMeshObject")
        .fullName("GameFramework.Effectors.NavMeshObject")
        .field("positionAdjustmentDistance", &NavMeshObject::positionAdjustmentDistance)
        .field("useNavMesh", &NavMeshObject::useNavMesh)
        .field("navMeshAgent", &NavMeshObject::navMeshAgent);
}

}  // namespace GameFramework::Effectors
