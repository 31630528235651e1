#include "Mechanics/BaseSequence.h"

namespace Mechanics {

void BaseSequence::StartSequence() {
    if (isSequenceStarted) return;
    isSequenceStarted = true;
    sequenceStartEvent.invoke();
    SequenceStarted();
}

void BaseSequence::SequenceCompleted(bool wasSuccessful) {
    if (isSequenceComplete) return;
    isSequenceComplete = true;
    outcomeWasPositive = wasSuccessful;
    sequenceEndEvent.invoke();
}

}  // namespace Mechanics
