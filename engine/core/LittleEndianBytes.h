#pragma once
// Fixed-width little-endian fields in a byte buffer, for the engine's own binary files. The
// writer appends to a vector it does not own; the reader walks a span and never reads past its
// end: a read that does not fit fails, leaves the value alone and marks the reader as short.
// Floats travel by bit pattern.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void u64(std::uint64_t value);
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value);
    void bytes(std::span<const std::uint8_t> data);
    /// Overwrites 4 bytes at `offset` (a size or checksum known only after what follows it).
    void patchU32(std::size_t offset, std::uint32_t value);
    void patchU64(std::size_t offset, std::uint64_t value);
    std::size_t size() const { return out_.size(); }

private:
    void put(std::uint64_t value, std::size_t bytes);
    std::vector<std::uint8_t>& out_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    bool u8(std::uint8_t& value);
    bool u16(std::uint16_t& value);
    bool u32(std::uint32_t& value);
    bool u64(std::uint64_t& value);
    bool i32(std::int32_t& value);
    bool f32(float& value);
    /// The next `count` bytes, without copying; false (and nothing consumed) when fewer are left.
    bool bytes(std::size_t count, std::span<const std::uint8_t>& out);

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return data_.size() - offset_; }
    bool atEnd() const { return offset_ == data_.size(); }
    /// True once a read did not fit.
    bool wentShort() const { return short_; }

private:
    bool take(std::size_t count, const std::uint8_t*& at);
    /// `bytes` (at most 8) little-endian bytes into `value`; false (value untouched) when short.
    bool takeNumber(std::size_t bytes, std::uint64_t& value);
    std::span<const std::uint8_t> data_;
    std::size_t offset_ = 0;
    bool short_ = false;
};

}  // namespace engine
