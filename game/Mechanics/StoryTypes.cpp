/*
 * Describes the story mechanics to the engine's TypeRegistry, tying quoted names to C++ types,
 * member pointers and callable methods. RegisterStoryTypes is the one entry point; it hands the
 * same registry to five local helpers, one per group of types. Plain structs go in as records
 * without a base name, definitions and clips as data objects that name their base, and managers
 * and the bubble as components. Nothing is stored here: all the results live in the registry that
 * the caller passes in.
 */
#include "Mechanics/StoryTypes.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/UiText.h"
#include "Mechanics/CinematicsManager.h"
#include "Mechanics/DeactivateClip.h"
#include "Mechanics/DialogChoiceClip.h"
#include "Mechanics/DialogChoiceManager.h"
#include "Mechanics/DragViewManager.h"
#include "Mechanics/EventHookClip.h"
#include "Mechanics/SpeechBubble.h"
#include "Mechanics/SpeechManager.h"
#include "Mechanics/UISequence.h"

namespace Mechanics {

namespace {

// Each quoted name is given apart from its member pointer. Renaming a member in C++ therefore
// leaves the registered name as it was, while editing the string changes the name under which
// designer data finds the field.
void RegisterDialogTypes(engine::TypeRegistry& r) {
    r.record<DialogOption>("DialogOption")
        .field("optionText", &DialogOption::optionText)
        .field("optionHasIcon", &DialogOption::optionHasIcon)
        .field("hasEconomicDefinition", &DialogOption::hasEconomicDefinition);
    r.record<DialogSequence>("DialogSequence")
        .field("dialogOptions", &DialogSequence::dialogOptions)
        .field("postResolutionWaitTime", &DialogSequence::postResolutionWaitTime);
    r.dataObject<DialogChoiceDefinition>("DialogChoiceDefinition", "BaseMechanicDefinition")
        .fullName("Mechanics.DialogChoiceDefinition")
        .field("dialogSequence", &DialogChoiceDefinition::dialogSequence);
    r.component<DialogChoiceManager>("DialogChoiceManager", "BaseMechanicManager")
        .fullName("Mechanics.DialogChoiceManager")
        .field("defaultUISequencePrefab", &DialogChoiceManager::defaultUISequencePrefab);
}

// The pointers to members tie each entry to its type at compile time, so removing or renaming a
// listed field stops the build here instead of failing when data is read.
void RegisterCinematicsTypes(engine::TypeRegistry& r) {
    r.record<CutsceneData>("CutsceneData")
        .field("cutscenePlayable", &CutsceneData::cutscenePlayable)
        .field("showOptionsOnEnd", &CutsceneData::showOptionsOnEnd)
        .field("dialogAtCutsceneEnd", &CutsceneData::dialogAtCutsceneEnd)
        .field("cutscenesToPlayAccordingToDialogs", &CutsceneData::cutscenesToPlayAccordingToDialogs)
        .field("postResolutionWaitTime", &CutsceneData::postResolutionWaitTime);
    r.dataObject<CinematicsDefinition>("CinematicsDefinition", "BaseMechanicDefinition")
        .fullName("Mechanics.CinematicsDefinition")
        .field("cutscenes", &CinematicsDefinition::cutscenes)
        .field("startingCutsceneIndex", &CinematicsDefinition::startingCutsceneIndex);
    r.component<CinematicsManager>("CinematicsManager", "BaseMechanicManager")
        .fullName("Mechanics.CinematicsManager")
        .field("dialogChoiceManagerRef", &CinematicsManager::dialogChoiceManagerRef);
}

void RegisterSpeechTypes(engine::TypeRegistry& r) {
    // All eight members of SpeechStatement are listed. A member added to the struct stays unknown
    // to the registry until it gets its own field line here, and the same holds for
    // SpeechDefinition below.
    r.record<SpeechStatement>("SpeechStatement")
        .field("statementDuration", &SpeechStatement::statementDuration)
        .field("statementText", &SpeechStatement::statementText)
        .field("statementHasCamera", &SpeechStatement::statementHasCamera)
        .field("statementCamera", &SpeechStatement::statementCamera)
        .field("overrideBlend", &SpeechStatement::overrideBlend)
        .field("hideSpeechBubbleWhileBlending", &SpeechStatement::hideSpeechBubbleWhileBlending)
        .field("blendStyle", &SpeechStatement::blendStyle)
        .field("blendTime", &SpeechStatement::blendTime);
    r.dataObject<SpeechDefinition>("SpeechDefinition", "BaseMechanicDefinition")
        .fullName("Mechanics.SpeechDefinition")
        .field("speechStatements", &SpeechDefinition::speechStatements)
        .field("keepLastSpeechBubbleActive", &SpeechDefinition::keepLastSpeechBubbleActive)
        .field("durationToWaitAfterSpeechCompletion", &SpeechDefinition::durationToWaitAfterSpeechCompletion);
    r.component<SpeechManager>("SpeechManager", "BaseMechanicManager")
        .fullName("Mechanics.SpeechManager")
        .field("overrideSpeechBubbleRef", &SpeechManager::overrideSpeechBubbleRef)
        .field("speechBubble", &SpeechManager::speechBubble);
    // Unlike the managers, the bubble is registered without a base name. Besides its fields it
    // offers methods by name, so that a hook set up in data can fade the speech in or out or
    // change its text.
    r.component<SpeechBubble>("SpeechBubble")
        .fullName("Mechanics.SpeechBubble")
        .field("speechText", &SpeechBubble::speechText)
        .field("speakerNameText", &SpeechBubble::speakerNameText)
        .field("content", &SpeechBubble::content)
        .method("FadeInSpeech", &SpeechBubble::FadeInSpeech)
        .method("FadeOutSpeech", &SpeechBubble::FadeOutSpeech)
        .methodFn("SetSpeechText", engine::HookArgumentKind::String, [](SpeechBubble& b, const engine::HookArgument& a) {
            // The argument arrives as a variant. get_if yields null when it holds something other
            // than a string, and the call then leaves the bubble's text unchanged instead of
            // throwing as std::get would.
            if (const auto* text = std::get_if<std::string>(&a)) b.SetSpeechText(*text);
        });
}

void RegisterDragViewTypes(engine::TypeRegistry& r) {
    r.dataObject<DragViewDefinition>("DragViewDefinition", "BaseMechanicDefinition")
        .fullName("Mechanics.DragViewDefinition")
        .field("dragViewCamera", &DragViewDefinition::dragViewCamera);
    r.component<DragViewManager>("DragViewManager", "BaseMechanicManager")
        .fullName("Mechanics.DragViewManager")
        .field("dragViewCameraParent", &DragViewManager::dragViewCameraParent);
}

void RegisterCutsceneClipTypes(engine::TypeRegistry& r) {
    // The clips name TimelineClip as their base and, unlike the definitions above, are registered
    // without a full name.
    r.dataObject<DialogChoiceClip>("DialogChoiceClip", "TimelineClip").field("target", &DialogChoiceClip::target);
    r.dataObject<DeactivateClip>("DeactivateClip", "TimelineClip")
        .field("target", &DeactivateClip::target)
        .field("activate", &DeactivateClip::activate);
    r.dataObject<EventHookClip>("EventHookClip", "TimelineClip").field("exposedHolder", &EventHookClip::exposedHolder);
}

}  // namespace

void RegisterStoryTypes(engine::TypeRegistry& r) {
    RegisterDialogTypes(r);
    RegisterCinematicsTypes(r);
    RegisterSpeechTypes(r);
    RegisterDragViewTypes(r);
    RegisterCutsceneClipTypes(r);
}

}  // namespace Mechanics
