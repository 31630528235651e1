/*
 * Describes the movement component, its modes and their enumerations to the engine's type
 * registry, pairing text names with C++ members. Archetype entries pick a mode by its registered
 * type name and fill its fields, so these strings are a data format: renaming a C++ member only
 * needs its pointer changed here, whereas changing a string cuts off data that uses the old one.
 * Enumerations are registered first, then the component, then the mode base ahead of the modes
 * that name it.
 */
#include "GameFramework/EC/Movement/MovementTypes.h"

#include "engine/core/HookArgument.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/Movement/AnimatedMovementMode.h"
#include "GameFramework/EC/Movement/BobbingMovementMode.h"
#include "GameFramework/EC/Movement/CustomMovementMode.h"
#include "GameFramework/EC/Movement/DelayedMovementMode.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Movement/FollowMovementMode.h"
#include "GameFramework/EC/Movement/MovementComponent.h"

namespace GameFramework::EC {

// Does its work only through `r` and keeps no state of its own. A new mode needs its own
// dataObject call here, with "MovementMode" as the base name, before archetype data can refer to
// it by type.
void RegisterMovementTypes(engine::TypeRegistry& r) {
    using engine::HookArgument;
    using engine::HookArgumentKind;
    // Qualified names: "Axis" and "StartMode" are taken, or likely to be, by other modules.
    r.enumeration<MovementComponent::StartMode>("MovementComponent.StartMode",
                                                {{"None", 0}, {"StartOnPlay", 1}, {"StartAfterTime", 2}});
    // The numbers are written out by hand, here as in the other two enumerations, so a reordered
    // or added enumerator has to be repeated in the table.
    r.enumeration<Axis>("MovementAxis", {{"X", 0}, {"Y", 1}, {"Z", 2}});
    // Carries its owner's name as a prefix, like MovementComponent.StartMode above, since
    // EffectMode alone could easily clash.
    r.enumeration<InternalAnimMovement::EffectMode>("InternalAnimMovement.EffectMode",
                                                    {{"Translation", 0}, {"Rotation", 1}, {"Scale", 2}});

    // Only the designer fields and event hooks are listed; onMoveCompleteDelegate and the private
    // run state stay out of the data. The four plain move methods go through lambdas because hooks
    // call them without an argument while the methods take `warn`, fixed here to false. For
    // StartMove the lambda also settles which of the two overloads is meant. SetSpeedModifier
    // takes a single value and can be bound directly.
    r.component<MovementComponent>("MovementComponent", "EntityComponent")
        .fullName("GameFramework.EC.MovementComponent")
        .field("startMode", &MovementComponent::startMode)
        .field("time", &MovementComponent::time)
        .field("realtime", &MovementComponent::realtime)
        .field("startMovementPaused", &MovementComponent::startMovementPaused)
        .field("checkIfFallingOut", &MovementComponent::checkIfFallingOut)
        .field("floorDetectorOrigin", &MovementComponent::floorDetectorOrigin)
        .field("pushbackForce", &MovementComponent::pushbackForce)
        .field("pushbackTime", &MovementComponent::pushbackTime)
        .field("movementModeArchetypes", &MovementComponent::movementModeArchetypes)
        .field("selectedMovementMode", &MovementComponent::selectedMovementMode)
        .field("updateAnimationDynamic", &MovementComponent::updateAnimationDynamic)
        .field("onStartAnyMovement", &MovementComponent::onStartAnyMovement)
        .field("onEndAnyMovement", &MovementComponent::onEndAnyMovement)
        .field("onFallOut", &MovementComponent::onFallOut)
        .methodFn("StartMove", HookArgumentKind::None, [](MovementComponent& m, const HookArgument&) { m.StartMove(false); })
        .methodFn("PauseMove", HookArgumentKind::None, [](MovementComponent& m, const HookArgument&) { m.PauseMove(false); })
        .methodFn("ResumeMove", HookArgumentKind::None, [](MovementComponent& m, const HookArgument&) { m.ResumeMove(false); })
        .methodFn("EndMove", HookArgumentKind::None, [](MovementComponent& m, const HookArgument&) { m.EndMove(false); })
        .methodFn("SwitchMovementMode", HookArgumentKind::Int, [](MovementComponent& m, const HookArgument& a) {
            // A hook can pass just one argument, the mode's index, so the second is fixed:
            // switching from a hook asks for the new movement to start. Code that wants to switch
            // without starting has to call the method itself.
            m.SwitchMovementMode(engine::detail::argumentAs<int>(a), true);
        })
        .method("SetSpeedModifier", &MovementComponent::SetSpeedModifier);

    // Common base of the six modes below. The speed modifier is not a field: it begins at 1 in
    // every new mode and changes only through its setter.
    r.dataObject<MovementMode>("MovementMode")
        .fullName("GameFramework.EC.MovementMode")
        .field("movementSpeed", &MovementMode::movementSpeed)
        .field("calculateVelocityEventIfRB", &MovementMode::calculateVelocityEventIfRB)
        .field("onMovementStart", &MovementMode::onMovementStart)
        .field("onMovementComplete", &MovementMode::onMovementComplete);

    // Naming MovementMode as the base is what brings in movementSpeed, calculateVelocityEventIfRB
    // and the two events, so the derived modes list only the fields they add.
    r.dataObject<DirectionalMovementMode>("DirectionalMovementMode", "MovementMode")
        .fullName("GameFramework.EC.DirectionalMovementMode")
        .field("invertDirection", &DirectionalMovementMode::invertDirection)
        .field("customDirection", &DirectionalMovementMode::customDirection)
        .field("directionVector", &DirectionalMovementMode::directionVector)
        .field("lookInMovementDirection", &DirectionalMovementMode::lookInMovementDirection)
        .field("ignoreYInLook", &DirectionalMovementMode::ignoreYInLook)
        .field("constraintTarget", &DirectionalMovementMode::constraintTarget)
        .field("constraintMaxDistance", &DirectionalMovementMode::constraintMaxDistance)
        .field("snapToMaxDistance", &DirectionalMovementMode::snapToMaxDistance)
        .field("snapOnlyIfFurther", &DirectionalMovementMode::snapOnlyIfFurther)
        .field("useCustomDirectionTarget", &DirectionalMovementMode::useCustomDirectionTarget)
        .field("directionTargetTransformName", &DirectionalMovementMode::directionTargetTransformName)
        .field("avoidance", &DirectionalMovementMode::avoidance)
        .field("avoidanceGOs", &DirectionalMovementMode::avoidanceGOs)
        .field("avoidanceDistance", &DirectionalMovementMode::avoidanceDistance)
        .field("directionTargetTransform", &DirectionalMovementMode::directionTargetTransform)
        .field("useForce", &DirectionalMovementMode::useForce)
        .field("useAcceleration", &DirectionalMovementMode::useAcceleration)
        .field("acceleration", &DirectionalMovementMode::acceleration)
        .field("maxSpeed", &DirectionalMovementMode::maxSpeed)
        .field("useRigidbody", &DirectionalMovementMode::useRigidbody)
        .field("forceMode", &DirectionalMovementMode::forceMode)
        .field("forceMagnitude", &DirectionalMovementMode::forceMagnitude)
        .field("resetOnReInit", &DirectionalMovementMode::resetOnReInit);

    // A plain record rather than a data object: it has no base and no full name, and is not a
    // movement mode that an archetype entry could select.
    r.record<InternalAnimMovement>("InternalAnimMovement")
        .field("effectMode", &InternalAnimMovement::effectMode)
        .field("specificEffect", &InternalAnimMovement::specificEffect)
        .field("specificEffectValue", &InternalAnimMovement::specificEffectValue)
        .field("randomMoveRadius", &InternalAnimMovement::randomMoveRadius)
        .field("timeToCompleteMove", &InternalAnimMovement::timeToCompleteMove)
        .field("lookInMovementDirection", &InternalAnimMovement::lookInMovementDirection)
        .field("ignoreYInTranslation", &InternalAnimMovement::ignoreYInTranslation);
    r.dataObject<AnimatedMovementMode>("AnimatedMovementMode", "MovementMode")
        .fullName("GameFramework.EC.AnimatedMovementMode")
        .field("iams", &AnimatedMovementMode::iams)
        .field("loop", &AnimatedMovementMode::loop);

    r.dataObject<BobbingMovementMode>("BobbingMovementMode", "MovementMode")
        .fullName("GameFramework.EC.BobbingMovementMode")
        .field("bobEffectAxis", &BobbingMovementMode::bobEffectAxis)
        .field("bobAmount", &BobbingMovementMode::bobAmount)
        .field("bobSpeed", &BobbingMovementMode::bobSpeed)
        .field("rotationEffectAxis", &BobbingMovementMode::rotationEffectAxis)
        .field("rotationSpeed", &BobbingMovementMode::rotationSpeed)
        .field("bobDirection", &BobbingMovementMode::bobDirection);

    // Field names belong to their type, so lookInMovementDirection can appear here as well as in
    // DirectionalMovementMode and InternalAnimMovement.
    r.dataObject<FollowMovementMode>("FollowMovementMode", "MovementMode")
        .fullName("GameFramework.EC.FollowMovementMode")
        .field("target", &FollowMovementMode::target)
        .field("movementStopDistance", &FollowMovementMode::movementStopDistance)
        .field("snapToTarget", &FollowMovementMode::snapToTarget)
        .field("endMoveOnCompletion", &FollowMovementMode::endMoveOnCompletion)
        .field("lookInMovementDirection", &FollowMovementMode::lookInMovementDirection);

    // Adds no fields, yet needs the call so that its type name is known; an entry for it can set
    // the base fields alone.
    r.dataObject<CustomMovementMode>("CustomMovementMode", "MovementMode").fullName("GameFramework.EC.CustomMovementMode");

    // The rotationSpeed here is separate from the one in BobbingMovementMode; a change to one
    // entry leaves the other as it is.
    r.dataObject<DelayedMovementMode>("DelayedMovementMode", "MovementMode")
        .fullName("GameFramework.EC.DelayedMovementMode")
        .field("goToFollow", &DelayedMovementMode::goToFollow)
        .field("rotationSpeed", &DelayedMovementMode::rotationSpeed);
}

}  // namespace GameFramework::EC
