/*
 * Converts SaveData to and from the class library's binary object graph. Writing hands out object
 * ids from one counter, puts the dictionary and its pairs out directly and queues shop lists,
 * whose arrays and items follow later. Reading parses the whole graph first, then walks from the
 * root's saveDict to the key/value pairs and maps each value to a SaveValue. A broken structure
 * fails the load, while a single value of unknown form is logged and dropped.
 */
#include "GameFramework/SaveFileFormat.h"

#include "engine/core/Log.h"
#include "engine/serialization/NrbfWriter.h"

#include <deque>
#include <limits>

namespace nrbf = engine::nrbf;

namespace {

// Type names of the class library's collection classes, as its formatter writes them.
#define HAT_CORLIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
// These texts are part of the file format and must match exactly for the class library to find its
// types. The reader here does not compare them; it goes by member names.
constexpr std::string_view kDictionaryType =
    "System.Collections.Generic.Dictionary`2[[System.String, " HAT_CORLIB "],[System.Object, " HAT_CORLIB "]]";
constexpr std::string_view kComparerType = "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " HAT_CORLIB "]]";
constexpr std::string_view kPairType =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " HAT_CORLIB "],[System.Object, " HAT_CORLIB "]]";
constexpr std::string_view kPairArrayType =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " HAT_CORLIB "],[System.Object, " HAT_CORLIB "]][]";
#undef HAT_CORLIB

