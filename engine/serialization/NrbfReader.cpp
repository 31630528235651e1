// MS-NRBF reader. Every count the stream declares is checked against the bytes that are left
// (or against the slot budget, for nulls that a null-multiple record can produce cheaply)
// before anything is allocated, and inline nesting is capped, so damaged or hostile input
// costs at most O(input size) memory and stack.

#include "engine/serialization/NrbfGraph.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine::nrbf {

namespace {

// RecordTypeEnumeration (MS-NRBF 2.1.2.1). 19 and 20 are unused; 21 and 22 belong to
// remoting messages, which a save file never holds.
enum Record : uint8_t {
    // Accepted only as the very first byte: run tests for it once, and a later 0 falls to the
    // error branch of readNodeRecord.
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    // Ends the stream only between top-level records. Inside a member or element position it lands
    // in the same error branch, so an object cut short by it is reported and not returned half
    // filled.
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// One value read in a member or element position.
struct Slot {
    // Filled for an inline primitive or a nested object. For a reference it stays null until place
    // resolves the id, and for a null run it is not used.
    Value value;
    bool isReference = false;
    int32_t referenceId = 0;
    uint32_t nullCount = 0;  // > 0: this many nulls (ObjectNull* records)
};

// A reference whose target had not been read when it was met. It names the destination by node
// number and position instead of by pointer, because the node list moves its contents when it
// grows.
struct Fixup {
    uint32_t node;
    bool isMember;
    uint32_t index;
    int32_t id;
};

/// Object id -> index. Writers number objects 1, 2, 3, ... in stream order, and inline structs
/// -1, -2, -3, ..., so ids of either sign up to a bound that the input size implies live in flat
/// tables; any other id goes to a hash map. Either way a lookup costs no allocation and a table
/// never grows past the input's size.
class IdIndex {
public:
    // The limit is the input size, capped at 1,048,576, and it is the largest id magnitude that a
    // flat table holds. A 16,000 byte input keeps ids from -16000 to 16000 flat, except 0, and
    // sends the others to the hash map.
    explicit IdIndex(size_t inputSize) : denseLimit_(static_cast<int64_t>(std::min<size_t>(inputSize, 1u << 20))) {
        dense_[0].reserve(std::min<size_t>(inputSize / 16 + 16, static_cast<size_t>(denseLimit_) + 1));
        dense_[1].reserve(std::min<size_t>(inputSize / 64 + 16, static_cast<size_t>(denseLimit_) + 1));
    }

    /// False when the id is already present.
    bool insert(int32_t id, uint32_t index) {
        // Serves both signs: the table is picked by sign and the slot by magnitude, so ids 7 and
        // -7 use slot 7 of different tables and do not collide.
        const int table = tableOf(id);
        if (table < 0) return sparse_.emplace(id, index).second;
        std::vector<uint32_t>& slots = dense_[table];
        const size_t at = slotOf(id);
        if (at >= slots.size()) {
            // Growth at least doubles, so ids that arrive in rising order do not cause a resize
            // each. With 40 slots, id 100 grows the table to 101; id 101 then grows it to 202. The
            // cap below still covers the requested slot, because tableOf admits no magnitude above
            // denseLimit_.
            const size_t grown = std::max<size_t>(at + 1, 2 * slots.size());
            slots.resize(std::min<size_t>(grown, static_cast<size_t>(denseLimit_) + 1), kAbsent);
        }
        if (slots[at] != kAbsent) return false;
        slots[at] = index;
        return true;
    }
    // Returns nullptr for an unknown id. The pointer leads into the table itself and a later
    // insert may move that table, so callers copy the index before they insert again.
    const uint32_t* find(int32_t id) const {
        const int table = tableOf(id);
        if (table < 0) {
            auto it = sparse_.find(id);
            return it == sparse_.end() ? nullptr : &it->second;
        }
        const std::vector<uint32_t>& slots = dense_[table];
        const size_t at = slotOf(id);
        if (at >= slots.size() || slots[at] == kAbsent) return nullptr;
        return &slots[at];
    }

private:
    /// 0 for the positive flat table, 1 for the negative one, -1 for the hash map.
    int tableOf(int32_t id) const {
        // Widened to 64 bits before negation, since the magnitude of the lowest int32_t does not
        // fit in 32 bits. That id exceeds every possible limit and goes to the hash map, as does
        // id 0.
        const int64_t magnitude = id > 0 ? static_cast<int64_t>(id) : -static_cast<int64_t>(id);
        if (id == 0 || magnitude > denseLimit_) return -1;
        return id > 0 ? 0 : 1;
    }
    static size_t slotOf(int32_t id) { return static_cast<size_t>(id > 0 ? static_cast<int64_t>(id) : -static_cast<int64_t>(id)); }

