#pragma once
// Drives an animator when the clip is entered: fires `trigger` and/or jumps to `state` (either
// may be empty). Leaving the clip changes nothing; the animator carries on by its controller.
// Data: { "type": "AnimatorClip", "start": 1, "duration": 1, "target": "/Hero", "trigger": "Wave" }

#include <string>

#include "engine/core/Ref.h"
#include "engine/timeline/TimelineClip.h"

namespace engine {

namespace anim {
class Animator;
}

class AnimatorClip : public TimelineClip {
public:
    Ref<anim::Animator> target;
    std::string trigger;
    std::string state;

    void OnBehaviourPlay(PlayableDirector& director) override;
};

}  // namespace engine
