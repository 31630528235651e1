/*
 * Builds queue entries around a sequence; without a wait time the pause stays at 1 second.
 */
#include "Mechanics/SequenceData.h"

#include "Mechanics/BaseSequence.h"

namespace Mechanics {

SequenceData::SequenceData(BaseSequence* s) : sequence(s) {}
SequenceData::SequenceData(BaseSequence* s, float waitTime) : sequence(s), postResolutionWaitTime(waitTime) {}

}  // namespace Mechanics