    // Marks a hole in a flat table, as left when ids skip numbers. It can therefore not be stored
    // as an index.
    static constexpr uint32_t kAbsent = UINT32_MAX;
    int64_t denseLimit_;
    std::vector<uint32_t> dense_[2];  // positive ids, negative ids (by magnitude)
    std::unordered_map<int32_t, uint32_t> sparse_;
};

// Parses in one forward pass. run loops over the top-level records; readNodeRecord, readClass,
// readArray and readSlot call one another for objects nested inside others. Nodes go straight into
// the caller's graph, and ids_ maps each object id to its node. References to later objects wait
// in fixups_ until the message end. Each read method returns false after fail has recorded the
// reason, and callers pass that up at once, so an instance serves for one run.
class Reader {
public:
    Reader(const uint8_t* data, size_t size, Graph& graph, std::string& error, const ReadLimits& limits)
        : data_(data), size_(size), graph_(graph), error_(error), limits_(limits), ids_(size), metadata_(size) {
        // Every object record takes at least five bytes (type and id); a typical save has one
        // node per 40 bytes or so. Reserving avoids regrowing (and moving) the node list.
        graph_.nodes.reserve(std::min<size_t>(size / 32 + 8, 1u << 16));
        graph_.classes.reserve(std::min<size_t>(size / 256 + 4, 1u << 10));
        fixups_.reserve(std::min<size_t>(size / 64 + 8, 1u << 12));
        // For a 1,000 byte input with the default limits this gives 1,000 * 2 + 65,536 = 67,536
        // slots. From 491,520 bytes upward maxSlots decides, at 1,048,576. The sum is done in 64
        // bits so that a large size does not wrap before the cap applies.
        slotBudget_ = std::min<uint64_t>(static_cast<uint64_t>(size) * static_cast<uint64_t>(limits.maxSlotsPerByte) + 65536u, limits.maxSlots);
    }

    // Checks the header, reads records until MessageEnd, then resolves what was left open. Bytes
    // after the message end are not looked at.
    bool run() {
        uint8_t type = 0;
        if (size_ == 0) return fail("the file is empty");
        if (!readU8(type)) return false;
        if (type != SerializedStreamHeader) return fail("not a serialised object graph (no stream header)");
        // SerializedStreamHeader (2.6.1): RootId, HeaderId, MajorVersion, MinorVersion (Int32 each).
        int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!readI32(rootId) || !readI32(headerId) || !readI32(major) || !readI32(minor)) return false;
        if (major != 1 || minor != 0) return fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

        for (;;) {
            // Kept so that a record type that is not allowed can be reported at its own byte and
            // not at the one after it.
            size_t at = pos_;
            if (!readU8(type)) return false;
            if (type == MessageEnd) break;
            if (type == BinaryLibrary) {
                if (!readLibrary()) return false;
                continue;
            }
            uint32_t node = 0;
            if (!readNodeRecord(type, 0, node, at)) return false;
        }
        // Runs after the last record because a reference may point at an object defined anywhere
        // later. Nodes are no longer added here, so references into the node list hold during the
        // loop.
        for (const Fixup& f : fixups_) {
            const uint32_t* target = ids_.find(f.id);
            if (!target) return fail("reference to object id " + std::to_string(f.id) + " that the stream never defines");
            Node& n = graph_.nodes[f.node];
            Value& v = f.isMember ? n.members[f.index] : n.elements[f.index];
            v = Value::ofNode(*target);
        }
        // Looked up last for the same reason: the header names the root before any object has been
        // read.
        const uint32_t* root = ids_.find(rootId);
        if (!root) return fail("the root object id " + std::to_string(rootId) + " is not in the stream");
        graph_.root = Value::ofNode(*root);
        return true;
    }

private:
    // Keeps the first reason only, so a caller further up cannot replace the precise message with
    // a vaguer one. It returns false so that a check can report and leave in one statement.
    bool fail(const std::string& why) {
        if (error_.empty()) error_ = "offset " + std::to_string(pos_) + ": " + why;
        return false;
    }
    // Does not wrap, because each method that advances pos_ first checks that the bytes are there,
    // which keeps pos_ at or below size_.
    size_t left() const { return size_ - pos_; }

