#pragma once
// The keyboard keys the game and its debug tools read. Only these are tracked; every other
// key is ignored by the input sources.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::input {

enum class Key : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// The key's name as scripts spell it: "Left", "Escape", "P", "0", "F1".
std::string_view keyName(Key key);
/// Inverse of keyName (exact, case-sensitive); nullopt for a name that is not a tracked key.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine::input
