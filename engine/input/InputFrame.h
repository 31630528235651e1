#pragma once
// One frame of input as the game reads it: everything InputState reports, the text typed in
// the frame, and the frame time the world ticked with. A recording is a sequence of these;
// restoring one into an InputState gives the components the very frame that was recorded, no
// matter which source (SDL, a script, the autopilot) first fed it.
//
// Fixed capacity (InputState::kMaxTouches touches, kMaxTypedBytes of text): copying, capturing
// and restoring never allocate.

#include "engine/input/InputState.h"
#include "engine/input/Key.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine::input {

struct InputFrame {
    /// Typed text of one frame beyond this is dropped by the input system; bytes.
    static constexpr std::size_t kMaxTypedBytes = 1024;

    float seconds = 0.0f;  ///< the unscaled frame time the world ticked with, >= 0

    std::array<Touch, InputState::kMaxTouches> touches{};
    int touchCount = 0;  ///< 0..kMaxTouches; touches[0..touchCount) in the order they went down

    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    bool mouseHeld = false;
    bool mousePressed = false;
    bool mouseReleased = false;

    std::bitset<kKeyCount> keysHeld;
    std::bitset<kKeyCount> keysPressed;
    std::bitset<kKeyCount> keysReleased;

    glm::ivec2 screenSize{0, 0};
    bool focused = true;        ///< InputState::focused
    bool inBackground = false;  ///< InputState::inBackground

    std::array<char, kMaxTypedBytes> typed{};
    std::uint16_t typedLength = 0;  ///< <= kMaxTypedBytes

    std::string_view typedText() const { return {typed.data(), typedLength}; }
    /// Keeps the first kMaxTypedBytes bytes of `text`.
    void setTypedText(std::string_view text);

    bool operator==(const InputFrame& other) const;
};

}  // namespace engine::input
