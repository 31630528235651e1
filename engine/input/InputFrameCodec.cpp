/*
 * Turns input frames into bytes and back, storing what changed since the previous frame. Encoder
 * and decoder each keep that frame in previous_, and the two copies must advance in step, so a
 * sequence has to be decoded from its first frame, in order. append() picks the flags first, then
 * writes the flagged fields; next() reads them in the same order, checks them and fills the rest
 * from previous_ or with "none". The decoder moves on only after a whole frame has passed, and its
 * first error ends decoding for good.
 */
#include "engine/input/InputFrameCodec.h"

#include "engine/core/LittleEndianBytes.h"

#include <cassert>
#include <cmath>

namespace engine::input {

namespace {

// The values are part of the byte form, and append() and next() handle the fields in ascending bit
// order. Renumbering or reordering would make existing bytes unreadable.
enum Flag : std::uint8_t {
    kSeconds = 0x01,
    kTouches = 0x02,
    kMouseAt = 0x04,
    kMouseDelta = 0x08,
    kButton = 0x10,
    kKeys = 0x20,
    kScreen = 0x40,
    kTyped = 0x80,
};

// The highest phase number next() accepts; a phase numbered above Canceled would be refused until
// this is raised.
constexpr std::uint8_t kLastPhase = static_cast<std::uint8_t>(TouchPhase::Canceled);

// Focus is stored inverted so that a default frame, focused with nothing held, gives 0. A press in
// a focused window gives 1 + 2 = 3.
std::uint8_t buttonByte(const InputFrame& f) {
    return static_cast<std::uint8_t>((f.mouseHeld ? 1 : 0) | (f.mousePressed ? 2 : 0) | (f.mouseReleased ? 4 : 0) |
                                     (f.focused ? 0 : 8) | (f.inBackground ? 16 : 0));
}

/// The button byte a frame carries when it does not write one: what lasts (held, focus), no edge.
std::uint8_t lastingButtonByte(const InputFrame& previous) {
    // After a press frame (3) this yields 1. A next frame that just keeps holding also has 1 and
    // writes no byte, while a release frame has 4 and is written.
    return static_cast<std::uint8_t>((previous.mouseHeld ? 1 : 0) | (previous.focused ? 0 : 8) |
                                     (previous.inBackground ? 16 : 0));
}

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Without asserts, ids outside a byte are simply not counted: ids 0, 300 and 2 give 2.
int writableTouchCount(const InputFrame& frame) {
    int n = 0;
    for (int i = 0; i < frame.touchCount; ++i) {
        assert(frame.touches[i].fingerId >= 0 && frame.touches[i].fingerId <= 255 && "finger ids fit a byte");
        if (frame.touches[i].fingerId >= 0 && frame.touches[i].fingerId <= 255) ++n;
    }
    return n;
}

}  // namespace

void InputFrameEncoder::append(const InputFrame& frame, std::vector<std::uint8_t>& out) {
    const InputFrame& prev = previous_;
    const int touchCount = writableTouchCount(frame);
    std::uint8_t flags = 0;
    // -0.0 == 0.0 is true, so the sign is compared as well; otherwise a change of sign alone would
    // be lost.
    if (frame.seconds != prev.seconds || std::signbit(frame.seconds) != std::signbit(prev.seconds)) flags |= kSeconds;
    // Tests the writable count, not frame.touchCount: if no touch can be written, the flag must
    // stay clear, because the decoder refuses a count of 0.
    if (touchCount > 0) flags |= kTouches;
    if (frame.mousePosition != prev.mousePosition) flags |= kMouseAt;
    // Compared with zero, not with prev, because motion does not carry over: the same delta in two
    // frames is written twice.
    if (frame.mouseDelta != glm::vec2(0.0f)) flags |= kMouseDelta;
    if (buttonByte(frame) != lastingButtonByte(prev)) flags |= kButton;
    if (frame.keysHeld != prev.keysHeld || frame.keysPressed.any() || frame.keysReleased.any()) flags |= kKeys;
    if (frame.screenSize != prev.screenSize) flags |= kScreen;
    if (frame.typedLength > 0) flags |= kTyped;

    ByteWriter w(out);
    w.u8(flags);
    if (flags & kSeconds) w.f32(frame.seconds);
    if (flags & kTouches) {
        w.u8(static_cast<std::uint8_t>(touchCount));
        for (int i = 0; i < frame.touchCount; ++i) {
            const Touch& t = frame.touches[i];
            // Must skip exactly the touches writableTouchCount() left out, or the count byte would
            // disagree with what follows and the decoder would misread the rest.
            if (t.fingerId < 0 || t.fingerId > 255) continue;
            w.u8(static_cast<std::uint8_t>(t.fingerId));
            w.u8(static_cast<std::uint8_t>(t.phase));
            w.f32(t.position.x);
            w.f32(t.position.y);
            w.f32(t.delta.x);
            w.f32(t.delta.y);
        }
    }
    if (flags & kMouseAt) {
        w.f32(frame.mousePosition.x);
        w.f32(frame.mousePosition.y);
    }
    if (flags & kMouseDelta) {
        w.f32(frame.mouseDelta.x);
        w.f32(frame.mouseDelta.y);
    }
    if (flags & kButton) w.u8(buttonByte(frame));
    if (flags & kKeys) {
        w.u64(frame.keysHeld.to_ullong());
        w.u64(frame.keysPressed.to_ullong());
        w.u64(frame.keysReleased.to_ullong());
    }
    if (flags & kScreen) {
        w.i32(frame.screenSize.x);
        w.i32(frame.screenSize.y);
    }
    if (flags & kTyped) {
        w.u16(frame.typedLength);
        w.bytes({reinterpret_cast<const std::uint8_t*>(frame.typed.data()), frame.typedLength});
    }
    previous_ = frame;
    previous_.touchCount = 0;  // the decoder's view: only what was written carries over
    for (int i = 0; i < frame.touchCount; ++i)
        if (frame.touches[i].fingerId >= 0 && frame.touches[i].fingerId <= 255)
            previous_.touches[previous_.touchCount++] = frame.touches[i];
}

// framesRead_ counts finished frames, so a failure after two good ones is reported as frame 3.
// Setting error_ also makes later next() calls return false at once.
bool InputFrameDecoder::fail(std::string what) {
    error_ = "frame " + std::to_string(framesRead_ + 1) + ": " + std::move(what);
    return false;
}

bool InputFrameDecoder::next(InputFrame& frame) {
    if (!error_.empty() || atEnd()) return false;
    // The reader starts at this frame, so its offset is relative and is added to offset_ at the
    // end.
    ByteReader r(bytes_.subspan(offset_));
    std::uint8_t flags = 0;
    r.u8(flags);

    frame.seconds = previous_.seconds;
    // The range is checked only if the read succeeded; a short read falls through to the
    // wentShort() test near the end. The other fields follow the same pattern.
    if ((flags & kSeconds) && r.f32(frame.seconds)) {
        if (!std::isfinite(frame.seconds) || frame.seconds < 0.0f || frame.seconds > kMaxFrameSeconds)
            return fail("frame time " + std::to_string(frame.seconds) + " s is outside 0 to " +
                        std::to_string(kMaxFrameSeconds) + " s");
    }

    frame.touchCount = 0;
    if (flags & kTouches) {
        std::uint8_t count = 0;
        if (r.u8(count) && (count == 0 || count > InputState::kMaxTouches))
            return fail(std::to_string(count) + " touches; a frame holds 1 to " +
                        std::to_string(InputState::kMaxTouches));
        for (int i = 0; i < count && !r.wentShort(); ++i) {
            std::uint8_t id = 0, phase = 0;
            Touch& t = frame.touches[i];
            r.u8(id);
            r.u8(phase);
            r.f32(t.position.x);
            r.f32(t.position.y);
            r.f32(t.delta.x);
            r.f32(t.delta.y);
            // Leaves before judging values that may not have been read in full.
            if (r.wentShort()) break;
            if (phase > kLastPhase) return fail("touch phase " + std::to_string(phase) + " is not a phase");
            if (!finite(t.position) || !finite(t.delta)) return fail("a touch position is not a finite number");
            // Compares with the touches already accepted; this touch's id is still in the local
            // variable, since t.fingerId may hold a leftover from the caller's frame.
            for (int j = 0; j < i; ++j)
                if (frame.touches[j].fingerId == id) return fail("finger " + std::to_string(id) + " is down twice");
            t.fingerId = id;
            t.phase = static_cast<TouchPhase>(phase);
            frame.touchCount = i + 1;
        }
    }

    frame.mousePosition = previous_.mousePosition;
    if ((flags & kMouseAt) && r.f32(frame.mousePosition.x) && r.f32(frame.mousePosition.y) &&
        !finite(frame.mousePosition))
        return fail("the pointer position is not a finite number");
    frame.mouseDelta = glm::vec2(0.0f);
    if ((flags & kMouseDelta) && r.f32(frame.mouseDelta.x) && r.f32(frame.mouseDelta.y) && !finite(frame.mouseDelta))
        return fail("the pointer motion is not a finite number");

    std::uint8_t button = lastingButtonByte(previous_);
    // 31 is 1 + 2 + 4 + 8 + 16, all the bits buttonByte() can set.
    if ((flags & kButton) && r.u8(button) && button > 31)
        return fail("button byte " + std::to_string(button) + " has bits that mean nothing");
    frame.mouseHeld = (button & 1) != 0;
    frame.mousePressed = (button & 2) != 0;
    frame.mouseReleased = (button & 4) != 0;
    frame.focused = (button & 8) == 0;
    frame.inBackground = (button & 16) != 0;

    frame.keysHeld = previous_.keysHeld;
    frame.keysPressed.reset();
    frame.keysReleased.reset();
    if (flags & kKeys) {
        std::uint64_t held = 0, pressed = 0, released = 0;
        if (r.u64(held) && r.u64(pressed) && r.u64(released)) {
            // A mask with one bit per key; three keys would give (1 << 3) - 1 = 7. The shift needs
            // kKeyCount below 64, and as a constant expression it fails to compile otherwise.
            constexpr std::uint64_t kKnown = (std::uint64_t{1} << kKeyCount) - 1;
            if (((held | pressed | released) & ~kKnown) != 0) return fail("a key past the known keys");
            frame.keysHeld = std::bitset<kKeyCount>(held);
            frame.keysPressed = std::bitset<kKeyCount>(pressed);
            frame.keysReleased = std::bitset<kKeyCount>(released);
        }
    }

    frame.screenSize = previous_.screenSize;
    if ((flags & kScreen) && r.i32(frame.screenSize.x) && r.i32(frame.screenSize.y)) {
        if (frame.screenSize.x < 0 || frame.screenSize.y < 0 || frame.screenSize.x > kMaxScreenSide ||
            frame.screenSize.y > kMaxScreenSide)
            return fail("screen size " + std::to_string(frame.screenSize.x) + " x " +
                        std::to_string(frame.screenSize.y) + " is outside 0 to " + std::to_string(kMaxScreenSide));
    }

    frame.typedLength = 0;
    if (flags & kTyped) {
        std::uint16_t length = 0;
        std::span<const std::uint8_t> text;
        if (r.u16(length) && (length == 0 || length > InputFrame::kMaxTypedBytes))
            return fail(std::to_string(length) + " bytes of typed text; a frame holds 1 to " +
                        std::to_string(InputFrame::kMaxTypedBytes));
        // The text is copied into the frame, so the frame does not depend on the input bytes
        // afterwards.
        if (r.bytes(length, text)) frame.setTypedText({reinterpret_cast<const char*>(text.data()), text.size()});
    }

    if (r.wentShort()) return fail("cut short");
    // Reached only by a complete, accepted frame. An idle frame advances the offset by 1, one with
    // just a new frame time by 1 + 4 = 5.
    offset_ += r.offset();
    ++framesRead_;
    previous_ = frame;
    return true;
}

}  // namespace engine::input
