#pragma once
// The panel that shows a UI sequence's options: one OptionButton per record, built from the
// normal or the text option template under `optionsParent`, plus the sequence's completion
// button (`tickObject`). Pressing or starting to drag one option shows every other one as not
// selected.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Template.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraphic.h"
#include "Mechanics/OptionButton.h"
#include "Mechanics/OptionData.h"
#include "Mechanics/UIOptionType.h"

namespace Mechanics {

class OptionsPanel : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    std::shared_ptr<const engine::Template> normalOptionPrefab;
    std::shared_ptr<const engine::Template> textOptionPrefab;
    engine::Ref<engine::SceneObject> optionsParent;
    /// A component of the panel's background (an image); ShowOptions may enable it.
    engine::Ref<engine::ui::UiGraphic> optionsPanelImage;
    /// The sequence's completion button (a UiButton on it).
    engine::Ref<engine::SceneObject> tickObject;

    void onCreate() override;

    /// Attaches `uis` (a component implementing IOptionSequence) and rebuilds the buttons from
    /// `optionsData`. The completion button's parent is shown only with `sequenceCompleteButton`;
    /// with `hidePanelOnShow` the background component is enabled.
    void ShowOptions(const OptionDataList& optionsData, bool sequenceCompleteButton, engine::Component* uis,
                     bool hidePanelOnShow, UIOptionType uIOptionType);
    /// Every button under `optionsParent` stops taking presses.
    void DisableAllOptions();
    /// The completion button's click: tells the attached sequence.
    void OnSequenceCompletePressed();

    const std::vector<engine::Ref<OptionButton>>& OptionButtons() const { return optionButtons; }
    engine::Component* AttachedSequence() const { return uis.get(); }

private:
    void DeselectAllBut(const OptionButton* chosen);
    void ForgetSubscriptions(const OptionDataList& optionsData);

    engine::Ref<engine::Component> uis;
    std::vector<engine::Ref<OptionButton>> optionButtons;
    /// The panel's listeners on records it showed, so a second show of the same records does
    /// not subscribe twice. Records are only dereferenced while they are in the shown list.
    struct Subscription {
        const OptionData* record;
        engine::SubscriptionId press;
        engine::SubscriptionId dragStart;
    };
    std::vector<Subscription> subscriptions;
};

}  // namespace Mechanics
