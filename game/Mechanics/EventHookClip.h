#pragma once
// A cutscene clip that fires a designer hook: when the clip starts playing it runs Execute() on
// its EventHookHolder.
// Data: { "type": "EventHookClip", "start": 3, "duration": 0, "exposedHolder": "/Story/OnDoorOpen" }

#include "engine/core/EventHookHolder.h"
#include "engine/core/Ref.h"
#include "engine/timeline/TimelineClip.h"

namespace Mechanics {

class EventHookClip : public engine::TimelineClip {
public:
    engine::Ref<engine::EventHookHolder> exposedHolder;

    void OnBehaviourPlay(engine::PlayableDirector& director) override;
};

}  // namespace Mechanics
