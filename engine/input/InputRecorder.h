#pragma once
// Collects the frames of a run into an InputRecording, frame by frame (InputSystem calls
// record() at the start of every tick, once its sources have fed the frame).
//
// Allocation: the frame bytes grow as frames arrive; a recorder made with the run's expected
// frame count reserves for them up front (about 2 bytes a frame when little happens).
// A recording is bounded (kMaxRecordedFrames, kMaxRecordedFrameBytes): full() turns true while
// there is still room for the frame that might be the largest, so that the run's owner ends the
// run before a frame that could not be kept; a frame recorded anyway is dropped with a warning.

#include "engine/input/InputFrameCodec.h"
#include "engine/input/InputRecording.h"

namespace engine::input {

class InputRecorder {
public:
    explicit InputRecorder(RunStart start, std::size_t expectedFrames = 0);

    /// Appends one frame; false once the recording is full (the frame is dropped).
    bool record(const InputFrame& frame);
    /// True when another frame might not fit: the run should end before its next tick.
    bool full() const;
    std::uint32_t frameCount() const { return recording_.frameCount; }
    const RunStart& start() const { return recording_.start; }

    /// The recording so far; the recorder is empty afterwards.
    InputRecording take();

private:
    InputRecording recording_;
    InputFrameEncoder encoder_;
    bool warnedFull_ = false;
};

}  // namespace engine::input
