#pragma once
// Plays an InputRecording back frame by frame: InputSystem restores each frame into its
// InputState in advance(), in place of its sources. The frame time of the next frame is known
// before it is played, so that the run's owner ticks the world exactly as the recording did.
//
// Frames are decoded one at a time from the recording's bytes (no allocation while playing).
// A recording from a file has been checked whole when it was loaded (InputRecordingFile); a
// frame that does not decode anyway ends the playback there with one error line.

#include "engine/input/InputFrameCodec.h"
#include "engine/input/InputRecording.h"

namespace engine::input {

class InputPlayer {
public:
    explicit InputPlayer(InputRecording recording);
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    /// True once every frame has been played (or playback stopped at a frame that did not decode).
    bool finished() const { return !hasNext_; }
    /// The frame time of the frame next() gives next, seconds; 0 when finished.
    float nextFrameSeconds() const { return hasNext_ ? next_.seconds : 0.0f; }
    /// The next frame into `frame`; false when finished.
    bool next(InputFrame& frame);

    std::uint32_t framesPlayed() const { return played_; }
    const InputRecording& recording() const { return recording_; }

private:
    void decodeAhead();

    InputRecording recording_;
    InputFrameDecoder decoder_;
    InputFrame next_;
    bool hasNext_ = false;
    std::uint32_t played_ = 0;
};

}  // namespace engine::input
