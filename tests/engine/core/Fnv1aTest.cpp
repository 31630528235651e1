/*
 * Pins down the exact bytes behind 64-bit FNV-1a hashes and the little-endian reader and writer.
 * Hashes are compared with known values and with hashes of spelled-out bytes, and the writer's
 * output goes straight into the reader, so the two must agree on width and order.
 */
#include <gtest/gtest.h>

#include "engine/core/Fnv1a.h"
#include "engine/core/LittleEndianBytes.h"

#include <cstdint>
#include <string_view>
#include <vector>

using engine::ByteReader;
using engine::ByteWriter;
using engine::Fnv1a64;

namespace {
std::uint64_t hashOf(std::string_view text) {
    return Fnv1a64::of({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
}  // namespace

TEST(Fnv1a64, GivesThePublishedValues) {
    struct Case {
        std::string_view text;
        std::uint64_t hash;
    };
    for (const Case& c : {Case{"", 0xcbf29ce484222325ull}, Case{"a", 0xaf63dc4c8601ec8cull},
                          Case{"foobar", 0x85944171f73967e8ull}})
        EXPECT_EQ(hashOf(c.text), c.hash) << c.text;
    EXPECT_EQ(engine::hashText(0xaf63dc4c8601ec8cull), "af63dc4c8601ec8c");
    EXPECT_EQ(engine::hashText(1), "0000000000000001");
}

TEST(Fnv1a64, TypedFieldsAreCanonical) {
    Fnv1a64 little;
    little.addU32(0x04030201u);
    EXPECT_EQ(little.value(), Fnv1a64::of(std::vector<std::uint8_t>{1, 2, 3, 4})) << "little-endian bytes";

    Fnv1a64 zero, negativeZero;
    // 0.0f and -0.0f compare equal but differ in the sign bit, so hashing the bits tells them
    // apart.
    zero.addFloat(0.0f);
    negativeZero.addFloat(-0.0f);
    EXPECT_NE(zero.value(), negativeZero.value()) << "floats by bit pattern";

    // Without a length in the hash, both sequences would feed the same bytes, "abc".
    Fnv1a64 ab_c, a_bc;
    ab_c.addText("ab");
    ab_c.addText("c");
    a_bc.addText("a");
    a_bc.addText("bc");
    EXPECT_NE(ab_c.value(), a_bc.value()) << "texts carry their length";
}

TEST(ByteReader, ReadsWhatTheWriterWroteAndNeverPastTheEnd) {
    std::vector<std::uint8_t> bytes;
    ByteWriter w(bytes);
    w.u8(7);
    w.u16(0xBEEF);
    w.i32(-2);
    w.u64(0x0102030405060708ull);
    w.f32(1.5f);
    w.u32(0);
    // Overwrites the last four bytes, the zero just written, so the final u32 reads back as 99.
    w.patchU32(bytes.size() - 4, 99);

    ByteReader r(bytes);
    std::uint8_t a = 0;
    std::uint16_t b = 0;
    std::int32_t c = 0;
    std::uint64_t d = 0;
    float e = 0;
    std::uint32_t f = 0;
    EXPECT_TRUE(r.u8(a) && r.u16(b) && r.i32(c) && r.u64(d) && r.f32(e) && r.u32(f));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0xBEEF);
    EXPECT_EQ(c, -2);
    EXPECT_EQ(d, 0x0102030405060708ull);
    EXPECT_EQ(e, 1.5f);
    EXPECT_EQ(f, 99u);
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.wentShort());

    // Of three bytes, u8 takes one and leaves two. The failed u32 and the failed bytes(3) must
    // consume nothing, or the closing bytes(2) would not fit.
    ByteReader cut(std::span<const std::uint8_t>(bytes).first(3));
    std::uint32_t value = 12345;
    EXPECT_TRUE(cut.u8(a));
    EXPECT_FALSE(cut.u32(value));
    EXPECT_EQ(value, 12345u) << "a read that does not fit leaves the value alone";
    EXPECT_TRUE(cut.wentShort());
    std::span<const std::uint8_t> rest;
    EXPECT_FALSE(cut.bytes(3, rest));
    EXPECT_TRUE(cut.bytes(2, rest));
    EXPECT_TRUE(cut.atEnd());
}
