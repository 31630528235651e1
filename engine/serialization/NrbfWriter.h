#pragma once
// Record-level MS-NRBF writer: one call per record, in stream order. The caller owns the
// graph layout (object ids, which records stand inline and which at top level); see
// game/GameFramework/SaveFileFormat.cpp for the save graph.

#include "engine/serialization/NrbfGraph.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine::nrbf {

/// A member (or array element) type as a class record declares it.
struct MemberSpec {
    std::string_view name;  // unused for array elements
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
    std::string_view className;                      // SystemClass, Class
    int32_t libraryId = 0;                           // Class
};

class Writer {
public:
    /// Appends to `out`, which must outlive the writer.
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

    /// SerializedStreamHeader: root id, header id -1, format version 1.0.
    void header(int32_t rootId);
    void library(int32_t libraryId, std::string_view name);
    void classWithMembersAndTypes(int32_t id, std::string_view name, std::initializer_list<MemberSpec> members, int32_t libraryId);
    void systemClassWithMembersAndTypes(int32_t id, std::string_view name, std::initializer_list<MemberSpec> members);
    void classWithMembers(int32_t id, std::string_view name, std::initializer_list<std::string_view> members, int32_t libraryId);
    void systemClassWithMembers(int32_t id, std::string_view name, std::initializer_list<std::string_view> members);
    /// Another object of the class whose record had object id `metadataId`.
    void classWithId(int32_t id, int32_t metadataId);
    void objectString(int32_t id, std::string_view text);
    /// A boxed primitive in an Object-typed position.
    void primitiveTyped(const Primitive& p);
    /// A primitive in a Primitive-typed member or array: the value alone.
    void primitiveRaw(const Primitive& p);
    void reference(int32_t id);
    /// `count` nulls (> 0): ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple.
    void nulls(int32_t count = 1);
    /// BinaryArray header; then write product(lengths) elements.
    void binaryArray(int32_t id, ArrayShape shape, std::initializer_list<int32_t> lengths,
                     std::initializer_list<int32_t> lowerBounds, const MemberSpec& element);
    void arraySinglePrimitive(int32_t id, int32_t length, PrimitiveType type);
    void arraySingleObject(int32_t id, int32_t length);
    void arraySingleString(int32_t id, int32_t length);
    void messageEnd();

    // Wire primitives.
    void u8(uint8_t v) { out_.push_back(v); }
    void i32(int32_t v);
    /// LengthPrefixedString: 7-bit-group length, then the UTF-8 bytes.
    void string(std::string_view s);

private:
    void classInfo(int32_t id, std::string_view name, size_t count);
    void memberTypes(std::initializer_list<MemberSpec> members);
    void additionalInfo(const MemberSpec& m);

    std::vector<uint8_t>& out_;
};

}  // namespace engine::nrbf
