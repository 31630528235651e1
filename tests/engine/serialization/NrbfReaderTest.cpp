/*
 * Writes NRBF streams with Writer, reads them back with readGraph and checks the resulting Graph.
 * Well-formed streams come from stream(), which frames a body with a header and a message end, and
 * read() bundles the outcome. The tests then walk from rootNode() through member() to node() or
 * string(), which follow object ids to the target. Damaged streams are built byte by byte or with
 * misused Writer calls, and must fail with a telling error and, when truncated, an empty graph.
 */
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace engine::nrbf;

namespace {

using Bytes = std::vector<uint8_t>;

// The body must define an object whose id equals root, 1 by default, or the read fails for want of
// a root object.
Bytes stream(const std::function<void(Writer&)>& body, int32_t root = 1) {
    Bytes out;
    Writer w(out);
    w.header(root);
    body(w);
    w.messageEnd();
    return out;
}

// Tests hold this in a local while they use Node pointers obtained from graph.
struct Read {
    bool ok;
    Graph graph;
    std::string error;
};

Read read(const Bytes& b) {
    Read r;
    r.ok = readGraph(b.data(), b.size(), r.graph, r.error);
    return r;
}

// Bits hold the value's raw pattern, zero-extended for narrow types: Int16 -300 is 0xFED4, not a
// sign-extended 64-bit number. Char and Decimal carry their value in text instead and leave bits
// at 0.
Primitive prim(PrimitiveType t, uint64_t bits, std::string text = {}) { return {t, bits, std::move(text)}; }

}  // namespace

TEST(NrbfReader, ReadsEveryPrimitiveTypeRawAndBoxed) {
    const std::vector<Primitive> values = {
        prim(PrimitiveType::Boolean, 1),          prim(PrimitiveType::Byte, 200),
        prim(PrimitiveType::Char, 0, "\xC3\xA9"), prim(PrimitiveType::Decimal, 0, "12.5"),
        Primitive::float64(-2.25),                prim(PrimitiveType::Int16, 0xFED4),
        Primitive::int32(-7),                     Primitive::int64(-5000000000),
        prim(PrimitiveType::SByte, 0xFB),         prim(PrimitiveType::Single, 0x3FC00000),
        prim(PrimitiveType::TimeSpan, 900000000), prim(PrimitiveType::DateTime, 0x48D7A1D0C6C7E800),
        prim(PrimitiveType::UInt16, 60000),       prim(PrimitiveType::UInt32, 4000000000u),
        prim(PrimitiveType::UInt64, 18000000000000000000ull),
    };
    Bytes b = stream([&](Writer& w) {
        // A class with one Primitive-typed member per type, then an Object member per type.
        std::vector<std::string> names;
        // Fifteen values give thirty members: m0 to m14 are raw, m15 to m29 boxed.
        for (size_t i = 0; i < values.size() * 2; ++i) names.push_back("m" + std::to_string(i));
        w.u8(4);  // SystemClassWithMembersAndTypes, built by hand for a variable member count
        w.i32(1);
        w.string("Zoo");
        w.i32(static_cast<int32_t>(names.size()));
        for (const std::string& n : names) w.string(n);
        // One type byte per member comes first, 0 for Primitive and 2 for Object. Only the
        // Primitive members have extra type information, so the next loop writes fifteen primitive
        // codes and not thirty.
        for (size_t i = 0; i < values.size(); ++i) w.u8(0);
        for (size_t i = 0; i < values.size(); ++i) w.u8(2);
        for (const Primitive& p : values) w.u8(static_cast<uint8_t>(p.type));
        // Raw values omit their type because the class record has already given it; the boxed ones
        // that follow each carry their own type code.
        for (const Primitive& p : values) w.primitiveRaw(p);
        for (const Primitive& p : values) w.primitiveTyped(p);
    });
    Read r = read(b);
    ASSERT_TRUE(r.ok) << r.error;
    const Node* root = r.graph.rootNode();
    ASSERT_EQ(root->members.size(), values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(root->members[i].primitive, values[i]) << primitiveTypeName(values[i].type);
        EXPECT_EQ(root->members[values.size() + i].primitive, values[i]) << primitiveTypeName(values[i].type);
    }
    // Sign extension must follow the stored width: 0xFED4 is 65236, and 65236 - 65536 = -300.
    // Likewise 0xFB as an SByte is 251 - 256 = -5, and 0x3FC00000 is the bit pattern of 1.5f.
    EXPECT_EQ(root->members[5].primitive.asSignedInteger(), -300);
    EXPECT_EQ(root->members[8].primitive.asSignedInteger(), -5);
    EXPECT_DOUBLE_EQ(root->members[9].primitive.asDouble(), 1.5);
}

