#pragma once
// One clip on a director's timeline: it is live from `start` for `duration` seconds of the
// director's time. The director calls OnBehaviourPlay when its time enters the clip,
// ProcessFrame on every frame while it is inside, and OnBehaviourPause when it leaves the clip
// or the director stops. Clips are archetype entries in the director's data
// ({"type": "CameraClip", "start": 1, "duration": 2, ...}); game code adds its own kinds.
//
// A clip's references point at scene objects by path, like any field of the director, so each
// director binds its clips to its own scene.

#include "engine/core/DataObject.h"

namespace engine {

class PlayableDirector;

class TimelineClip : public DataObject {
public:
    float start = 0.0f;     ///< seconds of director time, >= 0
    float duration = 1.0f;  ///< seconds, >= 0; a clip of 0 s plays and pauses in one frame

    float end() const { return start + duration; }

    virtual void OnBehaviourPlay(PlayableDirector& /*director*/) {}
    /// `localTime`: seconds since the clip's start, 0 .. duration.
    virtual void ProcessFrame(PlayableDirector& /*director*/, float /*localTime*/) {}
    virtual void OnBehaviourPause(PlayableDirector& /*director*/) {}
};

}  // namespace engine
