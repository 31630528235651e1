/*
 * Turns an option record into a working button. InitOption shows the record's icon and text,
 * stores the record, index and sequence, and subscribes to the click. A press or drag start then
 * passes the MayAct gate, runs the record's world actions, updates the button's look and last
 * invokes the record's hook, so listeners see the finished state. Drag moves and drag ends only
 * check the record and the button before they invoke their hooks. Until InitOption has succeeded,
 * the press and drag handlers do nothing.
 */
#include "Mechanics/OptionButton.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "Mechanics/OptionDragHandler.h"

namespace Mechanics {

IOptionSequence* OptionButton::Sequence() const { return dynamic_cast<IOptionSequence*>(sequenceRef.get()); }

bool OptionButton::InitOption(OptionDataPtr data, int32_t index, engine::Component* sequence) {
    // Checked before the first write, so a refused call leaves the earlier record, sequence and
    // click listener untouched. The cast also turns away a null component.
    if (!data || !dynamic_cast<IOptionSequence*>(sequence)) return false;
    const bool hasIcon = !data->optionIcon.isNull();
    if (engine::ui::UiImage* image = optionImage.get(); image && hasIcon) image->texture = data->optionIcon;
    if (data->optionHasText) {
        if (engine::ui::UiText* text = optionText.get()) {
            text->setText(data->optionText);
            if (!hasIcon)
                if (engine::ui::UiImage* image = optionImage.get()) image->sceneObject().setActive(false);
        }
    }
    sequenceRef = sequence;
    optionIdx = index;
    // The move empties `data`, so code below must read the record through optionDataRef.
    optionDataRef = std::move(data);
    if (auto* handler = getComponent<OptionDragHandler>()) handler->SetCanOptionBeDragged(optionDataRef->canOptionBeDragged);

    // The click reaches OnPressOption once, however often the button is initialised.
    engine::ui::UiButton* found = getComponent<engine::ui::UiButton>();
    // A repeated call that finds the same button keeps its listener. For a different one, the old
    // listener is removed by its id first; zero stands for no subscription.
    if (found != button.get()) {
        if (engine::ui::UiButton* old = button.get(); old && clickSubscription) old->removeClickListener(clickSubscription);
        clickSubscription = 0;
        button = found;
        if (found) {
            engine::Ref<OptionButton> self(this);
            clickSubscription = found->addClickListener([self] {
                if (OptionButton* b = self.get()) b->OnPressOption();
            });
        }
    }
    initialized = true;
    return true;
}

bool OptionButton::IsInteractable() const {
    const engine::ui::UiButton* b = button.get();
    return b && b->interactable;
}

// The sequence is asked last, and only when the button's own tests pass. If its component is gone,
// Sequence() is null and the answer is false.
bool OptionButton::MayAct(bool permitted) const {
    if (!IsInteractable() || !permitted || !initialized) return false;
    IOptionSequence* sequence = Sequence();
    return sequence && sequence->CanChooseOption(optionIdx);
}

void OptionButton::RunOptionActions(const OptionData& data) {
    if (data.shouldOptionInstantiatePrefab && data.prefabToInstantiate) {
        engine::SceneObject* parent = data.instantiationParent.get();
        if (parent && data.clearParentBeforeParenting) {
            // Copied, because destroying a child may change the parent's own list during the loop.
            const std::vector<engine::Transform*> children = parent->transform().children();
            for (engine::Transform* child : children) world().destroy(&child->sceneObject());
        }
        // The parent moves before the object is created, and the object's position is local to it.
        // With parentLocation (2,0,0) and instantiationLocation (0,1,0), an unrotated, unscaled
        // parent puts the object at world (2,1,0).
        if (parent && data.setParentLocation) parent->transform().setPosition(data.parentLocation);
        if (engine::SceneObject* created =
                world().instantiate(*data.prefabToInstantiate, parent ? &parent->transform() : nullptr)) {
            engine::Transform& t = created->transform();
            t.setLocalPosition(data.instantiationLocation);
            t.setLocalEulerAngles(data.instantiationRotation);
            t.setLocalScale(data.instantiationScale);
        }
    }
    if (data.shouldOptionActivateObjects)
        for (const auto& o : data.objectsToActivate)
            if (engine::SceneObject* so = o.get()) so->setActive(true);
    // Runs after activation, so an object in both lists ends up inactive when both flags are set.
    if (data.shouldOptionDeactivateObjects)
        for (const auto& o : data.objectsToDeactivate)
            if (engine::SceneObject* so = o.get()) so->setActive(false);
}

void OptionButton::OnPressOption() {
    // Held for the call: a press hook may show the panel again, which lets go of the records.
    const OptionDataPtr data = optionDataRef;
    if (!data || !MayAct(data->canOptionBeClicked)) return;
    RunOptionActions(*data);
    // With hideOptionOnClick the button stops being interactable, which blocks later presses in
    // MayAct. Otherwise it stays pressable and is marked as selected if the record allows that.
    if (data->hideOptionOnClick)
        DisableOption(false);
    else
        ShowButtonSelected(true);
    // Invoked last: a listener may rebuild the panel and destroy this button, so no member is
    // touched afterwards.
    data->OptionPressEvent.invoke(this, optionIdx, data->isSuccessfulOption, data->callSequenceCompleteOnPress);
}

// Unlike a press, a drag start leaves the button interactable whatever hideOptionOnClick says.
// OnOptionDrag and OnOptionDragEnd test IsInteractable and would otherwise drop the rest of the
// drag.
void OptionButton::OnOptionDragStart(OptionDragHandler* odh) {
    const OptionDataPtr data = optionDataRef;
    if (!data || !MayAct(data->canOptionBeDragged)) return;
    RunOptionActions(*data);
    if (data->canOptionBecomeSelected) ShowButtonSelected(true);
    data->OptionDragStartEvent.invoke(this, odh);
}

void OptionButton::OnOptionDrag(OptionDragHandler* odh, bool isOverUI) {
    const OptionDataPtr data = optionDataRef;
    // The sequence is not asked again, so moves still reach the hook if it stops accepting this
    // option during the drag.
    if (data && IsInteractable() && data->canOptionBeDragged) data->OptionDragEvent.invoke(odh, isOverUI);
}

void OptionButton::OnOptionDragEnd(OptionDragHandler* odh) {
    const OptionDataPtr data = optionDataRef;
    if (data && IsInteractable() && data->canOptionBeDragged) data->OptionDragEndEvent.invoke(odh);
}

void OptionButton::DisableOption(bool showunaffordable) {
    // `button` is empty until InitOption has found one; the direct lookup lets an uninitialised
    // button be disabled too.
    if (engine::ui::UiButton* b = button.get() ? button.get() : getComponent<engine::ui::UiButton>()) b->setInteractable(false);
    if (!showunaffordable) return;
    if (engine::SceneObject* panel = currencyPanel.get())
        if (auto* image = panel->getComponentInChildren<engine::ui::UiImage>()) image->color = kUnaffordableCurrencyColour;
    if (engine::ui::UiText* cost = optionCostText.get()) cost->color = kUnaffordableCostColour;
}

void OptionButton::ShowButtonSelected(bool selected) {
    if (!optionDataRef || !optionDataRef->canOptionBecomeSelected) return;
    if (engine::ui::UiImage* border = selectionBorder.get()) border->color = selected ? kSelectedColour : kUnselectedColour;
    if (engine::SceneObject* tick = selectionTick.get()) tick->setActive(selected);
}

}  // namespace Mechanics