    // Compares with the remainder instead of adding n to pos_, since that sum could wrap for a
    // huge n. The position is not moved on failure, so the message gives the offset where the
    // missing data should begin.
    bool need(size_t n) {
        if (n > left()) return fail("unexpected end of data (needs " + std::to_string(n) + " bytes, " + std::to_string(left()) + " left)");
        return true;
    }
    bool readU8(uint8_t& v) {
        if (!need(1)) return false;
        v = data_[pos_++];
        return true;
    }
    // Builds the value byte by byte, so the result does not depend on the byte order of the host.
    // Unread high bits stay zero: the Int16 bytes FF FF give 0xFFFF, and the sign is left for
    // whoever interprets the bits.
    bool readLE(uint64_t& v, int bytes) {
        if (!need(static_cast<size_t>(bytes))) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<size_t>(bytes);
        return true;
    }
    bool readI32(int32_t& v) {
        uint64_t bits = 0;
        if (!readLE(bits, 4)) return false;
        v = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }
    // Rejecting negatives here lets callers cast the count to size_t; -1 would otherwise become an
    // enormous size. Zero is accepted, and callers that cannot use it test for it themselves.
    bool readCount(int32_t& v, const char* what) {
        if (!readI32(v)) return false;
        if (v < 0) return fail(std::string(what) + " is negative (" + std::to_string(v) + ")");
        return true;
    }

    // LengthPrefixedString (2.1.1.6): length as 7-bit groups, low first, at most 5 bytes,
    // then that many UTF-8 bytes.
    bool readString(std::string& out) {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!readU8(b)) return false;
            // The fifth byte supplies bits 28 to 30, so only its low three bits may be set. The
            // mask also covers the continuation bit, which guarantees that the loop stops here at
            // the latest.
            if (i == 4 && (b & 0xF8) != 0) return fail("string length does not fit 31 bits");
            // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Must come before the assign, which would otherwise allocate and copy up to 2 GiB on the
        // word of a few bytes.
        if (length > left()) return fail("string length " + std::to_string(length) + " exceeds the " + std::to_string(left()) + " bytes left");
        out.assign(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return true;
    }

    // Called before the storage for members or elements is allocated. The budget is shared by the
    // whole stream and never refunded, so many small objects are bounded just as one large array
    // is.
    bool takeSlots(uint64_t n) {
        if (n > slotBudget_) return fail("the stream declares more members or elements (" + std::to_string(n) + ") than its size allows");
        slotBudget_ -= n;
        return true;
    }

    // Classes, arrays and strings share one id space. Classes and arrays register before their
    // contents are read, so a member that refers back to its own enclosing object is resolved on
    // the spot.
    bool registerId(int32_t id, uint32_t node) {
        if (!ids_.insert(id, node)) return fail("object id " + std::to_string(id) + " is defined twice");
        return true;
    }

    bool readPrimitiveType(PrimitiveType& out) {
        uint8_t t = 0;
        if (!readU8(t)) return false;
        if (!isValuePrimitive(t)) return fail("invalid primitive type " + std::to_string(t));
        out = static_cast<PrimitiveType>(t);
        return true;
    }

    // Resets all of out first, so nothing of an earlier value remains. Decimal and Char go to text
    // and leave bits at zero; the other types do the reverse.
    bool readPrimitive(PrimitiveType type, Primitive& out) {
        out.type = type;
        out.bits = 0;
        out.text.clear();
        if (type == PrimitiveType::Decimal) return readString(out.text);
        if (type == PrimitiveType::Char) {
            // One UTF-8 encoded character (2.1.1 Char): the lead byte gives the length.
            uint8_t lead = 0;
            if (!need(1)) return false;
            lead = data_[pos_];
            // The lead byte E2, for example, matches 1110xxxx and announces three bytes. A
            // continuation byte such as 80 matches no pattern, gives 0 and is refused. The bytes
            // that follow the lead are copied without a check of their form.
            size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
            if (n == 0) return fail("invalid UTF-8 lead byte in a Char value");
            if (!need(n)) return false;
            out.text.assign(reinterpret_cast<const char*>(data_ + pos_), n);
            pos_ += n;
            return true;
        }
        int bytes = primitiveSize(type);
        if (bytes == 0) return fail(std::string("primitive type ") + primitiveTypeName(type) + " is not valid here");
        return readLE(out.bits, bytes);
    }

