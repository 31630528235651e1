/*
 * Translates a dialog's answers into the option records a UISequence displays, and names the
 * manager type that runs the definition.
 */
#include "Mechanics/DialogChoiceRecords.h"

#include "engine/core/Log.h"
#include "Mechanics/DialogChoiceManager.h"
#include "Mechanics/OptionData.h"
#include "Mechanics/UISequence.h"

namespace Mechanics {

// Defined here because typeid needs the complete manager class, whose header itself includes the
// records header.
std::optional<std::type_index> DialogChoiceDefinition::GetManagerType() const { return std::type_index(typeid(DialogChoiceManager)); }

UISequence* DialogSequence::ModifyUISequenceForDialogChoices(UISequence* uis) const {
    if (!uis) {
        engine::log::error("Received invalid UISequence while modifying it in ModifyUISequenceForDialogChoices!");
        return nullptr;
    }
    // Records keep the order of the answers, so option 2 stands for dialogOptions[2].
    OptionDataList options;
    options.reserve(dialogOptions.size());
    for (const DialogOption& option : dialogOptions) {
        auto record = std::make_shared<OptionData>();
        if (option.optionHasIcon) record->optionIcon = option.optionIcon;
        record->optionHasText = true;
        record->optionText = option.optionText;
        record->callSequenceCompleteOnPress = true;
        record->isSuccessfulOption = true;
        record->optionHasCost = option.hasEconomicDefinition;
        options.push_back(std::move(record));
    }
    // Replaces whatever options the sequence already had; with no answers the list ends up empty.
    uis->uiOptions = std::move(options);
    uis->sequenceCompleteButtonPresent = false;
    uis->uiOptionType = UIOptionType::Text;
    return uis;
}

}  // namespace Mechanics
