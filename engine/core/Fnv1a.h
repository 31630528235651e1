#pragma once
// FNV-1a, 64 bits: a stable hash over a canonical byte form, the same on every machine and in
// every build. It finds damage (a cut or a flipped bit) and divergence (two runs that should
// have ended alike); it is no defence against a file made to collide on purpose.
//
// The typed adders write fixed-width little-endian bytes, floats by their bit pattern (so -0
// and 0, or two NaNs, hash apart exactly as they differ), and texts with their length first,
// so that ("ab", "c") and ("a", "bc") never hash alike.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Fnv1a64 {
public:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    /// The hash of `bytes` alone.
    static std::uint64_t of(std::span<const std::uint8_t> bytes);

    void addBytes(std::span<const std::uint8_t> bytes);
    void addU8(std::uint8_t value);
    void addU32(std::uint32_t value);
    void addU64(std::uint64_t value);
    void addI32(std::int32_t value) { addU32(static_cast<std::uint32_t>(value)); }
    void addBool(bool value) { addU8(value ? 1 : 0); }
    void addFloat(float value);
    /// Length (32 bits) and then the bytes.
    void addText(std::string_view text);

    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = kOffsetBasis;
};

/// A 64-bit hash as 16 lower-case hex digits, as logs and tools print it.
std::string hashText(std::uint64_t hash);

}  // namespace engine
