#pragma once
// One entry of a level planner's queue: the sequence to run, whether (and which) object it
// carries over to the next entry with its offset, optional preconditions set by hand, and the
// pause after the sequence is resolved.

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "Mechanics/SequenceState.h"

namespace Mechanics {

class BaseSequence;

struct SequenceData {
    engine::Ref<BaseSequence> sequence;
    bool carryOverObjectToNext = false;
    engine::Ref<engine::SceneObject> objectToCarryOver;
    glm::vec3 objectOffsetUponCarry{0.0f};  ///< metres, world axes
    bool setPreconditionsManually = false;
    SequenceState sequencePreconditions;
    float postResolutionWaitTime = 1.0f;  ///< seconds, >= 0

    SequenceData() = default;
    explicit SequenceData(BaseSequence* s);
    SequenceData(BaseSequence* s, float waitTime);
};

}  // namespace Mechanics
