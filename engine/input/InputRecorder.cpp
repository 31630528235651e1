#include "engine/input/InputRecorder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine::input {

namespace {
// A frame that changes nothing but its time is 1 byte; touches and pointer motion add ~30.
constexpr std::size_t kReservedBytesPerFrame = 8;
// Touches, pointer, keys, screen and text all at once: the largest frame the codec writes.
constexpr std::size_t kLargestFrameBytes =
    1 + 4 + 1 + InputState::kMaxTouches * 18 + 8 + 8 + 1 + 24 + 8 + 2 + InputFrame::kMaxTypedBytes;
}  // namespace

InputRecorder::InputRecorder(RunStart start, std::size_t expectedFrames) {
    recording_.start = std::move(start);
    const std::size_t frames = std::min<std::size_t>(expectedFrames, kMaxRecordedFrames);
    recording_.frames.reserve(std::min<std::size_t>(frames * kReservedBytesPerFrame, kMaxRecordedFrameBytes));
}

bool InputRecorder::full() const {
    return recording_.frameCount == kMaxRecordedFrames ||
           recording_.frames.size() + kLargestFrameBytes > kMaxRecordedFrameBytes;
}

bool InputRecorder::record(const InputFrame& frame) {
    if (full()) {
        if (!warnedFull_)
            log::warning("InputRecorder: the recording is full after " + std::to_string(recording_.frameCount) +
                         " frames; later frames are not recorded");
        warnedFull_ = true;
        return false;
    }
    encoder_.append(frame, recording_.frames);
    ++recording_.frameCount;
    return true;
}

InputRecording InputRecorder::take() {
    InputRecording out = std::move(recording_);
    recording_ = InputRecording{};
    encoder_ = InputFrameEncoder{};
    warnedFull_ = false;
    return out;
}

}  // namespace engine::input
