#pragma once
// Asks the player a dialog question through the level planner. Setup makes a fresh copy of
// `defaultUISequencePrefab` (a template whose root carries a UISequence and its own options
// panel) under this manager, named "DialogSequence <n>", turns it into the definition's
// question and adds it to the planner after the running entry; start asks the planner to run
// its next entry, which is that question. The chosen answer ends the mechanic with a
// DialogChoiceResult holding the answer's index.
//
// Mechanic name "DialogChoice"; definition DialogChoiceDefinition.

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "Mechanics/BaseMechanicManager.h"
#include "Mechanics/DialogChoiceRecords.h"

namespace Mechanics {

class LevelPlanningManager;
class OptionButton;
class UISequence;

class DialogChoiceManager : public BaseMechanicManager {
public:
    DialogChoiceManager() { InitDefaultDefinitions(); }

    std::shared_ptr<const engine::Template> defaultUISequencePrefab;
    /// The level's planner, found on creation.
    engine::Ref<LevelPlanningManager> levelPlanner;

    /// The question made by the last setup.
    UISequence* CurrentDialogSequence() const;
    int32_t DialogSequenceCounter() const { return dialogSequenceCounter; }

    void OnSelectDialogOption(OptionButton* ob, int32_t dialogIdx);

protected:
    MechanicDefinitionPtr GetDefaultDefinitionObject() override { return std::make_shared<DialogChoiceDefinition>(); }
    std::string GetMechanicName() override { return "DialogChoice"; }
    void OnAwake() override;
    bool OnSetup() override;
    void OnStart() override;

private:
    LevelPlanningManager* Planner();

    int32_t dialogSequenceCounter = 0;
    engine::Ref<UISequence> dialogSequence;
};

}  // namespace Mechanics
