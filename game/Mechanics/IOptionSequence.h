#pragma once
// What option buttons and panels ask of the sequence that shows them (the UI sequence of a story
// level implements it on its component). Buttons hold the sequence as a checked component
// reference and reach this interface through it, so a destroyed sequence reads as missing.

#include <cstdint>

namespace Mechanics {

class IOptionSequence {
public:
    virtual ~IOptionSequence() = default;
    /// False once the choice limit is reached, or for a repeat of the previous choice when
    /// repeats are not allowed.
    virtual bool CanChooseOption(int32_t optionIdx) const = 0;
    /// The panel's completion button was pressed.
    virtual void OnPressSequenceComplete(bool wasSuccess, bool callSequenceCompleteOnPress) = 0;
};

}  // namespace Mechanics