TEST(NrbfReader, ResolvesForwardReferencesAndCycles) {
    Bytes b = stream([](Writer& w) {
        // The library has to be defined before the class record that names its id. Library id 2 is
        // the last argument of that record.
        w.library(2, "Lib, Version=1.0.0.0");
        w.classWithMembersAndTypes(1, "Node", {{"next", BinaryType::Class, {}, "Node", 2}, {"label", BinaryType::String, {}, {}, 0}}, 2);
        // Object 3 does not exist yet at this point, so the reader can only check and resolve the
        // reference once later records have been read.
        w.reference(3);  // forward
        w.objectString(4, "first");
        // Object 3 borrows the member names and types of object 1, so only its two values follow:
        // next, then label.
        w.classWithId(3, 1);
        w.reference(1);  // back to the root: a cycle
        w.reference(4);  // the same string object again
    });
    Read r = read(b);
    ASSERT_TRUE(r.ok) << r.error;
    const Graph& g = r.graph;
    const Node* first = g.rootNode();
    const Node* second = g.node(*g.member(*first, "next"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->objectId, 3);
    // Comparing node addresses shows that the cycle leads back to the same root and not to a copy
    // of it.
    EXPECT_EQ(g.node(*g.member(*second, "next")), first);
    EXPECT_EQ(*g.string(*g.member(*second, "label")), "first");
    EXPECT_EQ(g.libraryName(g.classOf(*second)), "Lib, Version=1.0.0.0");
}

TEST(NrbfReader, ReadsUntypedClassRecordsWhoseValuesAreRecords) {
    Bytes b = stream([](Writer& w) {
        // This record lists names but no member types, so each value must be a record that
        // describes itself. That is why the integer below is written typed and not raw.
        w.systemClassWithMembers(1, "Pair", {"a", "b", "c", "d"});
        w.primitiveTyped(Primitive::int32(5));
        // It defines library 7 for Inner and does not use up a member slot: b is still filled by
        // the Inner object that follows.
        w.library(7, "Other");  // a library record may stand right before its first user
        w.classWithMembers(2, "Inner", {"x"}, 7);
        w.objectString(3, "hi");
        // A single null run covers two consecutive members, so the reader must carry the remaining
        // count from one member to the next.
        w.nulls(2);  // c and d
    });
    Read r = read(b);
    ASSERT_TRUE(r.ok) << r.error;
    const Graph& g = r.graph;
    const Node* root = g.rootNode();
    EXPECT_TRUE(g.classOf(*root).memberTypes.empty());
    EXPECT_EQ(g.member(*root, "a")->primitive.asInt32(), 5);
    const Node* inner = g.node(*g.member(*root, "b"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(g.libraryName(g.classOf(*inner)), "Other");
    EXPECT_EQ(*g.string(*g.member(*inner, "x")), "hi");
    EXPECT_TRUE(g.member(*root, "c")->isNull());
    EXPECT_TRUE(g.member(*root, "d")->isNull());
}

TEST(NrbfReader, ReadsEveryArrayForm) {
    Bytes b = stream([](Writer& w) {
        w.systemClassWithMembersAndTypes(1, "Arrays", {{"p", BinaryType::PrimitiveArray, PrimitiveType::Int16, {}, 0},
                                                       {"s", BinaryType::StringArray, {}, {}, 0},
                                                       {"o", BinaryType::ObjectArray, {}, {}, 0},
                                                       {"grid", BinaryType::Object, {}, {}, 0},
                                                       {"jag", BinaryType::Object, {}, {}, 0},
                                                       {"off", BinaryType::Object, {}, {}, 0}});
        // The members p, s, o, grid, jag and off refer to ids 2 to 7 in that order; the arrays
        // themselves follow as top-level records.
        for (int id = 2; id <= 7; ++id) w.reference(id);
        w.arraySinglePrimitive(2, 2, PrimitiveType::Int16);
        w.primitiveRaw(prim(PrimitiveType::Int16, 0xFFFF));
        w.primitiveRaw(prim(PrimitiveType::Int16, 9));
        w.arraySingleString(3, 3);
        w.objectString(10, "a");
        w.nulls(1);
        // Points at the string in slot 0, so slots 0 and 2 must end up at one node.
        w.reference(10);
        // The 600 slots are 1 integer + 200 nulls + 398 nulls + 1 string. The nulls therefore fill
        // indices 1 to 598, and the two run lengths use both record forms, whose counts are one
        // byte and four bytes wide.
        w.arraySingleObject(4, 600);
        w.primitiveTyped(Primitive::int32(1));
        w.nulls(200);  // ObjectNullMultiple256
        w.nulls(398);  // ObjectNullMultiple
        w.objectString(11, "last");
        w.binaryArray(5, ArrayShape::Rectangular, {2, 3}, {}, {{}, BinaryType::Primitive, PrimitiveType::Int32, {}, 0});
        for (int i = 0; i < 6; ++i) w.primitiveRaw(Primitive::int32(i * 10));
        w.binaryArray(6, ArrayShape::Jagged, {2}, {}, {{}, BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0});
        // An inner array may be a reference to one defined earlier, as here, or stand inline, as
        // array 12 does next.
        w.reference(2);
        w.arraySinglePrimitive(12, 1, PrimitiveType::Int32);
        w.primitiveRaw(Primitive::int32(42));
        // Two elements whose first index is 5. The bound is kept in lowerBounds, while elements is
        // still indexed from 0.
        w.binaryArray(7, ArrayShape::SingleOffset, {2}, {5}, {{}, BinaryType::Primitive, PrimitiveType::Boolean, {}, 0});
        w.primitiveRaw(Primitive::boolean(true));
        w.primitiveRaw(Primitive::boolean(false));
    });
    Read r = read(b);
    ASSERT_TRUE(r.ok) << r.error;
    const Graph& g = r.graph;
    const Node* root = g.rootNode();
    auto arr = [&](const char* name) { return g.node(*g.member(*root, name)); };

    EXPECT_EQ(arr("p")->elements[0].primitive.asSignedInteger(), -1);
    EXPECT_EQ(arr("p")->elements[1].primitive.asSignedInteger(), 9);

    const Node* s = arr("s");
    EXPECT_EQ(*g.string(s->elements[0]), "a");
    EXPECT_TRUE(s->elements[1].isNull());
    EXPECT_EQ(g.node(s->elements[2]), g.node(s->elements[0]));

    const Node* o = arr("o");
    ASSERT_EQ(o->elements.size(), 600u);
    EXPECT_EQ(o->elements[0].primitive.asInt32(), 1);
    EXPECT_TRUE(o->elements[1].isNull() && o->elements[598].isNull());
    EXPECT_EQ(*g.string(o->elements[599]), "last");

    const Node* grid = arr("grid");
    EXPECT_EQ(grid->shape, ArrayShape::Rectangular);
    EXPECT_EQ(grid->lengths, (std::vector<int32_t>{2, 3}));
    // Elements are flat with the last dimension varying fastest: row 1, column 1 of a 2 by 3 grid
    // is 1 * 3 + 1 = index 4, which was written as 4 * 10.
    EXPECT_EQ(grid->elements[4].primitive.asInt32(), 40);  // row 1, column 1

    const Node* jag = arr("jag");
    EXPECT_EQ(g.node(jag->elements[0]), arr("p"));
    EXPECT_EQ(g.node(jag->elements[1])->elements[0].primitive.asInt32(), 42);

    const Node* off = arr("off");
    EXPECT_EQ(off->lowerBounds, (std::vector<int32_t>{5}));
    EXPECT_TRUE(off->elements[0].primitive.asBool());
}

// Each case pairs a broken stream with a fragment its error must contain, so a stream refused for
// some other reason fails the test too.
TEST(NrbfReader, RefusesDamagedStreamsWithAReason) {
    auto raw = [](std::initializer_list<uint8_t> bytes) { return Bytes(bytes); };
    auto header = [](Writer& w) { w.header(1); };
    // Unlike stream(), this can leave off the message end record, which one case needs.
    auto build = [&](const std::function<void(Writer&)>& body, bool end = true) {
        Bytes out;
        Writer w(out);
        header(w);
        body(w);
        if (end) w.messageEnd();
        return out;
    };
    // Each array's only element is the next array, and the innermost holds a null. Ids start at 1,
    // so the outermost array is the root the header names.
    auto nested = [&](int depth) {
        return build([depth](Writer& w) {
            for (int i = 0; i < depth; ++i) w.arraySingleObject(i + 1, 1);
            w.nulls(1);
        });
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // Sizes are far larger than the bytes that back them, so the reader has to refuse them before
    // allocating. String lengths are stored seven bits per byte: FF FF FF 7F decodes to 2^28 - 1 =
    // 268435455 with no text behind it, while five FF bytes run beyond 31 bits. In the 64 zero
    // bytes, the first 0 passes as a header record, so the failure comes from the version fields.
    const std::vector<Case> cases = {
        {"no bytes", {}, "empty"},
        {"zero bytes", Bytes(64, 0), "unsupported format version 0.0"},
        {"text file", raw({'h', 'e', 'l', 'l', 'o'}), "no stream header"},
        {"truncated header", raw({0, 1, 0, 0}), "unexpected end of data"},
        {"no message end", build([](Writer& w) { w.objectString(1, "x"); }, false), "unexpected end of data"},
        {"string longer than the file", build([](Writer& w) { w.u8(6); w.i32(1); w.u8(0xFF); w.u8(0xFF); w.u8(0xFF); w.u8(0x7F); }),
         "exceeds the"},
        {"string length over 31 bits", build([](Writer& w) { w.u8(6); w.i32(1); for (int i = 0; i < 5; ++i) w.u8(0xFF); }), "31 bits"},
        {"huge member count", build([](Writer& w) { w.u8(2); w.i32(1); w.string("C"); w.i32(0x7FFFFFFF); }), "member count"},
        {"negative member count", build([](Writer& w) { w.u8(2); w.i32(1); w.string("C"); w.i32(-1); }), "negative"},
        {"huge primitive array", build([](Writer& w) { w.arraySinglePrimitive(1, 0x7FFFFFFF, PrimitiveType::Int64); }), "than its size allows"},
        {"huge rectangular array", build([](Writer& w) {
             // The product is 2^48 elements, which wraps to 0 in 32-bit arithmetic; the element
             // count has to be computed wider or checked at each step.
             w.binaryArray(1, ArrayShape::Rectangular, {0x10000, 0x10000, 0x10000}, {}, {{}, BinaryType::Object, {}, {}, 0});
         }),
         "than its size allows"},
        {"huge null-filled array", build([](Writer& w) { w.arraySingleObject(1, 0x7FFFFFFF); w.nulls(0x7FFFFFFF); }), "than its size allows"},
        {"null run past the array", build([](Writer& w) { w.arraySingleObject(1, 2); w.nulls(3); }), "passes the end"},
        {"duplicate object id", build([](Writer& w) { w.arraySingleObject(1, 2); w.objectString(5, "a"); w.objectString(5, "b"); }),
         "defined twice"},
        {"dangling reference", build([](Writer& w) { w.arraySingleObject(1, 1); w.reference(99); }), "never defines"},
        {"missing root", build([](Writer& w) { w.objectString(2, "x"); }), "root object id 1"},
        {"undefined class metadata", build([](Writer& w) { w.classWithId(1, 50); }), "metadata id 50"},
        {"undefined library", build([](Writer& w) { w.classWithMembers(1, "C", {}, 9); }), "library id 9"},
        {"invalid primitive type", build([](Writer& w) { w.arraySinglePrimitive(1, 1, PrimitiveType::String); }), "invalid primitive type 18"},
        {"invalid record", build([](Writer& w) { w.arraySingleObject(1, 1); w.u8(0x55); }), "record type 85"},
        {"primitive at top level", build([](Writer& w) { w.primitiveTyped(Primitive::int32(1)); }), "cannot stand here"},
        {"rank zero", build([](Writer& w) { w.binaryArray(1, ArrayShape::Rectangular, {}, {}, {}); }), "rank 0"},
        {"deep nesting", nested(5000), "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        Read r = read(c.bytes);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
    }
    // The counterpart to the 5000-level case: depth 60 stays under the limit of 64 and must still
    // be accepted.
    EXPECT_TRUE(read(nested(60)).ok) << "nesting within the limit reads";
}

// The stream mixes a library, a class, text primitives, a null run and multi-byte characters, so
// cuts fall inside many kinds of field.
TEST(NrbfReader, EveryTruncationOfAValidStreamFailsCleanly) {
    Bytes b = stream([](Writer& w) {
        w.library(2, "Lib");
        w.classWithMembersAndTypes(1, "C", {{"a", BinaryType::Primitive, PrimitiveType::Decimal, {}, 0}, {"b", BinaryType::ObjectArray, {}, {}, 0}}, 2);
        w.primitiveRaw(prim(PrimitiveType::Decimal, 0, "1.25"));
        // Twenty slots: one string, 18 nulls and one boxed Char.
        w.arraySingleObject(3, 20);
        w.objectString(4, "x\xE2\x82\xAC");
        w.nulls(18);
        w.primitiveTyped(prim(PrimitiveType::Char, 0, "\xE2\x82\xAC"));
    });
    ASSERT_TRUE(read(b).ok);
    // The full length is left out because it is valid; the longest prefix lacks just the last
    // byte, part of the message end.
    for (size_t n = 0; n < b.size(); ++n) {
        Bytes cut(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
        Read r = read(cut);
        EXPECT_FALSE(r.ok) << "prefix of " << n << " bytes";
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.graph.nodes.empty()) << "a failed read leaves an empty graph";
    }
}
