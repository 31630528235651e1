/*
 * Plays a speech as one routine that drives the HUD bubble and the level's cameras. OnSetup
 * accepts the definition, OnStart launches Speak with it, and Speak ends the mechanic after the
 * last wait. The bubble is looked up on demand through Bubble, so a speech without one still keeps
 * its timing and finishes.
 */
#include "Mechanics/SpeechManager.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "Mechanics/LevelCameraManager.h"
#include "GameFramework/UI/UIManager.h"
#include "Mechanics/SpeechBubble.h"

namespace Mechanics {

// Defined here because typeid needs the complete SpeechManager class.
std::optional<std::type_index> SpeechDefinition::GetManagerType() const { return std::type_index(typeid(SpeechManager)); }

namespace {

/// The SpeechBubble of the first descendant named "SpeechBubble" of the HUD screen.
SpeechBubble* HudSpeechBubble() {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::UI::UIManager* ui = level && level->HasUI() ? level->UI() : nullptr;
    engine::SceneObject* hud = ui ? ui->CanvasObject(GameFramework::UI::GameCanvas::HUD) : nullptr;
    engine::Transform* found = hud ? hud->transform().findRecursive("SpeechBubble") : nullptr;
    return found ? found->sceneObject().getComponent<SpeechBubble>() : nullptr;
}

}  // namespace

void SpeechManager::OnAwake() {
    if (speechBubble) return;
    // The flag promises a bubble set in data; when that is absent the error is logged and the
    // HUD's bubble is used instead.
    if (overrideSpeechBubbleRef)
        engine::log::error("Speech Bubble reference being overriden with an invalid reference! In SpeechBubble OnAwake() in " +
                           sceneObject().name() + "!");
    speechBubble = HudSpeechBubble();
}

SpeechBubble* SpeechManager::Bubble() {
    // Found again when the HUD came up after this manager.
    if (!speechBubble) speechBubble = HudSpeechBubble();
    return speechBubble.get();
}

void SpeechManager::onDestroy() {
    // Reads the reference directly instead of calling Bubble, so teardown does not start a new
    // search of the HUD.
    if (SpeechBubble* bubble = speechBubble.get()) bubble->FadeOutSpeech();
}

bool SpeechManager::OnSetup() {
    speechDefinition = std::dynamic_pointer_cast<SpeechDefinition>(mechanicDefinition);
    if (!speechDefinition) {
        engine::log::error("Speech received a definition that is no SpeechDefinition" + ObjectSuffix());
        return false;
    }
    return true;
}

void SpeechManager::OnStart() {
    // Ends a speech still under way, so that two routines never write to the bubble in turns.
    stopRoutine(speaking);
    speaking = startRoutine(Speak(speechDefinition));
}

void SpeechManager::FocusStatementCamera(const SpeechStatement& statement) {
    engine::camera::VirtualCamera* camera = statement.statementHasCamera ? statement.statementCamera.get() : nullptr;
    if (!camera) return;
    GameFramework::CameraManager* cameras = LevelCameraManager(world());
    if (!cameras) {
        engine::log::warning("Speech has no camera manager to focus a statement's camera" + ObjectSuffix());
        return;
    }
    if (statement.overrideBlend)
        cameras->ForceCameraBlend(camera, engine::camera::BlendDefinition{statement.blendStyle, statement.blendTime, {}});
    else
        cameras->FocusOnCamera(camera);
}

// The definition is taken by value: the routine's own shared pointer keeps the statements alive
// across its waits, even if a later OnSetup replaces the member.
engine::Routine SpeechManager::Speak(std::shared_ptr<SpeechDefinition> definition) {
    if (SpeechBubble* bubble = Bubble()) bubble->FadeInSpeech();
    for (const SpeechStatement& statement : definition->speechStatements) {
        if (SpeechBubble* bubble = Bubble()) bubble->SetSpeechText(statement.statementText);
        FocusStatementCamera(statement);
        if (statement.hideSpeechBubbleWhileBlending && statement.blendTime > kShortestHiddenBlend) {
            // Bubble is asked again after each wait, since the object may have gone or appeared in
            // the meantime.
            if (SpeechBubble* bubble = Bubble()) bubble->FadeOutSpeech();
            co_await engine::wait::seconds(statement.blendTime);
            if (SpeechBubble* bubble = Bubble()) bubble->FadeInSpeech();
            co_await engine::wait::seconds(statement.statementDuration);
        } else {
            // The blend time is added even when the statement has no camera: a blend of 0.5 and a
            // duration of 2 hold the text for 2.5 seconds. The hidden branch takes equally long
            // but shows the bubble again only for the last 2.
            co_await engine::wait::seconds(statement.blendTime + statement.statementDuration);
        }
    }
    co_await engine::wait::seconds(definition->durationToWaitAfterSpeechCompletion);
    if (!definition->keepLastSpeechBubbleActive)
        if (SpeechBubble* bubble = Bubble()) bubble->FadeOutSpeech();
    EndMechanic(std::make_shared<SpeechResult>());
}

}  // namespace Mechanics
