#pragma once
// What the drink-making steps share: a step reacts to the player only while it runs, from its
// start until it resolves. The objects of every step of a drink stand in the scene from the
// start, so a garnish that falls into the glass while the ice is still being put, or a pour
// finished before its turn, must not resolve a step the level has not reached: the level's
// queue would move on out of order. Such an early call is one warning and no action; calls
// after the step resolved change nothing. A step that runs again (a queue naming it twice)
// starts its rules afresh.

#include <string_view>

#include "Mechanics/BaseSequence.h"

namespace Mechanics {

class DrinkStep : public BaseSequence {
public:
    enum class StepState { Waiting, Running, Resolved };

    StepState State() const { return state; }
    bool IsStepRunning() const { return state == StepState::Running; }
    /// True while the step runs; before its start logs that `call` was ignored.
    bool RunningFor(std::string_view call) const;

    void SequenceStarted() final;

protected:
    /// The step's own start, each run.
    virtual void OnStepStarted() {}
    /// Resolves the step when it runs.
    void CompleteStep(bool wasSuccessful, std::string_view call);

private:
    StepState state = StepState::Waiting;
};

}  // namespace Mechanics
