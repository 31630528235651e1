/*
 * Converts numbers to and from little-endian bytes by shifting, so the host's byte order plays no
 * part. Every read passes through take, which alone moves the offset and sets the short flag; the
 * typed reads store into the caller's variable only after it succeeds.
 */
#include "engine/core/LittleEndianBytes.h"

#include <bit>

namespace engine {

void ByteWriter::put(std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::u16(std::uint16_t value) { put(value, 2); }
void ByteWriter::u32(std::uint32_t value) { put(value, 4); }
void ByteWriter::u64(std::uint64_t value) { put(value, 8); }
void ByteWriter::f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }

void ByteWriter::bytes(std::span<const std::uint8_t> data) { out_.insert(out_.end(), data.begin(), data.end()); }

void ByteWriter::patchU32(std::size_t offset, std::uint32_t value) {
    // The bytes must already be in the buffer, so a placeholder is written first; at() throws past
    // the end instead of growing the vector.
    for (std::size_t i = 0; i < 4; ++i) out_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void ByteWriter::patchU64(std::size_t offset, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) out_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

bool ByteReader::take(std::size_t count, const std::uint8_t*& at) {
    // Comparing with what is left, not adding to the offset, means a huge count cannot overflow
    // the sum.
    if (count > remaining()) {
        // The flag stays set even if a smaller read succeeds later, so one look at wentShort()
        // after a run of reads is enough.
        short_ = true;
        return false;
    }
    at = data_.data() + offset_;
    offset_ += count;
    return true;
}

bool ByteReader::takeNumber(std::size_t bytes, std::uint64_t& value) {
    const std::uint8_t* at = nullptr;
    if (!take(bytes, at)) return false;
    value = 0;
    // The cast comes before the shift, since a byte promoted to int could not be shifted by 32 or
    // more. The bytes 34 12 give 0x1234.
    for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return true;
}

bool ByteReader::u8(std::uint8_t& value) {
    std::uint64_t v = 0;
    if (!takeNumber(1, v)) return false;
    value = static_cast<std::uint8_t>(v);
    return true;
}

bool ByteReader::u16(std::uint16_t& value) {
    std::uint64_t v = 0;
    if (!takeNumber(2, v)) return false;
    value = static_cast<std::uint16_t>(v);
    return true;
}

bool ByteReader::u32(std::uint32_t& value) {
    std::uint64_t v = 0;
    if (!takeNumber(4, v)) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool ByteReader::u64(std::uint64_t& value) { return takeNumber(8, value); }

bool ByteReader::i32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteReader::f32(float& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
}

bool ByteReader::bytes(std::size_t count, std::span<const std::uint8_t>& out) {
    const std::uint8_t* at = nullptr;
    if (!take(count, at)) return false;
    out = {at, count};
    return true;
}

}  // namespace engine
