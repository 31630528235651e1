/*
 * Copies typed text into a frame's fixed buffer and compares two frames by their meaningful parts.
 */
#include "engine/input/InputFrame.h"

#include <algorithm>
#include <cstring>

namespace engine::input {

void InputFrame::setTypedText(std::string_view text) {
    const std::size_t n = std::min(text.size(), kMaxTypedBytes);
    std::memcpy(typed.data(), text.data(), n);
    // The cast cannot lose anything, as n is at most 1024. Bytes of a longer earlier text stay
    // behind the new one, hidden by typedLength.
    typedLength = static_cast<std::uint16_t>(n);
}

bool InputFrame::operator==(const InputFrame& other) const {
    // Touch slots past touchCount and text past typedLength are leftovers, not part of the frame.
    if (touchCount != other.touchCount) return false;
    if (!std::equal(touches.begin(), touches.begin() + touchCount, other.touches.begin())) return false;
    // Floats compare by value here: 0.0 equals -0.0, and a NaN time makes a frame unequal even to
    // itself.
    return seconds == other.seconds && mousePosition == other.mousePosition && mouseDelta == other.mouseDelta &&
           mouseHeld == other.mouseHeld && mousePressed == other.mousePressed &&
           mouseReleased == other.mouseReleased && keysHeld == other.keysHeld && keysPressed == other.keysPressed &&
           keysReleased == other.keysReleased && screenSize == other.screenSize && focused == other.focused &&
           inBackground == other.inBackground &&
           typedText() == other.typedText();
}

}  // namespace engine::input
