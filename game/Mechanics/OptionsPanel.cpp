/*
 * Rebuilds the option buttons each time a list of records is shown. ShowOptions clears the old
 * children, takes the panel's listeners off records that are shown again, then creates, subscribes
 * to and initialises a button for each non-null record. The press and drag-start hooks lead back
 * to DeselectAllBut. The completion button's click is wired once in onCreate and goes to whichever
 * sequence was attached last.
 */
#include "Mechanics/OptionsPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "Mechanics/OptionHover.h"

namespace Mechanics {

void OptionsPanel::onCreate() {
    engine::SceneObject* tick = tickObject.get();
    if (!tick) {
        engine::log::error("Sequence complete button is required but the reference is not set in the Options Panel.");
        return;
    }
    if (auto* button = tick->getComponent<engine::ui::UiButton>()) {
        engine::Ref<OptionsPanel> self(this);
        button->addClickListener([self] {
            if (OptionsPanel* panel = self.get()) panel->OnSequenceCompletePressed();
        });
    }
}

void OptionsPanel::OnSequenceCompletePressed() {
    // The cast gives null when no sequence is attached or the component does not implement
    // IOptionSequence; the click is then ignored.
    if (auto* sequence = dynamic_cast<IOptionSequence*>(uis.get())) sequence->OnPressSequenceComplete(true, true);
}

// Stored record pointers are only compared, and the hooks are reached through the new list.
// Showing A and B after A and C takes the old listeners off A, then forgets the entries for both A
// and C.
void OptionsPanel::ForgetSubscriptions(const OptionDataList& optionsData) {
    // Only records in the new list are known to be alive; listeners left on other records hold
    // a checked reference to the panel and stay harmless.
    for (const Subscription& s : subscriptions)
        for (const OptionDataPtr& record : optionsData)
            if (record.get() == s.record) {
                record->OptionPressEvent.removeListener(s.press);
                record->OptionDragStartEvent.removeListener(s.dragStart);
            }
    subscriptions.clear();
}

void OptionsPanel::ShowOptions(const OptionDataList& optionsData, bool sequenceCompleteButton, engine::Component* sequence,
                               bool hidePanelOnShow, UIOptionType uIOptionType) {
    uis = sequence;
    engine::SceneObject* parent = optionsParent.get();
    // The sequence is already attached here, so an empty list or a missing parent still redirects
    // the completion click but leaves the old buttons in place.
    if (optionsData.empty() || !parent) return;

    if (engine::SceneObject* tick = tickObject.get())
        if (engine::Transform* tickParent = tick->transform().parent()) tickParent->sceneObject().setActive(sequenceCompleteButton);

    const std::vector<engine::Transform*> oldChildren = parent->transform().children();
    for (engine::Transform* child : oldChildren) world().destroy(&child->sceneObject());
    optionButtons.clear();

    // Both templates must be set, whichever type is asked for; if either is missing, no buttons
    // are built.
    if (normalOptionPrefab && textOptionPrefab) {
        ForgetSubscriptions(optionsData);
        const engine::Template& tmpl = uIOptionType == UIOptionType::Text ? *textOptionPrefab : *normalOptionPrefab;
        engine::Ref<OptionsPanel> self(this);
        for (size_t i = 0; i < optionsData.size(); ++i) {
            const OptionDataPtr& record = optionsData[i];
            if (!record) continue;
            engine::SceneObject* created = world().instantiate(tmpl, &parent->transform());
            if (!created) {
                engine::log::error("Couldn't instantiate option!");
                continue;
            }
            SetUiLocalScale(*created, record->optionIconScale);
            Subscription s{record.get(), 0, 0};
            s.press = record->OptionPressEvent.addListener([self](OptionButton* pressed, int32_t, bool, bool) {
                if (OptionsPanel* panel = self.get()) panel->DeselectAllBut(pressed);
            });
            s.dragStart = record->OptionDragStartEvent.addListener([self](OptionButton* dragged, OptionDragHandler*) {
                if (OptionsPanel* panel = self.get()) panel->DeselectAllBut(dragged);
            });
            subscriptions.push_back(s);
            OptionButton* button = created->getComponent<OptionButton>();
            // The index is the position in the full list, so skipped entries leave gaps: in {A,
            // null, B}, B gets index 2 although it is the second button created.
            if (!button || !button->InitOption(record, static_cast<int32_t>(i), sequence)) {
                engine::log::error("Couldn't instantiate option!");
                continue;
            }
            optionButtons.emplace_back(button);
        }
    }

    if (hidePanelOnShow)
        if (engine::ui::UiGraphic* background = optionsPanelImage.get()) background->setEnabled(true);
}

// `chosen` is skipped because it has already updated its own look before invoking the hook that
// leads here.
void OptionsPanel::DeselectAllBut(const OptionButton* chosen) {
    for (const engine::Ref<OptionButton>& ref : optionButtons)
        if (OptionButton* button = ref.get(); button && button != chosen) button->ShowButtonSelected(false);
}

void OptionsPanel::DisableAllOptions() {
    engine::SceneObject* parent = optionsParent.get();
    if (!parent) return;
    std::vector<engine::ui::UiButton*> buttons;
    // Searches the parent's subtree instead of optionButtons, so buttons whose InitOption failed
    // are disabled as well.
    parent->getComponentsInChildren(buttons, true);
    for (engine::ui::UiButton* button : buttons) button->setInteractable(false);
}

}  // namespace Mechanics
