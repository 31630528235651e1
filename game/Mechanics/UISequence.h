#pragma once
// A step that asks the player: it shows its option records on an options panel (the normal or
// the text panel, by `uiOptionType`) and resolves when an option that completes the sequence is
// pressed (or, with a completion button, when that button is pressed). Options can be chosen at
// most `optionChooseCountLimit` times, and not twice in a row unless
// `canExecuteOptionsConsecutively`. With `shouldPausePlayerMovement` the player stands still
// while the panel is up.
//
// The sequence listens to its records' press and drag hooks while it runs, once per record
// however often it is started, and lets go when it completes or is destroyed.

#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "Mechanics/BaseSequence.h"
#include "Mechanics/IOptionSequence.h"
#include "Mechanics/OptionData.h"
#include "Mechanics/UIOptionType.h"

namespace GameFramework {
class PlayerController;
}

namespace Mechanics {

class OptionButton;
class OptionDragHandler;
class OptionsPanel;

class UISequence : public BaseSequence, public IOptionSequence {
public:
    // ---- Designer data ---------------------------------------------------------------------
    bool shouldPausePlayerMovement = false;
    OptionDataList uiOptions;
    UIOptionType uiOptionType = UIOptionType::Normal;
    engine::Ref<OptionsPanel> normalOptionsPanel;
    engine::Ref<OptionsPanel> textOptionsPanel;
    bool sequenceCompleteButtonPresent = false;
    int32_t optionChooseCountLimit = 1000;
    bool canExecuteOptionsConsecutively = true;
    /// With ShowOptions: the panel's background is enabled.
    bool hidePanel = false;
    engine::EventHook<int32_t> onSequenceCompleteButtonPressed;  ///< the last chosen index
    engine::EventHook<OptionButton*, int32_t> onOptionChosen;
    engine::EventHook<OptionButton*, int32_t> onOptionSelected;
    engine::EventHook<OptionDragHandler*> onOptionDragStart;
    engine::EventHook<OptionDragHandler*, bool> onOptionDragged;
    engine::EventHook<OptionDragHandler*> onOptionDragEnd;

    // ---- Found on creation -----------------------------------------------------------------
    engine::Ref<GameFramework::PlayerController> playerController;

    void onCreate() override;
    void onDestroy() override;

    /// Starts the step outside the planner (a cutscene's dialog clip): start hook, then
    /// SequenceStarted.
    void ForceStartSequence();
    void SequenceStarted() override;
    /// Also resumes the player's movement and hides the panel.
    void SequenceCompleted(bool wasSuccessful) override;

    /// A record's press: counts the choice and, without a completion button, resolves the step
    /// when `callSequenceCompleteOnPress`.
    void OnOptionChosen(OptionButton* ob, int32_t idx, bool wasSuccess, bool callSequenceCompleteOnPress);

    // IOptionSequence
    bool CanChooseOption(int32_t idx) const override;
    void OnPressSequenceComplete(bool wasSuccess, bool callSequenceCompleteOnPress) override;
    bool CanChooseMoreOptions() const;

    // ---- Properties ------------------------------------------------------------------------
    OptionDataList& UIOptions() { return uiOptions; }
    UIOptionType UiOptionType() const { return uiOptionType; }
    void SetUiOptionType(UIOptionType type) { uiOptionType = type; }
    bool SequenceCompleteButtonPresent() const { return sequenceCompleteButtonPresent; }
    void SetSequenceCompleteButtonPresent(bool value) { sequenceCompleteButtonPresent = value; }
    int32_t OptionChooseCount() const { return optionChooseCount; }
    int32_t PreviousOptionIdx() const { return previousOptionIdx; }
    OptionsPanel* ActivePanel() const;
    /// How many records this sequence listens to now.
    size_t SubscribedRecordCount() const { return subscriptions.size(); }

private:
    struct RecordSubscription {
        OptionDataPtr record;
        engine::SubscriptionId press = 0, dragStart = 0, drag = 0, dragEnd = 0;
    };
    void Subscribe();
    void Unsubscribe();
    void SetPlayerMovementPaused(bool paused);
    void HidePanel();
    GameFramework::PlayerController* Player();

    int32_t optionChooseCount = 0;
    int32_t previousOptionIdx = -1;
    engine::Ref<OptionsPanel> optionsPanel;
    std::vector<RecordSubscription> subscriptions;
};

}  // namespace Mechanics
