#pragma once
// A cutscene clip that asks a question: when the clip starts playing it force-starts its UI
// sequence (outside the level queue).
// Data: { "type": "DialogChoiceClip", "start": 2, "duration": 0, "target": "/Story/Question" }

#include "engine/core/Ref.h"
#include "engine/timeline/TimelineClip.h"

namespace Mechanics {

class UISequence;

class DialogChoiceClip : public engine::TimelineClip {
public:
    engine::Ref<UISequence> target;

    void OnBehaviourPlay(engine::PlayableDirector& director) override;
};

}  // namespace Mechanics
