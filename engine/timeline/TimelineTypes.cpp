/*
 * Binds the director and clip classes to the type, field and method names used in data, through
 * chained calls on the type registry. The base clip is registered first, and each concrete clip
 * names it as its parent, so `start` and `duration` are listed once.
 */
#include "engine/timeline/TimelineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"
#include "engine/timeline/ActivationClip.h"
#include "engine/timeline/AnimatorClip.h"
#include "engine/timeline/AudioSourceClip.h"
#include "engine/timeline/CameraClip.h"
#include "engine/timeline/MoveClip.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {

void registerTimelineTypes(TypeRegistry& registry) {
    registry.dataObject<TimelineClip>("TimelineClip")
        .field("start", &TimelineClip::start)
        .field("duration", &TimelineClip::duration);
    // The strings are the names data files use: changing one breaks existing data, while a C++
    // member can be renamed freely if its string stays.
    registry.dataObject<ActivationClip>("ActivationClip", "TimelineClip").field("target", &ActivationClip::target);
    // The saved priority is playback state, set on entry, and so has no field here; the same goes
    // for MoveClip's start pose.
    registry.dataObject<CameraClip>("CameraClip", "TimelineClip")
        .field("target", &CameraClip::target)
        .field("priority", &CameraClip::priority);
    registry.dataObject<AnimatorClip>("AnimatorClip", "TimelineClip")
        .field("target", &AnimatorClip::target)
        .field("trigger", &AnimatorClip::trigger)
        .field("state", &AnimatorClip::state);
    registry.dataObject<AudioSourceClip>("AudioSourceClip", "TimelineClip")
        .field("target", &AudioSourceClip::target)
        .field("stopOnExit", &AudioSourceClip::stopOnExit);
    registry.dataObject<MoveClip>("MoveClip", "TimelineClip")
        .field("target", &MoveClip::target)
        .field("from", &MoveClip::from)
        .field("to", &MoveClip::to)
        .field("ease", &MoveClip::ease);
    // Designer settings and the four playback controls are bound; the clock, state and play count
    // stay out of data.
    registry.component<PlayableDirector>("PlayableDirector")
        .field("clips", &PlayableDirector::clips)
        .field("playOnAwake", &PlayableDirector::playOnAwake)
        .field("duration", &PlayableDirector::duration)
        .field("unscaledTime", &PlayableDirector::unscaledTime)
        .method("Play", &PlayableDirector::Play)
        .method("Stop", &PlayableDirector::Stop)
        .method("Pause", &PlayableDirector::Pause)
        .method("Resume", &PlayableDirector::Resume);
}

}  // namespace engine