    // BinaryTypeEnumeration bytes for `count` members, then each one's additional info
    // (MemberTypeInfo, 2.3.1.2).
    bool readTypes(size_t count, std::vector<TypeInfo>& types) {
        // One check covers the whole run of type bytes, which the loop then takes from data_
        // directly. It also bounds the resize by the bytes left.
        if (!need(count)) return false;
        types.resize(count);
        for (size_t i = 0; i < count; ++i) {
            uint8_t b = data_[pos_++];
            if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return fail("invalid member type " + std::to_string(b));
            types[i].type = static_cast<BinaryType>(b);
        }
        // A second pass is needed because the stream stores all type bytes first. For a Primitive,
        // a String and a Class member it holds 0 1 4, then one primitive type byte, nothing for
        // the String, and the class name with its library id.
        for (TypeInfo& t : types)
            if (!readAdditionalInfo(t)) return false;
        return true;
    }

    bool readAdditionalInfo(TypeInfo& t) {
        switch (t.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: return readPrimitiveType(t.primitive);
            case BinaryType::SystemClass: return readString(t.className);
            case BinaryType::Class: {
                // ClassTypeInfo (2.1.1.8): TypeName, LibraryId.
                int32_t lib = 0;
                if (!readString(t.className) || !readI32(lib)) return false;
                return libraryIndex(lib, t.library);
            }
            default: return true;
        }
    }

    /// Index into Graph::libraries of the library record with `id`, or -1.
    int32_t findLibrary(int32_t id) const {
        for (size_t i = 0; i < libraryIds_.size(); ++i)
            if (libraryIds_[i] == id) return static_cast<int32_t>(i);
        return -1;
    }
    // Turns the stream's own library id into a position in Graph::libraries. There is no fixup for
    // libraries, so the record must already have been read.
    bool libraryIndex(int32_t id, int32_t& out) {
        out = findLibrary(id);
        if (out < 0) return fail("library id " + std::to_string(id) + " is used before its library record");
        return true;
    }

    // BinaryLibrary (2.6.2): LibraryId, LibraryName.
    bool readLibrary() {
        int32_t id = 0;
        std::string name;
        if (!readI32(id) || !readString(name)) return false;
        if (findLibrary(id) >= 0) return fail("library id " + std::to_string(id) + " is defined twice");
        // Both lists grow together: position i of libraryIds_ must describe position i of
        // Graph::libraries, because findLibrary returns the one as an index into the other.
        libraryIds_.push_back(id);
        graph_.libraries.push_back(std::move(name));
        return true;
    }

    // Returns an index, not a reference, since any nested object may add nodes and move the list.
    // Code that reads nested records has to index graph_.nodes afresh afterwards.
    uint32_t newNode(Node::Kind kind, int32_t id) {
        graph_.nodes.emplace_back();
        graph_.nodes.back().kind = kind;
        graph_.nodes.back().objectId = id;
        return static_cast<uint32_t>(graph_.nodes.size() - 1);
    }

    // A record that defines an object (class, array or string); `type` already consumed.
    bool readNodeRecord(uint8_t type, int depth, uint32_t& node, size_t at) {
        if (depth > limits_.maxDepth) return fail("objects are nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        switch (type) {
            case ClassWithId:
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes: return readClass(type, depth, node);
            case BinaryObjectString: {
                // BinaryObjectString (2.5.7): ObjectId, Value.
                int32_t id = 0;
                if (!readI32(id)) return false;
                std::string text;
                if (!readString(text)) return false;
                node = newNode(Node::Kind::String, id);
                graph_.nodes[node].text = std::move(text);
                return registerId(id, node);
            }
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString: return readArray(type, depth, node);
            default:
                // Steps back to the type byte so that the reported offset is that of the offending
                // record.
                pos_ = at;
                return fail("record type " + std::to_string(type) + " cannot stand here");
        }
    }

