#include "engine/timeline/PlayableDirector.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

float PlayableDirector::Duration() const {
    if (duration >= 0.0f) return duration;
    float last = 0.0f;
    for (const auto& clip : clips)
        if (clip) last = std::max(last, clip->end());
    return last;
}

void PlayableDirector::onStart() {
    if (playOnAwake && state_ == PlayState::Stopped) Play();
}

void PlayableDirector::onDisable() {
    // A director switched off mid-playback ends it, as its clips can no longer be driven. A
    // world tearing down tells nobody: its listeners are going too.
    if (state_ == PlayState::Stopped) return;
    if (world().isShuttingDown()) {
        state_ = PlayState::Stopped;
        return;
    }
    Stop();
}

void PlayableDirector::Play() {
    if (state_ != PlayState::Stopped) {
        LeaveLiveClips();
        state_ = PlayState::Stopped;
    }
    live_.assign(clips.size(), kWaiting);
    time_ = 0.0f;
    state_ = PlayState::Playing;
    ++playCount_;
    Evaluate();
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    LeaveLiveClips();
    state_ = PlayState::Stopped;
    stopped.invoke(*this);
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::onFrame() {
    if (state_ != PlayState::Playing) return;
    const engine::Time& t = world().time();
    time_ += unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    Evaluate();
    if (state_ == PlayState::Playing && time_ >= Duration()) Stop();
}

void PlayableDirector::Evaluate() {
    // Index loop and a size check: a clip's behaviour may Stop or Play this director again.
    const int playback = playCount_;
    for (size_t i = 0; i < clips.size() && i < live_.size(); ++i) {
        TimelineClip* clip = clips[i].get();
        if (!clip) continue;
        // A clip the clock jumped over in one long frame is still entered and left once.
        if (live_[i] == kWaiting && time_ >= clip->start) {
            live_[i] = kLive;
            clip->OnBehaviourPlay(*this);
        }
        if (state_ != PlayState::Playing || playback != playCount_) return;
        if (live_[i] != kLive) continue;
        clip->ProcessFrame(*this, std::min(time_ - clip->start, clip->duration));
        if (state_ != PlayState::Playing || playback != playCount_) return;
        if (time_ >= clip->end()) {
            live_[i] = kDone;
            clip->OnBehaviourPause(*this);
            if (state_ != PlayState::Playing || playback != playCount_) return;
        }
    }
}

void PlayableDirector::LeaveLiveClips() {
    for (size_t i = 0; i < clips.size() && i < live_.size(); ++i) {
        if (live_[i] != kLive) continue;
        live_[i] = kDone;
        if (clips[i]) clips[i]->OnBehaviourPause(*this);
    }
}

}  // namespace engine
