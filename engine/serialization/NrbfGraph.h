#pragma once
// The object model of an MS-NRBF stream (".NET Remoting: Binary Format"): what a reader of
// any writer of that format hands back. References are resolved into node indices, so a
// graph may contain cycles; walk it with a depth bound or by known shape.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

/// PrimitiveTypeEnumeration (MS-NRBF 2.1.2.3). 4 is unused by the format.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// BinaryTypeEnumeration (MS-NRBF 2.1.2.2): how a member or array element is typed.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// BinaryArrayTypeEnumeration (MS-NRBF 2.4.1.1).
enum class ArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// One primitive value. Integers, booleans, TimeSpan and DateTime keep their little-endian
/// bits zero-extended in `bits`; Single and Double their IEEE bits; Char its UTF-8 bytes and
/// Decimal its invariant-culture text in `text`.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    uint64_t bits = 0;
    std::string text;

    static Primitive int32(int32_t v) { return {PrimitiveType::Int32, static_cast<uint32_t>(v), {}}; }
    static Primitive boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u, {}}; }
    static Primitive int64(int64_t v) { return {PrimitiveType::Int64, static_cast<uint64_t>(v), {}}; }
    static Primitive float64(double v);

    int32_t asInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    int64_t asInt64() const { return static_cast<int64_t>(bits); }
    bool asBool() const { return bits != 0; }
    /// The value as a double for any numeric type (Decimal parsed from its text).
    double asDouble() const;
    /// True for the signed types (SByte, Int16, Int32, Int64, TimeSpan).
    bool isSigned() const;
    /// Sign-extended value for the signed integer types, zero-extended for the others.
    int64_t asSignedInteger() const;

    bool operator==(const Primitive&) const = default;
};

/// Byte size of a fixed-size primitive on the wire; 0 for Char, Decimal, Null and String.
int primitiveSize(PrimitiveType type);
/// True for the values 1-3 and 5-16 (the types a primitive member or array may have).
bool isValuePrimitive(uint8_t type);
const char* primitiveTypeName(PrimitiveType type);

/// A member value or array element: null, an inline primitive, or a node of the graph.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Node };
    Kind kind = Kind::Null;
    Primitive primitive;  // when Kind::Primitive
    uint32_t node = 0;    // when Kind::Node: index into Graph::nodes

    static Value null() { return {}; }
    static Value of(Primitive p) { return {Kind::Primitive, std::move(p), 0}; }
    static Value ofNode(uint32_t index) { return {Kind::Node, {}, index}; }
    bool isNull() const { return kind == Kind::Null; }
};

/// The declared type of a class member or of array elements (BinaryTypeEnumeration plus its
/// additional info, MS-NRBF 2.3.1.2).
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
    std::string className;                           // SystemClass and Class
    int32_t library = -1;                            // Class: index into Graph::libraries
    bool operator==(const TypeInfo&) const = default;
};

/// A class layout, shared by every object of that class (a ClassWithId record reuses the
/// layout of an earlier record).
struct ClassInfo {
    std::string name;
    int32_t library = -1;  // index into Graph::libraries; -1 for system classes
    std::vector<std::string> memberNames;
    /// Empty when the record carried no member types (ClassWithMembers,
    /// SystemClassWithMembers); then every value came as a record of its own.
    std::vector<TypeInfo> memberTypes;
};

struct Node {
    enum class Kind : uint8_t { String, Class, Array };
    Kind kind = Kind::String;
    int32_t objectId = 0;

    std::string text;  // String

    // Class: the layout in Graph::classes and one value per member name, in order.
    uint32_t classIndex = 0;
    std::vector<Value> members;

    // Array. Elements in row-major order; `lengths` has one entry per rank.
    ArrayShape shape = ArrayShape::Single;
    TypeInfo elementType;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;  // empty unless the shape has offsets
    std::vector<Value> elements;
};

struct Graph {
    std::vector<std::string> libraries;  // names from the library records, in stream order
    std::vector<ClassInfo> classes;
    std::vector<Node> nodes;
    Value root;  // the header's root object (a node)

    const Node* node(const Value& v) const { return v.kind == Value::Kind::Node ? &nodes[v.node] : nullptr; }
    const Node* rootNode() const { return node(root); }
    /// The layout of a class node (asserts that `n` is one).
    const ClassInfo& classOf(const Node& n) const;
    /// The value of the member named `name` of a class node, or nullptr (also for non-classes).
    const Value* member(const Node& n, std::string_view name) const;
    /// The library name of a class layout; empty for system classes.
    std::string_view libraryName(const ClassInfo& c) const;
    /// The string of a value that is a string node, or nullptr.
    const std::string* string(const Value& v) const;
};

/// Safety limits for untrusted input. The defaults admit every save file the game writes
/// with a wide margin.
struct ReadLimits {
    int maxDepth = 64;  // nesting of inline records (structs in arrays in structs ...)
    /// Array slots may be filled by null-multiple records far cheaper than one byte each,
    /// so members and elements together are capped at this many per input byte (+ 64 Ki)
    /// and at `maxSlots` overall (one slot costs about 64 bytes of memory).
    int maxSlotsPerByte = 2;
    uint32_t maxSlots = 1u << 20;
};

/// Reads one serialised object graph (header .. message end). On failure returns false and
/// sets `error` to a one-line reason with the byte offset ("offset 120: string length 4000
/// exceeds the 12 bytes left"). Never throws for any input.
bool readGraph(const uint8_t* data, size_t size, Graph& out, std::string& error,
               const ReadLimits& limits = {});

}  // namespace engine::nrbf
