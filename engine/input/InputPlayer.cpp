#include "engine/input/InputPlayer.h"

#include "engine/core/Log.h"

namespace engine::input {

// The decoder views the recording's bytes: they live in recording_, which this player owns
// and never changes, so the view stays valid (the player is neither copied nor moved).
InputPlayer::InputPlayer(InputRecording recording)
    : recording_(std::move(recording)), decoder_(recording_.frames) {
    decodeAhead();
}

void InputPlayer::decodeAhead() {
    hasNext_ = false;
    if (played_ >= recording_.frameCount) return;
    if (decoder_.next(next_)) {
        hasNext_ = true;
        return;
    }
    log::error("InputPlayer: playback stops after " + std::to_string(played_) + " of " +
               std::to_string(recording_.frameCount) + " frames: " +
               (decoder_.error().empty() ? std::string("the frames end early") : decoder_.error()));
}

bool InputPlayer::next(InputFrame& frame) {
    if (!hasNext_) return false;
    frame = next_;
    ++played_;
    decodeAhead();
    return true;
}

}  // namespace engine::input
