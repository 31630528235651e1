/*
 * Maps keys to their script names and back through one table indexed by the enumerator's value, so
 * the table must keep the order of Key.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine::input {

namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Left", "Right", "Up", "Down", "Escape", "Space", "Return", "Backspace", "Tab",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// kKeyCount fixes the array's size, so a missing name would leave the last entry empty and fail
// here; two swapped names would still pass.
static_assert(kNames.back() == "F12", "key name table out of step with the Key enumeration");

}  // namespace

std::string_view keyName(Key key) {
    const auto k = static_cast<std::size_t>(key);
    return k < kNames.size() ? kNames[k] : std::string_view("?");
}

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t k = 0; k < kNames.size(); ++k)
        if (kNames[k] == name) return static_cast<Key>(k);
    return std::nullopt;
}

}  // namespace engine::input
