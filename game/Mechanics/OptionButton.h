#pragma once
// The button of one answer option, built by an options panel from an option record. A click
// (while interactable, clickable, initialised, attached to a sequence that still takes this
// choice) runs the record's world actions, marks or disables the button and invokes the record's
// press hook; a drag through the OptionDragHandler beside it does the same with the drag hooks.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "Mechanics/IOptionSequence.h"
#include "Mechanics/OptionData.h"

namespace Mechanics {

class OptionDragHandler;

class OptionButton : public engine::Component {
public:
    // ---- Designer data (the option template) -----------------------------------------------
    engine::Ref<engine::ui::UiImage> optionImage;
    engine::Ref<engine::ui::UiText> optionText;
    engine::Ref<engine::ui::UiText> optionCostText;
    engine::Ref<engine::ui::UiImage> selectionBorder;
    engine::Ref<engine::SceneObject> selectionTick;
    engine::Ref<engine::SceneObject> currencyPanel;

    // ---- Run time --------------------------------------------------------------------------
    /// Shows `data`, remembers the index and the sequence (a component implementing
    /// IOptionSequence). False without a record or a sequence.
    bool InitOption(OptionDataPtr data, int32_t optionIdx, engine::Component* sequenceRef);

    void OnPressOption();
    void OnOptionDragStart(OptionDragHandler* odh);
    void OnOptionDrag(OptionDragHandler* odh, bool isOverUI);
    void OnOptionDragEnd(OptionDragHandler* odh);

    /// Not interactable; with `showunaffordable` the currency panel's image and the cost text
    /// take their unaffordable colours.
    void DisableOption(bool showunaffordable);
    /// Records that can become selected only: green border and tick when selected, white border
    /// and no tick otherwise.
    void ShowButtonSelected(bool selected);

    int32_t OptionIdx() const { return optionIdx; }
    const OptionDataPtr& OptionDataRef() const { return optionDataRef; }
    bool Initialized() const { return initialized; }
    engine::ui::UiButton* Button() const { return button.get(); }
    IOptionSequence* Sequence() const;

    static constexpr glm::vec4 kSelectedColour{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kUnselectedColour{1.0f};
    static constexpr glm::vec4 kUnaffordableCurrencyColour{0.1f, 0.1f, 0.1f, 1.0f};
    static constexpr glm::vec4 kUnaffordableCostColour{0.75f, 0.0f, 0.0f, 1.0f};

private:
    bool IsInteractable() const;
    /// The shared guards of a press or drag start; `permitted` is the record's click or drag flag.
    bool MayAct(bool permitted) const;
    /// Creates the record's object and switches its objects on or off.
    void RunOptionActions(const OptionData& data);

    OptionDataPtr optionDataRef;
    engine::Ref<engine::Component> sequenceRef;
    int32_t optionIdx = -1;
    bool initialized = false;
    engine::Ref<engine::ui::UiButton> button;
    engine::SubscriptionId clickSubscription = 0;
};

}  // namespace Mechanics