// The bucket-table size a dictionary reaches when `count` entries are added one by one:
// 3 on the first add, then the smallest table prime >= twice the size on each overflow.
int32_t bucketTableSize(size_t count) {
    // Sizes reached by growth run 3, 7, 17, 37, 89 and so on: doubling 3 asks for at least 6 and
    // gets 7, doubling 7 asks for 14 and gets 17. The other entries are needed because the table
    // is the class library's own.
    static constexpr int32_t kPrimes[] = {
        3,      7,      11,     17,     23,     29,      37,      47,      59,      71,      89,      107,     131,
        163,    197,    239,    293,    353,    431,     521,     631,     761,     919,     1103,    1327,    1597,
        1931,   2333,   2801,   3371,   4049,   4861,    5839,    7013,    8419,    10103,   12143,   14591,   17519,
        21023,  25229,  30293,  36353,  43627,  52361,   62851,   75431,   90523,   108631,  130363,  156437,  187751,
        225307, 270371, 324449, 389357, 467237, 560689,  672827,  807403,  968897,  1162687, 1395263, 1674319, 2009191,
        2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    auto primeAtLeast = [](int64_t n) -> int64_t {
        for (int32_t p : kPrimes)
            if (p >= n) return p;
        // Growing past 5999471 asks for at least 11998942, beyond the last table entry. `n | 1`
        // makes the start odd, so steps of 2 skip the even numbers and odd divisors are enough.
        for (int64_t c = n | 1;; c += 2) {  // past the table: the class library's own search
            bool prime = true;
            for (int64_t d = 3; d * d <= c; d += 2)
                if (c % d == 0) {
                    prime = false;
                    break;
                }
            // A prime whose predecessor is a multiple of 101 is passed over, as the class library
            // does; otherwise the written size could differ from its own.
            if (prime && (c - 1) % 101 != 0) return c;
        }
    };
    // Nothing has been allocated before the first add, so an empty dictionary has size 0, not 3.
    // Counts 1 to 3 give 3, count 4 gives 7 and count 8 gives 17.
    if (count == 0) return 0;
    int64_t size = 3;
    while (static_cast<size_t>(size) < count) size = primeAtLeast(2 * size);
    return static_cast<int32_t>(size);
}

// A list grown by single adds: capacity 4, doubling.
int32_t listCapacity(size_t count) {
    // An empty list has no capacity yet; 3 items give 4 and 5 items give 8.
    if (count == 0) return 0;
    int64_t c = 4;
    while (static_cast<size_t>(c) < count) c *= 2;
    return static_cast<int32_t>(c);
}

// Emits the save graph in the formatter's order: objects are numbered when first met and
// written breadth-first; key/value structs stand inline under negative ids.
class SaveWriter {
public:
    // The writer appends to `out` and keeps only a view of the library name, so both must outlive
    // it. It serves one write, because ids and remembered class descriptions carry on from the
    // previous state.
    SaveWriter(std::vector<uint8_t>& out, std::string_view library) : w_(out), library_(library) {}

    void write(const SaveData& data) {
        // Ids are taken before the objects are written, so that a reference can point forward.
        // Root, library and dictionary get 1, 2 and 3, the comparer 4 and, if there are entries,
        // the pair array 5.
        const int32_t root = next_++;
        const int32_t lib = next_++;
        const int32_t dict = next_++;
        w_.header(root);
        w_.library(lib, library_);
        lib_ = lib;
        w_.classWithMembersAndTypes(root, "SaveData", {{"saveDict", nrbf::BinaryType::SystemClass, {}, kDictionaryType, 0}}, lib);
        w_.reference(dict);

        const int32_t comparer = next_++;
        const size_t count = data.size();
        const int32_t pairs = count > 0 ? next_++ : 0;
        const nrbf::MemberSpec version{"Version", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, {}, 0};
        const nrbf::MemberSpec comparerSpec{"Comparer", nrbf::BinaryType::SystemClass, {}, kComparerType, 0};
        const nrbf::MemberSpec hashSize{"HashSize", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, {}, 0};
        // An empty dictionary has no KeyValuePairs member at all. The values written next must
        // follow the order of this member list, so both places have to test count the same way.
        if (count > 0) {
            w_.systemClassWithMembersAndTypes(
                dict, kDictionaryType,
                {version, comparerSpec, hashSize, {"KeyValuePairs", nrbf::BinaryType::SystemClass, {}, kPairArrayType, 0}});
        } else {
            w_.systemClassWithMembersAndTypes(dict, kDictionaryType, {version, comparerSpec, hashSize});
        }
        w_.primitiveRaw(nrbf::Primitive::int32(data.version()));
        w_.reference(comparer);
        // Worked out from the entry count alone; a size found in a loaded file is not kept.
        w_.primitiveRaw(nrbf::Primitive::int32(bucketTableSize(count)));
        if (count > 0) w_.reference(pairs);
        w_.systemClassWithMembersAndTypes(comparer, kComparerType, {});

        if (count > 0) {
            w_.binaryArray(pairs, nrbf::ArrayShape::Single, {static_cast<int32_t>(count)}, {},
                           {{}, nrbf::BinaryType::SystemClass, {}, kPairType, 0});
            int32_t pairMeta = 0;
            for (const SaveData::Entry& e : data.entries()) {
                // Pairs share the counter but carry its negative. The first pair is -6 and its key
                // string 7; if its value is an integer, which takes no id, the next pair is -8.
                const int32_t id = -(next_++);
                // The first pair carries the member description, and later pairs only point back
                // to its id.
                if (pairMeta == 0) {
                    w_.systemClassWithMembersAndTypes(id, kPairType,
                                                      {{"key", nrbf::BinaryType::String, {}, {}, 0},
                                                       {"value", nrbf::BinaryType::Object, {}, {}, 0}});
                    pairMeta = id;
                } else {
                    w_.classWithId(id, pairMeta);
                }
                w_.objectString(next_++, e.first);
                writeValue(e.second);
            }
        }
        // First in, first out gives the breadth-first order: with two lists, both list objects
        // come first, then both arrays, then the items of the first list and those of the second.
        // The entry is copied before the pop because writePending adds to the queue.
        while (!queue_.empty()) {
            Pending p = queue_.front();
            queue_.pop_front();
            writePending(p);
        }
        w_.messageEnd();
    }

private:
    // `list` points into the SaveData being written, which must stay unchanged until the queue is
    // empty. `index` matters for Item alone.
    struct Pending {
        enum class Kind { List, Items, Item } kind;
        int32_t id;
        const ShopItemList* list;
        size_t index;
    };

    // Each value fills exactly one member slot. The slot is declared as Object, so primitives are
    // written together with their type, unlike the raw ones in members of a declared type. A list
    // leaves just a reference here and is written from the queue.
    void writeValue(const SaveValue& v) {
        if (std::holds_alternative<std::monostate>(v)) {
            w_.nulls(1);
        } else if (const int32_t* i = std::get_if<int32_t>(&v)) {
            w_.primitiveTyped(nrbf::Primitive::int32(*i));
        } else if (const bool* b = std::get_if<bool>(&v)) {
            w_.primitiveTyped(nrbf::Primitive::boolean(*b));
        } else if (const std::string* s = std::get_if<std::string>(&v)) {
            w_.objectString(next_++, *s);
        } else if (const nrbf::Primitive* p = std::get_if<nrbf::Primitive>(&v)) {
            w_.primitiveTyped(*p);
        } else if (const ShopItemList* list = std::get_if<ShopItemList>(&v)) {
            const int32_t id = next_++;
            queue_.push_back({Pending::Kind::List, id, list, 0});
            w_.reference(id);
        }
    }

    void writePending(const Pending& p) {
        const int32_t size = static_cast<int32_t>(p.list->size());
        switch (p.kind) {
            case Pending::Kind::List: {
                // 0 can stand for "not described yet" because ids start at 1. The first list
                // writes the full description, and later lists refer to it; itemMeta_ works the
                // same way for items.
                if (listMeta_ == 0) {
                    const std::string listType = "System.Collections.Generic.List`1[[ShopItemInfo, " + std::string(library_) + "]]";
                    w_.systemClassWithMembersAndTypes(
                        p.id, listType,
                        {{"_items", nrbf::BinaryType::Class, {}, "ShopItemInfo[]", lib_},
                         {"_size", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, {}, 0},
                         {"_version", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, {}, 0}});
                    listMeta_ = p.id;
                } else {
                    w_.classWithId(p.id, listMeta_);
                }
                const int32_t items = next_++;
                queue_.push_back({Pending::Kind::Items, items, p.list, 0});
                w_.reference(items);
                w_.primitiveRaw(nrbf::Primitive::int32(size));
                w_.primitiveRaw(nrbf::Primitive::int32(size));  // one modification per add
                break;
            }
            case Pending::Kind::Items: {
                // The array is as long as the list's capacity, not its size. Five items give 8
                // slots: five references followed by three nulls.
                const int32_t capacity = listCapacity(p.list->size());
                w_.binaryArray(p.id, nrbf::ArrayShape::Single, {capacity}, {}, {{}, nrbf::BinaryType::Class, {}, "ShopItemInfo", lib_});
                for (size_t i = 0; i < p.list->size(); ++i) {
                    // Every item of the array gets its id here, before any item body is written,
                    // so the ids of the item names come after them.
                    const int32_t id = next_++;
                    queue_.push_back({Pending::Kind::Item, id, p.list, i});
                    w_.reference(id);
                }
                if (capacity > size) w_.nulls(capacity - size);
                break;
            }
            case Pending::Kind::Item: {
                const ShopItemInfo& item = (*p.list)[p.index];
                if (itemMeta_ == 0) {
                    w_.classWithMembersAndTypes(p.id, "ShopItemInfo",
                                                {{"itemName", nrbf::BinaryType::String, {}, {}, 0},
                                                 {"itemCost", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, {}, 0},
                                                 {"isItemBought", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean, {}, 0}},
                                                lib_);
                    itemMeta_ = p.id;
                } else {
                    w_.classWithId(p.id, itemMeta_);
                }
                w_.objectString(next_++, item.itemName);
                w_.primitiveRaw(nrbf::Primitive::int32(item.itemCost));
                w_.primitiveRaw(nrbf::Primitive::boolean(item.isItemBought));
                break;
            }
        }
    }

    nrbf::Writer w_;
    std::string_view library_;
    int32_t next_ = 1;
    int32_t lib_ = 0;
    int32_t listMeta_ = 0;
    int32_t itemMeta_ = 0;
    std::deque<Pending> queue_;
};

// ---- reading ----

bool fitsInt32(const nrbf::Primitive& p, int32_t& out) {
    // Integers of any width are accepted when the value fits. On false `out` keeps its old value,
    // which readSaveFile relies on for a default version of 0.
    if (p.type == nrbf::PrimitiveType::Char || p.type == nrbf::PrimitiveType::Decimal || p.type == nrbf::PrimitiveType::Boolean ||
        p.type == nrbf::PrimitiveType::Single || p.type == nrbf::PrimitiveType::Double || p.type == nrbf::PrimitiveType::DateTime ||
        p.type == nrbf::PrimitiveType::TimeSpan)
        return false;
    // Has to come before the signed conversion: 18446744073709551615 taken as signed is -1, which
    // would pass the range test below.
    if (p.type == nrbf::PrimitiveType::UInt64 && p.bits > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    int64_t v = p.asSignedInteger();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Accepts null, so the result of a member lookup can be passed in directly; a missing member and
// one that is not a primitive both give null.
const nrbf::Primitive* primitiveOf(const nrbf::Value* v) {
    return v && v->kind == nrbf::Value::Kind::Primitive ? &v->primitive : nullptr;
}

// A list of shop items: a class with `_items` (array) and `_size` whose first `_size`
// elements are classes with itemName, itemCost and isItemBought. Returns false when the
// value is not that shape (`why` says what differs).
bool readShopList(const nrbf::Graph& g, const nrbf::Node& list, ShopItemList& out, std::string& why) {
    const nrbf::Node* items = g.node(g.member(list, "_items") ? *g.member(list, "_items") : nrbf::Value{});
    const nrbf::Primitive* sizeValue = primitiveOf(g.member(list, "_size"));
    int32_t size = 0;
    if (!items || items->kind != nrbf::Node::Kind::Array || !sizeValue || !fitsInt32(*sizeValue, size)) {
        why = "a " + g.classOf(list).name + " that is not a list";
        return false;
    }
    // The array may be longer than the list because it includes spare capacity: size 5 in an array
    // of 8 is fine, size 9 is refused. The check also keeps the element access below within
    // bounds.
    if (size < 0 || static_cast<size_t>(size) > items->elements.size()) {
        why = "a list whose size " + std::to_string(size) + " is outside its array of " + std::to_string(items->elements.size());
        return false;
    }
    out.clear();
    out.reserve(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        const nrbf::Node* item = g.node(items->elements[static_cast<size_t>(i)]);
        if (!item || item->kind != nrbf::Node::Kind::Class) {
            why = "a list whose element " + std::to_string(i) + " is not a shop item";
            return false;
        }
        const nrbf::Value* name = g.member(*item, "itemName");
        const nrbf::Primitive* cost = primitiveOf(g.member(*item, "itemCost"));
        const nrbf::Primitive* bought = primitiveOf(g.member(*item, "isItemBought"));
        ShopItemInfo info;
        // The cost may be any integer type that fits 32 bits, but the bought flag must be a real
        // Boolean. A null name is allowed; a name that is neither null nor a string is not.
        if (!name || !cost || !bought || !fitsInt32(*cost, info.itemCost) || bought->type != nrbf::PrimitiveType::Boolean ||
            (!name->isNull() && !g.string(*name))) {
            why = "a list whose element " + std::to_string(i) + " is not a shop item";
            return false;
        }
        // A null name becomes an empty string, and is written back as one on the next save.
        info.itemName = name->isNull() ? std::string() : *g.string(*name);
        info.isItemBought = bought->asBool();
        out.push_back(std::move(info));
    }
    return true;
}

// Maps one dictionary value; false (with `why`) when this game has no form for it.
bool readValue(const nrbf::Graph& g, const nrbf::Value& v, SaveValue& out, std::string& why) {
    switch (v.kind) {
        case nrbf::Value::Kind::Null: out = std::monostate{}; return true;
        case nrbf::Value::Kind::Primitive:
            // Nothing is narrowed here: an Int64 holding 7 stays a Primitive, so it is saved again
            // with its own type. Code that asks for an int32_t, such as PlayerController::onStart,
            // does not find one in it.
            if (v.primitive.type == nrbf::PrimitiveType::Int32)
                out = v.primitive.asInt32();
            else if (v.primitive.type == nrbf::PrimitiveType::Boolean)
                out = v.primitive.asBool();
            else
                out = v.primitive;
            return true;
        case nrbf::Value::Kind::Node: break;
    }
    const nrbf::Node& n = g.nodes[v.node];
    if (n.kind == nrbf::Node::Kind::String) {
        out = n.text;
        return true;
    }
    if (n.kind == nrbf::Node::Kind::Array) {
        why = "an array";
        return false;
    }
    // What remains is a class, and it is tried as a shop list whatever its name. Reading into a
    // local list leaves `out` untouched on failure.
    ShopItemList list;
    if (!readShopList(g, n, list, why)) return false;
    out = std::move(list);
    return true;
}

}  // namespace

std::vector<uint8_t> writeSaveFile(const SaveData& data, std::string_view libraryName) {
    std::vector<uint8_t> out;
    // Just an estimate to save regrowing: 10 entries reserve 1664 bytes, and the vector still
    // grows when long strings or lists need more.
    out.reserve(1024 + data.size() * 64);
    SaveWriter(out, libraryName).write(data);
    return out;
}

// Gives nullopt with `error` filled when the graph or the dictionary's structure cannot be read.
// Values this game has no form for do not fail the load.
std::optional<SaveData> readSaveFile(std::span<const uint8_t> bytes, std::string& error) {
    nrbf::Graph g;
    if (!nrbf::readGraph(bytes.data(), bytes.size(), g, error)) return std::nullopt;

    const nrbf::Node* root = g.rootNode();
    const nrbf::Value* dictValue = root ? g.member(*root, "saveDict") : nullptr;
    if (!dictValue) {
        std::string what = !root ? "nothing" : root->kind == nrbf::Node::Kind::Class ? "a " + g.classOf(*root).name : root->kind == nrbf::Node::Kind::String ? "a string" : "an array";
        error = "the root object is " + what + ", not a SaveData (no saveDict member)";
        return std::nullopt;
    }
    SaveData data;
    if (dictValue->isNull()) return data;  // a dictionary never created: nothing stored
    const nrbf::Node* dict = g.node(*dictValue);
    // HashSize serves as the mark of a dictionary because KeyValuePairs is missing from an empty
    // one.
    if (!dict || dict->kind != nrbf::Node::Kind::Class || !g.member(*dict, "HashSize")) {
        error = "saveDict is not a dictionary";
        return std::nullopt;
    }
    int32_t version = 0;
    // A version that is missing or does not fit 32 bits leaves 0, since the counter is not worth
    // losing the entries for.
    if (const nrbf::Primitive* v = primitiveOf(g.member(*dict, "Version"))) fitsInt32(*v, version);

    const nrbf::Value* pairsValue = g.member(*dict, "KeyValuePairs");
    if (pairsValue && !pairsValue->isNull()) {
        const nrbf::Node* pairs = g.node(*pairsValue);
        if (!pairs || pairs->kind != nrbf::Node::Kind::Array) {
            error = "the dictionary's KeyValuePairs is not an array";
            return std::nullopt;
        }
        data.reserve(pairs->elements.size());
        for (size_t i = 0; i < pairs->elements.size(); ++i) {
            const nrbf::Node* pair = g.node(pairs->elements[i]);
            const nrbf::Value* key = pair ? g.member(*pair, "key") : nullptr;
            const nrbf::Value* value = pair ? g.member(*pair, "value") : nullptr;
            const std::string* keyText = key ? g.string(*key) : nullptr;
            // A null value passes, because the member itself exists; it is stored as a monostate.
            if (!keyText || !value) {
                error = "dictionary entry " + std::to_string(i) + " has no string key and value";
                return std::nullopt;
            }
            SaveValue mapped;
            std::string why;
            if (!readValue(g, *value, mapped, why)) {
                engine::log::warning("Save file: the value of key \"" + *keyText + "\" is " + why + ", which this game cannot keep; it is dropped.");
                // The dropped key is not in the result, so a save written from it no longer
                // contains that entry.
                continue;
            }
            if (data.getEntry(*keyText))
                engine::log::warning("Save file: key \"" + *keyText + "\" appears twice; the later value is kept.");
            // For a repeated key setEntry keeps the first position and takes the later value.
            data.setEntry(*keyText, std::move(mapped));
        }
    }
    // Must come after the loop, since each setEntry adds one: with three entries, a stored version
    // of 9 set beforehand would end as 12.
    data.setVersion(version);
    return data;
}
