#pragma once
// The data of a dialog choice: the answers a dialog offers (DialogOption), the dialog itself
// (DialogSequence), the definition a DialogChoiceManager runs, and its result, the index of the
// chosen answer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/render/RenderHandles.h"
#include "Mechanics/BaseMechanicDefinition.h"
#include "Mechanics/BaseMechanicResult.h"

namespace Mechanics {

class UISequence;

struct DialogOption {
    std::string optionText;
    bool optionHasIcon = false;
    engine::render::TextureHandle optionIcon;  ///< set in code (pictures are not designer data)
    bool hasEconomicDefinition = false;
};

struct DialogSequence {
    std::vector<DialogOption> dialogOptions;
    float postResolutionWaitTime = 0.0f;  ///< seconds the planner waits after the answer

    /// Turns `uis` into this dialog's question: one text option per answer (icon when it has
    /// one, completes the sequence, successful, priced when economic), no completion button,
    /// the text option type. Returns `uis`; none (and an error line) without a sequence.
    UISequence* ModifyUISequenceForDialogChoices(UISequence* uis) const;
};

class DialogChoiceDefinition : public BaseMechanicDefinition {
public:
    DialogSequence dialogSequence;
    std::optional<std::type_index> GetManagerType() const override;
};

class DialogChoiceResult : public BaseMechanicResult {
public:
    explicit DialogChoiceResult(int32_t idx) : dialogChoiceIdx(idx) {}
    int32_t dialogChoiceIdx = -1;
};

}  // namespace Mechanics
