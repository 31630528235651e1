/*
 * Describes the story level's types to the engine's registry, so that designer data can name them,
 * fill their fields and call their listed methods. The plain records come first, then BaseSequence
 * and the sequences built on it, then the planner that queues them, and last the reward board with
 * its enumeration. Each field pairs a string with a member pointer. Data refers to the string, so
 * a C++ member can be renamed freely, while a changed string cuts off data that uses the old one.
 */
#include "Mechanics/SequenceTypes.h"

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/constraints/LookAtConstraint.h"
#include "engine/constraints/PositionConstraint.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/POI/PointOfInterest.h"
#include "Mechanics/AnimateSequence.h"
#include "Mechanics/LevelPlanningManager.h"
#include "Mechanics/OptionsPanel.h"
#include "Mechanics/POISequence.h"
#include "Mechanics/ReachLocationSequence.h"
#include "Mechanics/RewardMultiplierSection.h"
#include "Mechanics/UISequence.h"

namespace Mechanics {

void RegisterSequenceTypes(engine::TypeRegistry& r) {
    using Kind = engine::HookArgumentKind;
    // objectToCraft is left out because it is set in code; the other four members can be filled
    // from data.
    r.record<SequenceState>("SequenceState")
        .field("objectToCarryOverRightNow", &SequenceState::objectToCarryOverRightNow)
        .field("objectOffsetUponCarry", &SequenceState::objectOffsetUponCarry)
        .field("objectToCarryOverToNextSequence", &SequenceState::objectToCarryOverToNextSequence)
        .field("outcomeWasPositive", &SequenceState::outcomeWasPositive);
    // sequencePreconditions is itself a SequenceState, so this record nests the one above: a
    // member added to SequenceState can be filled through a queue entry only once it is listed
    // there.
    r.record<SequenceData>("SequenceData")
        .field("sequence", &SequenceData::sequence)
        .field("carryOverObjectToNext", &SequenceData::carryOverObjectToNext)
        .field("objectToCarryOver", &SequenceData::objectToCarryOver)
        .field("objectOffsetUponCarry", &SequenceData::objectOffsetUponCarry)
        .field("setPreconditionsManually", &SequenceData::setPreconditionsManually)
        .field("sequencePreconditions", &SequenceData::sequencePreconditions)
        .field("postResolutionWaitTime", &SequenceData::postResolutionWaitTime);

    // These fields and methods are shared by the four sequence kinds below, which name this entry
    // as their parent. InitializeSequence goes through a lambda that ignores the hook argument,
    // its kind being None, while SequenceCompleted is bound directly and takes the outcome as its
    // argument.
    r.component<BaseSequence>("BaseSequence")
        .fullName("Mechanics.BaseSequence")
        .field("centerOfAttention", &BaseSequence::centerOfAttention)
        .field("snapToTransform", &BaseSequence::snapToTransform)
        .field("currentVirtualCamera", &BaseSequence::currentVirtualCamera)
        .field("newVirtualCamera", &BaseSequence::newVirtualCamera)
        .field("shouldChangeVirtualCamera", &BaseSequence::shouldChangeVirtualCamera)
        .field("trackedObjectOffsetAdditive", &BaseSequence::trackedObjectOffsetAdditive)
        .field("cameraPositionOffset", &BaseSequence::cameraPositionOffset)
        .field("useCenterOfAttentionTransformForRotation", &BaseSequence::useCenterOfAttentionTransformForRotation)
        .field("targetRotation", &BaseSequence::targetRotation)
        .field("objectMovementSpeed", &BaseSequence::objectMovementSpeed)
        .field("disableHandlingMovements", &BaseSequence::disableHandlingMovements)
        .field("sequenceStartEvent", &BaseSequence::sequenceStartEvent)
        .field("sequenceEndEvent", &BaseSequence::sequenceEndEvent)
        .methodFn("InitializeSequence", Kind::None, [](BaseSequence& s, const engine::HookArgument&) { s.InitializeSequence(); })
        .method("SequenceCompleted", &BaseSequence::SequenceCompleted);

    // The parent is given by its registered string, not by its C++ type, so it has to match the
    // name of the BaseSequence entry exactly. Only what this class adds is listed.
    r.component<AnimateSequence>("AnimateSequence", "BaseSequence")
        .fullName("Mechanics.AnimateSequence")
        .field("isAnimTrigger", &AnimateSequence::isAnimTrigger)
        .field("animTrigger", &AnimateSequence::animTrigger)
        .field("animBool", &AnimateSequence::animBool)
        .field("animBoolCondition", &AnimateSequence::animBoolCondition)
        .field("waitForAnimationBeforeCompletingSequence", &AnimateSequence::waitForAnimationBeforeCompletingSequence)
        .method("CompleteSequence", &AnimateSequence::CompleteSequence);

    r.component<POISequence>("POISequence", "BaseSequence")
        .fullName("Mechanics.POISequence")
        .field("targetPOI", &POISequence::targetPOI);

    // isObserving and notifiedOnce stay out: they are run state that SequenceStarted sets afresh,
    // so values from data would not last.
    r.component<ReachLocationSequence>("ReachLocationSequence", "BaseSequence")
        .fullName("Mechanics.ReachLocationSequence")
        .field("transformToObserve", &ReachLocationSequence::transformToObserve)
        .field("targetLocationTransform", &ReachLocationSequence::targetLocationTransform)
        .field("tolerance", &ReachLocationSequence::tolerance);

    r.component<UISequence>("UISequence", "BaseSequence")
        .fullName("Mechanics.UISequence")
        .field("shouldPausePlayerMovement", &UISequence::shouldPausePlayerMovement)
        .field("uiOptions", &UISequence::uiOptions)
        .field("uiOptionType", &UISequence::uiOptionType)
        .field("normalOptionsPanel", &UISequence::normalOptionsPanel)
        .field("textOptionsPanel", &UISequence::textOptionsPanel)
        .field("sequenceCompleteButtonPresent", &UISequence::sequenceCompleteButtonPresent)
        .field("optionChooseCountLimit", &UISequence::optionChooseCountLimit)
        .field("canExecuteOptionsConsecutively", &UISequence::canExecuteOptionsConsecutively)
        .field("hidePanel", &UISequence::hidePanel)
        .field("onSequenceCompleteButtonPressed", &UISequence::onSequenceCompleteButtonPressed)
        .field("onOptionChosen", &UISequence::onOptionChosen)
        .field("onOptionSelected", &UISequence::onOptionSelected)
        .field("onOptionDragStart", &UISequence::onOptionDragStart)
        .field("onOptionDragged", &UISequence::onOptionDragged)
        .field("onOptionDragEnd", &UISequence::onOptionDragEnd)
        .method("ForceStartSequence", &UISequence::ForceStartSequence);

    // The full name is a string of its own and does not follow the class's C++ namespace, which is
    // Mechanics; data that uses it depends on this spelling. The entries of levelQueue are
    // described by the SequenceData record above.
    r.component<LevelPlanningManager>("LevelPlanningManager")
        .fullName("GameFramework.LevelPlanningManager")
        .field("cameraFollow", &LevelPlanningManager::cameraFollow)
        .field("cameraLookAt", &LevelPlanningManager::cameraLookAt)
        .field("startSequenceThroughPOI", &LevelPlanningManager::startSequenceThroughPOI)
        .field("levelQueue", &LevelPlanningManager::levelQueue)
        .field("autoCompleteAfterLastSequence", &LevelPlanningManager::autoCompleteAfterLastSequence)
        .method("GameStart", &LevelPlanningManager::GameStart)
        .method("InitiateNextSequence", &LevelPlanningManager::InitiateNextSequence)
        .method("SetNextQueueIndex", &LevelPlanningManager::SetNextQueueIndex)
        .method("InitiateNextSequenceWithModifiedIndex", &LevelPlanningManager::InitiateNextSequenceWithModifiedIndex);

    // The numbers repeat those of the RewardType enum by hand, so a value added or renumbered
    // there has to be changed here too, or names in data would stand for the wrong reward.
    r.enumeration<RewardType>("RewardType", {{"Coins", 0}, {"Gems", 1}});
    // The lapsed time is not listed, since the board counts it itself from 0.
    r.component<RewardMultiplierSection>("RewardMultiplierSection")
        .fullName("Mechanics.RewardMultiplierSection")
        .field("typeOfReward", &RewardMultiplierSection::typeOfReward)
        .field("thresholdStayTimeForCompletion", &RewardMultiplierSection::thresholdStayTimeForCompletion);
}

}  // namespace Mechanics
