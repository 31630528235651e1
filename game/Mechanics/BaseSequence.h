#pragma once
// One step of a story level. A sequence is started (its start hook, then SequenceStarted) and
// resolves once (SequenceCompleted with its outcome, then its end hook); subclasses decide
// when.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"

namespace Mechanics {

class BaseSequence : public engine::Component {
public:
    engine::EventHook<> sequenceStartEvent;
    engine::EventHook<> sequenceEndEvent;

    /// The start hook, then SequenceStarted; a started sequence ignores it.
    void StartSequence();

    bool IsSequenceComplete() const { return isSequenceComplete; }
    bool OutcomeWasPositive() const { return outcomeWasPositive; }

    virtual void SequenceStarted() {}
    /// Resolves the sequence; only the first call acts.
    virtual void SequenceCompleted(bool wasSuccessful);

private:
    bool isSequenceStarted = false;
    bool isSequenceComplete = false;
    bool outcomeWasPositive = false;
};

}  // namespace Mechanics
