#pragma once
// Plays a timeline by time: a list of clips (see TimelineClip.h), each live during its own span
// of the director's time. Play starts at time 0; every frame the time grows by the frame time
// (scaled, or real with `unscaledTime`) and the clips are entered, processed and left in list
// order; when the time passes `Duration()` every live clip is left and `stopped` fires. Stop
// does the same at once; Pause and Resume hold and release the clock.
//
// Data: { "type": "PlayableDirector", "playOnAwake": false, "duration": -1,
//         "clips": [ { "type": "ActivationClip", "start": 0, "duration": 2, "target": "/Door" },
//                    { "type": "CameraClip", "start": 0.5, "duration": 1.5, "target": "/Cams/Close" } ] }

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/timeline/TimelineClip.h"

namespace engine {

class PlayableDirector : public Component {
public:
    enum class PlayState { Stopped, Playing, Paused };

    // ---- Designer data ---------------------------------------------------------------------
    std::vector<std::unique_ptr<TimelineClip>> clips;
    bool playOnAwake = false;
    /// Seconds; negative: the end of the last clip.
    float duration = -1.0f;
    bool unscaledTime = false;

    /// Fired once per playback that ends (by reaching the end or by Stop), after every clip
    /// has been left. Safe to Play again from inside.
    Delegate<PlayableDirector&> stopped;

    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    /// From time 0 (a playback under way is stopped first, without notification).
    void Play();
    /// Ends the playback: live clips are left, then `stopped` fires. Nothing when stopped.
    void Stop();
    void Pause();
    void Resume();

    PlayState State() const { return state_; }
    bool IsPlaying() const { return state_ == PlayState::Playing; }
    /// Seconds since Play, held while paused.
    float Time() const { return time_; }
    float Duration() const;
    /// How many times this director has started playing.
    int PlayCount() const { return playCount_; }

private:
    /// Enters, processes and leaves clips for the current time.
    void Evaluate();
    void LeaveLiveClips();

    PlayState state_ = PlayState::Stopped;
    float time_ = 0.0f;
    int playCount_ = 0;
    enum : uint8_t { kWaiting = 0, kLive = 1, kDone = 2 };
    std::vector<uint8_t> live_;  ///< per clip, for this playback
};

}  // namespace engine
