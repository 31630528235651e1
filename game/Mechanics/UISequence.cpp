/*
 * Runs a question to the player from showing the options to resolving the step. Starting resets
 * the choice state, picks the panel, subscribes to the option records and then shows them; presses
 * come back through those subscriptions to OnOptionChosen. Completion, by an option or by the
 * completion button, resumes movement, hides the panel and drops the subscriptions before the base
 * class finishes the step.
 */
#include "Mechanics/UISequence.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "Mechanics/OptionsPanel.h"

namespace Mechanics {

namespace {
// The level manager's controller is preferred; the object tagged "Player" is searched only when
// there is no level or it has no controller. Null when neither gives one.
GameFramework::PlayerController* FindPlayerController(engine::World& world) {
    if (GameFramework::LevelManager* level = GameFramework::GameManager::Level())
        if (GameFramework::PlayerController* controller = level->playerController.get()) return controller;
    engine::SceneObject* player = world.findWithTag("Player");
    return player ? player->getComponent<GameFramework::PlayerController>() : nullptr;
}
}  // namespace

void UISequence::onCreate() {
    BaseSequence::onCreate();
    playerController = FindPlayerController(world());
    if (!playerController) engine::log::error("PlayerController is required for UISequence to work!");
}

void UISequence::onDestroy() { Unsubscribe(); }

OptionsPanel* UISequence::ActivePanel() const { return optionsPanel.get(); }

GameFramework::PlayerController* UISequence::Player() {
    // Found again when the player came into the scene after this sequence.
    if (!playerController) playerController = FindPlayerController(world());
    return playerController.get();
}

void UISequence::ForceStartSequence() {
    Arm();
    sequenceStartEvent.invoke();
    SequenceStarted();
}

void UISequence::SequenceStarted() {
    // A new run takes choices afresh: a limit reached in an earlier run would leave this one
    // without any option to press.
    optionChooseCount = 0;
    previousOptionIdx = -1;
    // The panel is picked once per run, so changing uiOptionType while the options are up takes
    // effect at the next start.
    optionsPanel = uiOptionType == UIOptionType::Text ? textOptionsPanel : normalOptionsPanel;
    OptionsPanel* panel = optionsPanel.get();
    if (!panel || uiOptions.empty()) {
        engine::log::warning("UISequence " + sceneObject().name() + " has no " +
                             (panel ? std::string("options") : std::string("options panel")) + " to show! Failing it.");
        SequenceCompleted(false);
        return;
    }
    Subscribe();
    panel->sceneObject().setActive(true);
    panel->ShowOptions(uiOptions, sequenceCompleteButtonPresent, this, hidePanel, uiOptionType);
    if (shouldPausePlayerMovement) SetPlayerMovementPaused(true);
}

void UISequence::Subscribe() {
    // Dropping the old listeners first keeps a restarted sequence from counting one press twice.
    Unsubscribe();
    engine::Ref<UISequence> self(this);
    for (const OptionDataPtr& record : uiOptions) {
        if (!record) continue;
        // The subscription keeps its own pointer to the record, so Unsubscribe reaches the same
        // record even if uiOptions has been edited since.
        RecordSubscription s{record};
        s.press = record->OptionPressEvent.addListener([self](OptionButton* ob, int32_t idx, bool success, bool complete) {
            if (UISequence* sequence = self.get()) sequence->OnOptionChosen(ob, idx, success, complete);
        });
        // Read once, at subscription. For a record that can't be dragged the three drag ids stay
        // 0, which Unsubscribe takes as nothing to remove.
        if (record->canOptionBeDragged) {
            s.dragStart = record->OptionDragStartEvent.addListener([self](OptionButton*, OptionDragHandler* odh) {
                if (UISequence* sequence = self.get()) sequence->onOptionDragStart.invoke(odh);
            });
            s.drag = record->OptionDragEvent.addListener([self](OptionDragHandler* odh, bool overUi) {
                if (UISequence* sequence = self.get()) sequence->onOptionDragged.invoke(odh, overUi);
            });
            s.dragEnd = record->OptionDragEndEvent.addListener([self](OptionDragHandler* odh) {
                if (UISequence* sequence = self.get()) sequence->onOptionDragEnd.invoke(odh);
            });
        }
        subscriptions.push_back(std::move(s));
    }
}

void UISequence::Unsubscribe() {
    for (RecordSubscription& s : subscriptions) {
        s.record->OptionPressEvent.removeListener(s.press);
        if (s.dragStart) s.record->OptionDragStartEvent.removeListener(s.dragStart);
        if (s.drag) s.record->OptionDragEvent.removeListener(s.drag);
        if (s.dragEnd) s.record->OptionDragEndEvent.removeListener(s.dragEnd);
    }
    subscriptions.clear();
}

// Without a completion button one press ends the asking: movement resumes and the panel hides even
// if the option does not complete the step. With the button the panel stays up for further
// choices. onOptionSelected fires in both cases, onOptionChosen only in the first.
void UISequence::OnOptionChosen(OptionButton* ob, int32_t idx, bool wasSuccess, bool callSequenceCompleteOnPress) {
    previousOptionIdx = idx;
    ++optionChooseCount;
    if (!sequenceCompleteButtonPresent) {
        SetPlayerMovementPaused(false);
        if (callSequenceCompleteOnPress) SequenceCompleted(wasSuccess);
        HidePanel();
        onOptionChosen.invoke(ob, idx);
    }
    // The press has already been counted: with a limit of 2, the second press brings the count to
    // 2 and disables the options.
    if (optionChooseCount >= optionChooseCountLimit)
        if (OptionsPanel* panel = optionsPanel.get()) panel->DisableAllOptions();
    onOptionSelected.invoke(ob, idx);
}

// The step is resolved before the hook fires. The hook gets -1 when the button is pressed before
// any option was chosen.
void UISequence::OnPressSequenceComplete(bool wasSuccess, bool callSequenceCompleteOnPress) {
    if (!sequenceCompleteButtonPresent) return;
    if (callSequenceCompleteOnPress) SequenceCompleted(wasSuccess);
    onSequenceCompleteButtonPressed.invoke(previousOptionIdx);
}

bool UISequence::CanChooseOption(int32_t idx) const {
    // With consecutive choices off and option 1 chosen last, index 1 is refused and 0 accepted. At
    // the start of a run the previous index is -1, so it blocks no real option.
    return CanChooseMoreOptions() && (canExecuteOptionsConsecutively || idx != previousOptionIdx);
}

bool UISequence::CanChooseMoreOptions() const { return optionChooseCount < optionChooseCountLimit; }

void UISequence::SequenceCompleted(bool wasSuccessful) {
    // Makes a second completion do nothing, so the outcome given first stands.
    if (IsSequenceComplete()) return;
    SetPlayerMovementPaused(false);
    HidePanel();
    Unsubscribe();
    BaseSequence::SequenceCompleted(wasSuccessful);
}

void UISequence::HidePanel() {
    if (OptionsPanel* panel = optionsPanel.get()) panel->sceneObject().setActive(false);
}

void UISequence::SetPlayerMovementPaused(bool paused) {
    // The flag is tested here so that callers can ask to resume without checking whether this
    // sequence pauses movement at all.
    if (!shouldPausePlayerMovement) return;
    GameFramework::PlayerController* controller = Player();
    GameFramework::EC::Entity* entity = controller ? controller->GetEntity() : nullptr;
    auto* movement = entity ? entity->GetEntityComponent<GameFramework::EC::MovementComponent>() : nullptr;
    if (!movement) return;
    if (paused)
        movement->PauseMove();
    else
        movement->ResumeMove();
}

}  // namespace Mechanics
