#include "engine/core/LittleEndianBytes.h"

#include <bit>

namespace engine {

namespace {
template <typename T>
T readLittleEndian(const std::uint8_t* at) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(at[i]) << (8 * i));
    return value;
}
}  // namespace

void ByteWriter::u16(std::uint16_t value) {
    for (int shift = 0; shift < 16; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::u32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::u64(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }

void ByteWriter::bytes(std::span<const std::uint8_t> data) { out_.insert(out_.end(), data.begin(), data.end()); }

void ByteWriter::patchU32(std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) out_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void ByteWriter::patchU64(std::size_t offset, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) out_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

bool ByteReader::take(std::size_t count, const std::uint8_t*& at) {
    if (count > remaining()) {
        short_ = true;
        return false;
    }
    at = data_.data() + offset_;
    offset_ += count;
    return true;
}

bool ByteReader::u8(std::uint8_t& value) {
    const std::uint8_t* at = nullptr;
    if (!take(1, at)) return false;
    value = *at;
    return true;
}

bool ByteReader::u16(std::uint16_t& value) {
    const std::uint8_t* at = nullptr;
    if (!take(2, at)) return false;
    value = readLittleEndian<std::uint16_t>(at);
    return true;
}

bool ByteReader::u32(std::uint32_t& value) {
    const std::uint8_t* at = nullptr;
    if (!take(4, at)) return false;
    value = readLittleEndian<std::uint32_t>(at);
    return true;
}

bool ByteReader::u64(std::uint64_t& value) {
    const std::uint8_t* at = nullptr;
    if (!take(8, at)) return false;
    value = readLittleEndian<std::uint64_t>(at);
    return true;
}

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
