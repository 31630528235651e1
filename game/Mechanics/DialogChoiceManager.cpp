/*
 * Puts a dialog question into the level planner and ends the mechanic with the answer. Setup
 * copies the template, fills it from the definition, listens for the choice and queues it; the
 * start then has the planner run its next entry. The choice comes back through the listener to
 * OnSelectDialogOption.
 */
#include "Mechanics/DialogChoiceManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "Mechanics/LevelPlanningManager.h"
#include "Mechanics/UISequence.h"

namespace Mechanics {

UISequence* DialogChoiceManager::CurrentDialogSequence() const { return dialogSequence.get(); }

void DialogChoiceManager::OnAwake() { levelPlanner = LevelPlanningManager::OfLevel(); }

LevelPlanningManager* DialogChoiceManager::Planner() {
    // Looks again when the reference is empty, so a planner not found in OnAwake can still be
    // picked up later.
    if (!levelPlanner) levelPlanner = LevelPlanningManager::OfLevel();
    return levelPlanner.get();
}

bool DialogChoiceManager::OnSetup() {
    const auto* definition = dynamic_cast<const DialogChoiceDefinition*>(mechanicDefinition.get());
    if (!definition) {
        engine::log::error("DialogChoice received a definition that is no DialogChoiceDefinition" + ObjectSuffix());
        return false;
    }
    LevelPlanningManager* planner = Planner();
    // Checked before the copy is made, so this failure leaves nothing to remove.
    if (!defaultUISequencePrefab || !planner) {
        engine::log::error(std::string("DialogChoice cannot ask without ") +
                           (planner ? "a defaultUISequencePrefab" : "a level planner (tag \"LevelPlanner\")") + ObjectSuffix());
        return false;
    }
    engine::SceneObject* copy = world().instantiate(*defaultUISequencePrefab, &transform());
    UISequence* uis = copy ? copy->getComponent<UISequence>() : nullptr;
    if (!uis) {
        engine::log::error("The defaultUISequencePrefab of DialogChoice has no UISequence" + ObjectSuffix());
        // Otherwise each failed setup would leave a stray copy under this manager.
        if (copy) world().destroy(copy);
        return false;
    }
    // Only usable copies count: the first is "DialogSequence 0", the next "DialogSequence 1".
    copy->setName("DialogSequence " + std::to_string(dialogSequenceCounter++));
    definition->dialogSequence.ModifyUISequenceForDialogChoices(uis);
    // The listener holds a Ref, so an answer given after this manager is gone does nothing.
    engine::Ref<DialogChoiceManager> self(this);
    uis->onOptionChosen.addListener([self](OptionButton* ob, int32_t idx) {
        if (DialogChoiceManager* manager = self.get()) manager->OnSelectDialogOption(ob, idx);
    });
    dialogSequence = uis;
    // Queued last, once the options and the listener are in place.
    planner->AddSequence(uis, definition->dialogSequence.postResolutionWaitTime);
    return true;
}

void DialogChoiceManager::OnStart() {
    if (LevelPlanningManager* planner = Planner()) planner->InitiateNextSequence();
}

void DialogChoiceManager::OnSelectDialogOption(OptionButton* /*ob*/, int32_t dialogIdx) {
    EndMechanic(std::make_shared<DialogChoiceResult>(dialogIdx));
}

}  // namespace Mechanics
