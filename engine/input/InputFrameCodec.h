#pragma once
// The byte form of a sequence of InputFrames: each frame is written as its change from the
// frame before it (the first from a default InputFrame), so a frame without input costs one
// byte and a frame at a new frame time five.
//
// A frame is a flag byte, then the fields its flags name, in flag order:
//   0x01 seconds      f32                       otherwise the previous frame's
//   0x02 touches      u8 count (1..kMaxTouches), then per touch u8 finger id, u8 phase,
//                     f32 x, y, f32 dx, dy      otherwise none
//   0x04 mouse at     f32 x, y                  otherwise the previous frame's
//   0x08 mouse delta  f32 x, y                  otherwise zero
//   0x10 button 0 and attention   u8: held 1, pressed 2, released 4, not focused 8,
//                     in the background 16; otherwise held and attention as before, no edge
//   0x20 keys         u64 held, pressed, released (bit = Key)  otherwise held as before, no edge
//   0x40 screen       i32 width, height         otherwise the previous frame's
//   0x80 typed text   u16 length (1..kMaxTypedBytes), bytes    otherwise none
// Integers little-endian, floats by bit pattern. The decoder refuses what the encoder never
// writes: unknown phases, repeated finger ids, keys past Key::Count, non-finite numbers, frame
// times outside 0..kMaxFrameSeconds, screen sides outside 0..kMaxScreenSide, a cut frame.

#include "engine/input/InputFrame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::input {

/// Longest frame time a recording may hold, seconds (the window clamps its frames to 0.1 s).
inline constexpr float kMaxFrameSeconds = 10.0f;
/// Largest screen side a recording may hold, pixels.
inline constexpr int kMaxScreenSide = 65536;

class InputFrameEncoder {
public:
    /// Appends `frame` to `out` as its change from the frame appended before. Finger ids above
    /// 255 cannot be written (no input source makes them; an assert guards it, and such a touch
    /// is left out of the frame).
    void append(const InputFrame& frame, std::vector<std::uint8_t>& out);

private:
    InputFrame previous_;
};

class InputFrameDecoder {
public:
    explicit InputFrameDecoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    /// The next frame into `frame`. False when none is left or the bytes are not a frame; then
    /// error() says what is wrong (empty at the plain end) and `frame` is unspecified.
    bool next(InputFrame& frame);
    bool atEnd() const { return offset_ == bytes_.size(); }
    /// Frames decoded so far.
    std::size_t framesRead() const { return framesRead_; }
    const std::string& error() const { return error_; }

private:
    bool fail(std::string what);
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::size_t framesRead_ = 0;
    InputFrame previous_;
    std::string error_;
};

}  // namespace engine::input