    // Obtains the layout, either from an earlier record or by reading a new one, then creates the
    // node and fills one value per member in layout order.
    bool readClass(uint8_t type, int depth, uint32_t& node) {
        int32_t id = 0;
        uint32_t classIndex = 0;
        if (type == ClassWithId) {
            // ClassWithId (2.3.2.5): ObjectId, MetadataId (the id of an earlier class record).
            int32_t metadataId = 0;
            if (!readI32(id) || !readI32(metadataId)) return false;
            const uint32_t* layout = metadata_.find(metadataId);
            if (!layout) return fail("class record refers to metadata id " + std::to_string(metadataId) + " that is not defined before it");
            classIndex = *layout;
        } else {
            // ClassInfo (2.3.1.1): ObjectId, Name, MemberCount, MemberNames.
            ClassInfo meta;
            int32_t count = 0;
            if (!readI32(id) || !readString(meta.name) || !readCount(count, "member count")) return false;
            // Each name takes at least its length byte, so a count above the bytes left cannot be
            // honest, and it is refused before the name list is allocated.
            if (static_cast<size_t>(count) > left()) return fail("member count " + std::to_string(count) + " exceeds the bytes left");
            meta.memberNames.resize(static_cast<size_t>(count));
            for (std::string& name : meta.memberNames)
                if (!readString(name)) return false;
            bool typed = type == SystemClassWithMembersAndTypes || type == ClassWithMembersAndTypes;
            if (typed && !readTypes(meta.memberNames.size(), meta.memberTypes)) return false;
            // The library id follows the member types on the wire, so this has to stay after
            // readTypes. System classes carry no such id and keep library at -1.
            if (type == ClassWithMembers || type == ClassWithMembersAndTypes) {
                int32_t lib = 0;
                if (!readI32(lib) || !libraryIndex(lib, meta.library)) return false;
            }
            classIndex = static_cast<uint32_t>(graph_.classes.size());
            graph_.classes.push_back(std::move(meta));
            // Entered before the members are read, because a member may hold another object of the
            // same class that refers to this layout. Only records that carry a layout are entered,
            // so a ClassWithId cannot name another ClassWithId as its source.
            if (!metadata_.insert(id, classIndex)) return fail("object id " + std::to_string(id) + " is defined twice");
        }
        // Copied: graph_.classes may grow while the members are read.
        const size_t memberCount = graph_.classes[classIndex].memberNames.size();
        // Charged per object and not per layout: a ClassWithId record has only nine bytes before
        // its values, yet it allocates as many members as the layout has.
        if (!takeSlots(memberCount)) return false;

        node = newNode(Node::Kind::Class, id);
        if (!registerId(id, node)) return false;
        graph_.nodes[node].classIndex = classIndex;
        graph_.nodes[node].members.resize(memberCount);
        uint32_t pendingNulls = 0;
        for (size_t i = 0; i < memberCount; ++i) {
            if (pendingNulls > 0) {
                --pendingNulls;
                continue;  // already null
            }
            // Valid only until the next readSlot, which may add a class and move the list.
            // readPrimitive does not touch the classes, so using it up to there is fine.
            const ClassInfo& cls = graph_.classes[classIndex];
            if (!cls.memberTypes.empty() && cls.memberTypes[i].type == BinaryType::Primitive) {
                // MemberPrimitiveUnTyped (2.5.2): the raw value, its type from the class record.
                Primitive p;
                if (!readPrimitive(cls.memberTypes[i].primitive, p)) return false;
                graph_.nodes[node].members[i] = Value::of(std::move(p));
                continue;
            }
            Slot slot;
            if (!readSlot(depth + 1, slot)) return false;
            if (slot.nullCount > 0) {
                // The run includes member i itself. With 5 members and a run of 3 at i = 1, 3 <= 4
                // passes, pendingNulls becomes 2, members 1 to 3 stay null and reading resumes at
                // member 4.
                if (slot.nullCount > memberCount - i) return fail("null run of " + std::to_string(slot.nullCount) + " passes the end of the members");
                pendingNulls = slot.nullCount - 1;
                continue;
            }
            place(node, true, static_cast<uint32_t>(i), std::move(slot));
        }
        return true;
    }

