/*
 * Encodes MS-NRBF records as bytes appended to the caller's vector. Each record method writes a
 * record-type byte and then its fields through u8, i32 and string; nothing written is revisited,
 * so call order is stream order. The class records share classInfo, memberTypes and additionalInfo
 * for their common parts. Class and array records hold the description alone, and the caller
 * writes the member or element values right after.
 */
#include "engine/serialization/NrbfWriter.h"

#include <cassert>

namespace engine::nrbf {

// Shifting an unsigned copy gives little-endian output on any host: 300 becomes 2C 01 00 00 and -1
// becomes FF FF FF FF.
void Writer::i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void Writer::string(std::string_view s) {
    assert(s.size() <= 0x7FFFFFFFu && "a length-prefixed string holds at most 2^31-1 bytes");
    uint32_t n = static_cast<uint32_t>(s.size());
    // Low seven bits go first, and the high bit says another length byte follows: 300 gives AC 02.
    // The test sits at the end so that an empty string still writes its single 0 byte.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        out_.push_back(n ? static_cast<uint8_t>(b | 0x80) : b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
}

void Writer::header(int32_t rootId) {
    u8(0);
    i32(rootId);
    i32(-1);
    i32(1);
    i32(0);
}

void Writer::library(int32_t libraryId, std::string_view name) {
    u8(12);
    i32(libraryId);
    string(name);
}

void Writer::classInfo(int32_t id, std::string_view name, size_t count) {
    i32(id);
    string(name);
    i32(static_cast<int32_t>(count));
}

// Writes what the type byte leaves open. Kinds that fall to the default, such as Object, need
// nothing more and add no bytes.
void Writer::additionalInfo(const MemberSpec& m) {
    switch (m.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: u8(static_cast<uint8_t>(m.primitive)); break;
        case BinaryType::SystemClass: string(m.className); break;
        case BinaryType::Class:
            string(m.className);
            i32(m.libraryId);
            break;
        default: break;
    }
}

// Two passes, because the format wants every type byte before the first additional info.
// Primitive, Object, Class gives three type bytes, then the primitive's byte, then the class name
// and library id.
void Writer::memberTypes(std::initializer_list<MemberSpec> members) {
    for (const MemberSpec& m : members) u8(static_cast<uint8_t>(m.type));
    for (const MemberSpec& m : members) additionalInfo(m);
}

void Writer::classWithMembersAndTypes(int32_t id, std::string_view name, std::initializer_list<MemberSpec> members, int32_t libraryId) {
    u8(5);
    classInfo(id, name, members.size());
    for (const MemberSpec& m : members) string(m.name);
    memberTypes(members);
    i32(libraryId);
}

void Writer::systemClassWithMembersAndTypes(int32_t id, std::string_view name, std::initializer_list<MemberSpec> members) {
    u8(4);
    classInfo(id, name, members.size());
    for (const MemberSpec& m : members) string(m.name);
    memberTypes(members);
}

// Leaves out the type section, so a reader must already know the member types.
void Writer::classWithMembers(int32_t id, std::string_view name, std::initializer_list<std::string_view> members, int32_t libraryId) {
    u8(3);
    classInfo(id, name, members.size());
    for (std::string_view m : members) string(m);
    i32(libraryId);
}

void Writer::systemClassWithMembers(int32_t id, std::string_view name, std::initializer_list<std::string_view> members) {
    u8(2);
    classInfo(id, name, members.size());
    for (std::string_view m : members) string(m);
}

void Writer::classWithId(int32_t id, int32_t metadataId) {
    u8(1);
    i32(id);
    i32(metadataId);
}

void Writer::objectString(int32_t id, std::string_view text) {
    u8(6);
    i32(id);
    string(text);
}

void Writer::primitiveTyped(const Primitive& p) {
    u8(8);
    u8(static_cast<uint8_t>(p.type));
    primitiveRaw(p);
}

// Decimal travels as length-prefixed text and Char as bare UTF-8 bytes without a length. Other
// types send the low bytes of `bits`, lowest first, so a two-byte 300 is 2C 01.
void Writer::primitiveRaw(const Primitive& p) {
    if (p.type == PrimitiveType::Decimal) {
        string(p.text);
        return;
    }
    if (p.type == PrimitiveType::Char) {
        assert(!p.text.empty() && "a Char primitive holds one UTF-8 character");
        out_.insert(out_.end(), p.text.begin(), p.text.end());
        return;
    }
    int size = primitiveSize(p.type);
    assert(size > 0 && "Null and String are not value primitives");
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<uint8_t>(p.bits >> (8 * i)));
}

void Writer::reference(int32_t id) {
    u8(9);
    i32(id);
}

// Picks the shortest record for the run: 1 gives 0A, 255 gives 0D FF, and 256 no longer fits a
// byte and gives 0E 00 01 00 00.
void Writer::nulls(int32_t count) {
    assert(count > 0);
    if (count == 1) {
        u8(10);
    } else if (count < 256) {
        u8(13);
        u8(static_cast<uint8_t>(count));
    } else {
        u8(14);
        i32(count);
    }
}

// The rank is taken from the number of lengths. Pass lower bounds just for the offset shapes, one
// per dimension, since a reader decides from the shape byte whether to expect them.
void Writer::binaryArray(int32_t id, ArrayShape shape, std::initializer_list<int32_t> lengths,
                         std::initializer_list<int32_t> lowerBounds, const MemberSpec& element) {
    u8(7);
    i32(id);
    u8(static_cast<uint8_t>(shape));
    i32(static_cast<int32_t>(lengths.size()));
    for (int32_t l : lengths) i32(l);
    for (int32_t b : lowerBounds) i32(b);
    u8(static_cast<uint8_t>(element.type));
    additionalInfo(element);
}

void Writer::arraySinglePrimitive(int32_t id, int32_t length, PrimitiveType type) {
    u8(15);
    i32(id);
    i32(length);
    u8(static_cast<uint8_t>(type));
}

void Writer::arraySingleObject(int32_t id, int32_t length) {
    u8(16);
    i32(id);
    i32(length);
}

void Writer::arraySingleString(int32_t id, int32_t length) {
    u8(17);
    i32(id);
    i32(length);
}

void Writer::messageEnd() { u8(11); }

}  // namespace engine::nrbf
