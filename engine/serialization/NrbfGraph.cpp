/*
 * Interprets the values and nodes of a decoded NRBF object graph. A Primitive keeps numbers as raw
 * bits next to a type tag, except Decimal, which is kept as text, and the conversions here turn
 * them back into C++ numbers. A class node holds only member values; their names are in the
 * ClassInfo its classIndex selects, and the two lists are matched by position. Lookups that find
 * nothing return null or an empty view, so callers must check before use.
 */
#include "engine/serialization/NrbfGraph.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace engine::nrbf {

Primitive Primitive::float64(double v) {
    Primitive p;
    p.type = PrimitiveType::Double;
    // Copies the bit pattern, not the numeric value; asDouble reverses it with the same memcpy.
    std::memcpy(&p.bits, &v, sizeof v);
    return p;
}

bool Primitive::isSigned() const {
    switch (type) {
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan: return true;
        default: return false;
    }
}

int64_t Primitive::asSignedInteger() const {
    int size = primitiveSize(type);
    if (!isSigned() || size == 0 || size == 8) return static_cast<int64_t>(bits);
    // Sign-extends a narrow value by moving its top bit to bit 63 and shifting back
    // arithmetically. An Int16 with bits 0xFFFE has shift 48, becomes 0xFFFE000000000000 and comes
    // back as -2. Unsigned and 8-byte types have already returned their bits unchanged.
    int shift = 64 - 8 * size;
    return static_cast<int64_t>(bits << shift) >> shift;
}

double Primitive::asDouble() const {
    switch (type) {
        case PrimitiveType::Single: {
            // A float occupies the low 32 bits, so they are narrowed first and then reinterpreted.
            uint32_t u = static_cast<uint32_t>(bits);
            float f = 0;
            std::memcpy(&f, &u, sizeof f);
            return f;
        }
        case PrimitiveType::Double: {
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case PrimitiveType::Decimal: return std::strtod(text.c_str(), nullptr);
        // Handled apart because the default path goes through int64_t, which would turn values
        // from 2^63 upwards negative.
        case PrimitiveType::UInt64: return static_cast<double>(bits);
        default: return static_cast<double>(asSignedInteger());
    }
}

// 0 means that the type has no fixed width here, as for Char, Decimal and String; asSignedInteger
// relies on it to avoid shifting by 64.
int primitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

// Takes the raw byte, so a code can be tested before it is cast to PrimitiveType: 3 and 5 pass,
// while 0, 4 and 17 do not.
bool isValuePrimitive(uint8_t type) { return type >= 1 && type <= 16 && type != 4; }

const char* primitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    return "?";
}

// The caller must pass a class node with a valid classIndex; member() checks the kind before
// calling this.
const ClassInfo& Graph::classOf(const Node& n) const {
    assert(n.kind == Node::Kind::Class && n.classIndex < classes.size());
    return classes[n.classIndex];
}

const Value* Graph::member(const Node& n, std::string_view name) const {
    if (n.kind != Node::Kind::Class) return nullptr;
    const ClassInfo& c = classOf(n);
    // Stops at the shorter list, so a node with fewer values than its class has names is never
    // read past its end. If a name occurs twice, the first one wins.
    for (size_t i = 0; i < c.memberNames.size() && i < n.members.size(); ++i)
        if (c.memberNames[i] == name) return &n.members[i];
    return nullptr;
}

std::string_view Graph::libraryName(const ClassInfo& c) const {
    // A negative index yields an empty name, as does one past the end; the sign is tested first
    // because the cast to size_t would turn it into a huge number.
    if (c.library < 0 || static_cast<size_t>(c.library) >= libraries.size()) return {};
    return libraries[static_cast<size_t>(c.library)];
}

// Gives null both when the value leads to no node and when the node is not a string. The pointer
// refers to the node's own text, so it must not outlive that node.
const std::string* Graph::string(const Value& v) const {
    const Node* n = node(v);
    return n && n->kind == Node::Kind::String ? &n->text : nullptr;
}

}  // namespace engine::nrbf