    // Stores a slot that is not a null run. A reference to an object already registered becomes a
    // node value at once; any other is queued, and its position stays null until run resolves it.
    void place(uint32_t node, bool isMember, uint32_t index, Slot&& slot) {
        if (slot.isReference) {
            if (const uint32_t* target = ids_.find(slot.referenceId)) {
                slot.value = Value::ofNode(*target);
            } else {
                fixups_.push_back({node, isMember, index, slot.referenceId});
                return;
            }
        }
        Node& n = graph_.nodes[node];
        (isMember ? n.members[index] : n.elements[index]) = std::move(slot.value);
    }

    // One record in a member or element position.
    bool readSlot(int depth, Slot& slot) {
        if (depth > limits_.maxDepth) return fail("objects are nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        for (;;) {
            size_t at = pos_;
            uint8_t type = 0;
            if (!readU8(type)) return false;
            switch (type) {
                case BinaryLibrary:
                    // A library record may precede the first record that uses it.
                    if (!readLibrary()) return false;
                    // Loops instead of recursing, so any number of library records here uses no
                    // stack and does not count as nesting.
                    continue;
                // A single null is treated as a run of one, so the callers need just one path for
                // nulls.
                case ObjectNull: slot.nullCount = 1; return true;
                case ObjectNullMultiple256: {
                    // ObjectNullMultiple256 (2.5.6): NullCount as one byte.
                    uint8_t n = 0;
                    if (!readU8(n)) return false;
                    // A run of 0 would be indistinguishable from no run at all, because callers
                    // test nullCount > 0, and would then be placed as a value.
                    if (n == 0) return fail("null run of length 0");
                    slot.nullCount = n;
                    return true;
                }
                case ObjectNullMultiple: {
                    // ObjectNullMultiple (2.5.5): NullCount as Int32.
                    int32_t n = 0;
                    if (!readCount(n, "null count")) return false;
                    if (n == 0) return fail("null run of length 0");
                    slot.nullCount = static_cast<uint32_t>(n);
                    return true;
                }
                case MemberPrimitiveTyped: {
                    // MemberPrimitiveTyped (2.5.1): PrimitiveTypeEnum, Value.
                    PrimitiveType pt{};
                    Primitive p;
                    if (!readPrimitiveType(pt) || !readPrimitive(pt, p)) return false;
                    slot.value = Value::of(std::move(p));
                    return true;
                }
                case MemberReference: {
                    // MemberReference (2.5.3): IdRef; may point forward.
                    if (!readI32(slot.referenceId)) return false;
                    slot.isReference = true;
                    return true;
                }
                default: {
                    // The depth is passed on unchanged, since readClass and readArray already add
                    // one when they call this method for their contents.
                    uint32_t node = 0;
                    if (!readNodeRecord(type, depth, node, at)) return false;
                    slot.value = Value::ofNode(node);
                    return true;
                }
            }
        }
    }

