/*
 * Folds typed values into one running 64-bit hash, a byte at a time. The wider adders split their
 * value and end in addU8, so the result depends on the order of the calls as well as on the
 * values.
 */
#include "engine/core/Fnv1a.h"

#include <bit>

namespace engine {

std::uint64_t Fnv1a64::of(std::span<const std::uint8_t> bytes) {
    Fnv1a64 hash;
    hash.addBytes(bytes);
    return hash.value();
}

void Fnv1a64::addBytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) addU8(b);
}

void Fnv1a64::addU8(std::uint8_t value) {
    hash_ ^= value;
    hash_ *= kPrime;
}

void Fnv1a64::addU32(std::uint32_t value) {
    // Shifting takes the lowest byte first whatever the host's byte order: 0x01020304 goes in as
    // 04, 03, 02, 01.
    for (int shift = 0; shift < 32; shift += 8) addU8(static_cast<std::uint8_t>(value >> shift));
}

void Fnv1a64::addU64(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) addU8(static_cast<std::uint8_t>(value >> shift));
}

void Fnv1a64::addFloat(float value) { addU32(std::bit_cast<std::uint32_t>(value)); }

void Fnv1a64::addText(std::string_view text) {
    addU32(static_cast<std::uint32_t>(text.size()));
    for (const char c : text) addU8(static_cast<std::uint8_t>(c));
}

std::string hashText(std::uint64_t hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the last digit back, as the lowest four bits come off first.
    for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<std::size_t>(i)] = kDigits[hash & 0xF];
    return out;
}

}  // namespace engine
