#pragma once
// Makes a virtual camera live while the clip is live: it gets `priority` (above the level's
// cameras) on entry and its own priority back when the clip is left.
// Data: { "type": "CameraClip", "start": 0, "duration": 3, "target": "/Cams/Intro", "priority": 1000000 }

#include "engine/core/Ref.h"
#include "engine/timeline/TimelineClip.h"

namespace engine::camera {
class VirtualCamera;
}

namespace engine {

class CameraClip : public TimelineClip {
public:
    Ref<camera::VirtualCamera> target;
    int priority = 1000000;

    void OnBehaviourPlay(PlayableDirector& director) override;
    void OnBehaviourPause(PlayableDirector& director) override;

private:
    int previousPriority_ = 0;
};

}  // namespace engine