    // Reads the header of any of the four array records into common variables, checks the element
    // count against the input, and only then creates the node and reads the elements.
    bool readArray(uint8_t type, int depth, uint32_t& node) {
        int32_t id = 0;
        ArrayShape shape = ArrayShape::Single;
        std::vector<int32_t> lengths;
        std::vector<int32_t> lowerBounds;
        TypeInfo element;
        if (type == BinaryArray) {
            // BinaryArray (2.4.3.1): ObjectId, BinaryArrayTypeEnum, Rank, Lengths[Rank],
            // LowerBounds[Rank] for the *Offset shapes, TypeEnum, AdditionalTypeInfo.
            uint8_t s = 0;
            int32_t rank = 0;
            if (!readI32(id) || !readU8(s)) return false;
            if (s > static_cast<uint8_t>(ArrayShape::RectangularOffset)) return fail("invalid array shape " + std::to_string(s));
            shape = static_cast<ArrayShape>(s);
            if (!readCount(rank, "array rank")) return false;
            // Checked before the lists of lengths and bounds are sized by it. The rank needs a
            // lower bound too, since with no lengths the product below would stay 1.
            if (rank < 1 || rank > 32) return fail("array rank " + std::to_string(rank) + " is outside 1..32");
            bool single = shape == ArrayShape::Single || shape == ArrayShape::Jagged || shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset;
            if (single && rank != 1) return fail("a single-dimension array declares rank " + std::to_string(rank));
            lengths.resize(static_cast<size_t>(rank));
            for (int32_t& l : lengths)
                if (!readCount(l, "array length")) return false;
            if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset || shape == ArrayShape::RectangularOffset) {
                lowerBounds.resize(static_cast<size_t>(rank));
                for (int32_t& b : lowerBounds)
                    if (!readI32(b)) return false;
            }
            uint8_t t = 0;
            if (!readU8(t)) return false;
            if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return fail("invalid array element type " + std::to_string(t));
            element.type = static_cast<BinaryType>(t);
            if (!readAdditionalInfo(element)) return false;
        } else {
            // ArrayInfo (2.4.2.1): ObjectId, Length; ArraySinglePrimitive adds its type.
            int32_t length = 0;
            if (!readI32(id) || !readCount(length, "array length")) return false;
            lengths.push_back(length);
            if (type == ArraySinglePrimitive) {
                element.type = BinaryType::Primitive;
                if (!readPrimitiveType(element.primitive)) return false;
            } else {
                element.type = type == ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }

        // The product of all lengths, so 3 by 4 gives 12. Testing after each factor prevents
        // overflow: count is at most a 32-bit budget before it is multiplied by a length below
        // 2^31. takeSlots is called there for its error message and fails.
        uint64_t count = 1;
        for (int32_t l : lengths) {
            count *= static_cast<uint64_t>(l);
            if (count > slotBudget_) return takeSlots(count);
        }
        if (element.type == BinaryType::Primitive) {
            int size = primitiveSize(element.primitive);
            // Char and Decimal have no fixed size but take at least one byte each. An Int32 array
            // of 1,000 elements needs 4,000 bytes, and is refused before allocation if fewer are
            // left.
            uint64_t minBytes = count * static_cast<uint64_t>(size == 0 ? 1 : size);
            if (minBytes > left()) return fail("array of " + std::to_string(count) + " elements exceeds the " + std::to_string(left()) + " bytes left");
        }
        if (!takeSlots(count)) return false;

        node = newNode(Node::Kind::Array, id);
        if (!registerId(id, node)) return false;
        {
            Node& n = graph_.nodes[node];
            n.shape = shape;
            n.lengths = std::move(lengths);
            n.lowerBounds = std::move(lowerBounds);
            // Copied, not moved, because the loops below still consult element. The lengths can be
            // moved because count already holds what is needed of them.
            n.elementType = element;
            // The new elements are null values, which is why a null run below only has to advance
            // the index.
            n.elements.resize(static_cast<size_t>(count));
        }
        if (element.type == BinaryType::Primitive) {
            for (uint64_t i = 0; i < count; ++i) {
                Primitive p;
                if (!readPrimitive(element.primitive, p)) return false;
                // Primitive elements are stored back to back without record headers, so they
                // bypass readSlot and cannot be null or references.
                graph_.nodes[node].elements[i] = Value::of(std::move(p));
            }
            return true;
        }
        for (uint64_t i = 0; i < count;) {
            Slot slot;
            if (!readSlot(depth + 1, slot)) return false;
            if (slot.nullCount > 0) {
                if (slot.nullCount > count - i) return fail("null run of " + std::to_string(slot.nullCount) + " passes the end of the array");
                // With 10 elements and a run of 4 at i = 3, 4 <= 7 passes and reading resumes at i
                // = 7. A run may end exactly at the end of the array.
                i += slot.nullCount;
                continue;
            }
            place(node, false, static_cast<uint32_t>(i), std::move(slot));
            ++i;
        }
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    Graph& graph_;
    std::string& error_;
    ReadLimits limits_;
    uint64_t slotBudget_ = 0;
    IdIndex ids_;                                     // object id -> Graph::nodes index
    std::vector<int32_t> libraryIds_;                 // id of each of Graph::libraries, in order (a few)
    IdIndex metadata_;                                // class record object id -> classes index
    std::vector<Fixup> fixups_;
};

}  // namespace

// The reader writes directly into out and error, so both are cleared first; a message left from an
// earlier call would otherwise keep fail from recording the new one.
bool readGraph(const uint8_t* data, size_t size, Graph& out, std::string& error, const ReadLimits& limits) {
    out = Graph{};
    error.clear();
    Reader reader(data, size, out, error, limits);
    if (reader.run()) return true;
    // Drops whatever was built before the failure, so the caller gets an empty graph and not one
    // with unresolved references.
    out = Graph{};
    return false;
}

}  // namespace engine::nrbf
