/*
 * Turns a save dictionary into one JSON object and back, and runs the two commands built on that.
 * For a dump, a size-limited read feeds the save decoder and the result is printed as JSON; for a
 * write, JSON text is parsed into a dictionary, measured in its encoded form and only then stored.
 * Values are sorted by their JSON kind on the way back, so some types change in a round trip: a
 * Single returns as a Double, and a Char or Decimal as a plain string.
 */
#include "SaveJson.h"

#include "GameFramework/SaveFileFormat.h"
#include "GameFramework/SaveFileStore.h"
#include "engine/platform/WholeFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <ostream>

namespace nrbf = engine::nrbf;
using Json = nlohmann::ordered_json;

namespace {

// Char and Decimal go out as their stored text, so a decimal is not squeezed through a double. The
// integer types other than UInt64 share the signed path in the default case.
Json primitiveToJson(const nrbf::Primitive& p) {
    switch (p.type) {
        case nrbf::PrimitiveType::Boolean: return p.asBool();
        case nrbf::PrimitiveType::Char:
        case nrbf::PrimitiveType::Decimal: return p.text;
        case nrbf::PrimitiveType::Single:
        case nrbf::PrimitiveType::Double: {
            double d = p.asDouble();
            // JSON has no NaN or infinity, so those become null, and saveDataFromJson reads null
            // as an empty entry.
            return std::isfinite(d) ? Json(d) : Json(nullptr);
        }
        // Kept unsigned because values from 2^63 up would turn negative on the signed path below.
        case nrbf::PrimitiveType::UInt64: return p.bits;
        default: return p.asSignedInteger();
    }
}

Json valueToJson(const SaveValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    if (const nrbf::Primitive* p = std::get_if<nrbf::Primitive>(&v)) return primitiveToJson(*p);
    if (const ShopItemList* list = std::get_if<ShopItemList>(&v)) {
        Json items = Json::array();
        for (const ShopItemInfo& item : *list)
            items.push_back({{"itemName", item.itemName}, {"itemCost", item.itemCost}, {"isItemBought", item.isItemBought}});
        return items;
    }
    // Anything that matched none of the alternatives above ends as null.
    return nullptr;
}

// All three members must be present with the right kind; extra members are ignored. The item is
// assigned only after every check has passed, so a refusal leaves it unchanged.
bool shopItemFromJson(const Json& j, ShopItemInfo& item) {
    if (!j.is_object()) return false;
    auto name = j.find("itemName");
    auto cost = j.find("itemCost");
    auto bought = j.find("isItemBought");
    if (name == j.end() || !name->is_string() || cost == j.end() || !cost->is_number_integer() || bought == j.end() || !bought->is_boolean())
        return false;
    int64_t c = cost->get<int64_t>();
    // The conversion to int64_t wraps for huge unsigned numbers: 18446744073709551615 becomes -1,
    // which the signed range check below would accept. Testing the unsigned value first stops
    // that.
    if (cost->is_number_unsigned() && cost->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    if (c < std::numeric_limits<int32_t>::min() || c > std::numeric_limits<int32_t>::max()) return false;
    item.itemName = name->get<std::string>();
    item.itemCost = static_cast<int32_t>(c);
    item.isItemBought = bought->get<bool>();
    return true;
}

// A JSON rendering of the largest save the game reads stays well below this.
constexpr std::uintmax_t kMaxJsonInputBytes = 16u * 1024u * 1024u;

/// The engine's bounded read, with the tool's wording for each refusal.
bool readFile(const char* path, std::uintmax_t limit, std::vector<uint8_t>& bytes, std::string& why) {
    engine::platform::BoundedRead read = engine::platform::readFileAtMost(path, limit);
    switch (read.failure) {
        // The bytes are handed over only on success; every other case fills in the reason and
        // falls through to the false return.
        case engine::platform::ReadFailure::None: bytes = std::move(read.bytes); return true;
        case engine::platform::ReadFailure::Missing:
        case engine::platform::ReadFailure::Unreadable: why = "cannot open " + std::string(path); break;
        case engine::platform::ReadFailure::NotAFile: why = std::string(path) + ": not a regular file"; break;
        case engine::platform::ReadFailure::TooLarge:
            why = std::string(path) + ": larger than " + std::to_string(limit) + " bytes";
            break;
    }
    return false;
}

}  // namespace

std::string saveDataToJson(const SaveData& data) {
    Json j = Json::object();
    for (const SaveData::Entry& e : data.entries()) j[e.first] = valueToJson(e.second);
    // Output is a single line with non-ASCII text left as UTF-8. Invalid UTF-8 is replaced instead
    // of making dump throw, so such a string does not come back byte for byte.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool saveDataFromJson(std::string_view text, SaveData& out, std::string& error) {
    // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "the top level must be a JSON object";
        return false;
    }
    // Earlier entries are dropped only once the top level is known to be an object. A failure
    // further down leaves the entries read so far, so callers must use the result only on true.
    out = SaveData{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Json& v = it.value();
        const std::string& key = it.key();
        if (v.is_null()) {
            out.setEntry(key, std::monostate{});
        } else if (v.is_boolean()) {
            out.setEntry(key, v.get<bool>());
        } else if (v.is_string()) {
            out.setEntry(key, v.get<std::string>());
        } else if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            // This case has to come before the general integer one, which also matches unsigned
            // numbers and would wrap them. 9223372036854775808, one above the int64_t maximum,
            // lands here.
            nrbf::Primitive p;
            p.type = nrbf::PrimitiveType::UInt64;
            p.bits = v.get<uint64_t>();
            out.setEntry(key, p);
        } else if (v.is_number_integer()) {
            // The narrowest type wins: 2147483647 is stored as Int32, 2147483648 as Int64.
            int64_t n = v.get<int64_t>();
            if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
                out.setEntry(key, static_cast<int32_t>(n));
            else
                out.setEntry(key, nrbf::Primitive::int64(n));
        } else if (v.is_number_float()) {
            // A number written with a fraction or exponent stays a Double even when whole, as 2.0
            // does.
            out.setEntry(key, nrbf::Primitive::float64(v.get<double>()));
        } else if (v.is_array()) {
            // An empty array gives an empty shop list. One bad item rejects the whole document,
            // and the message names its zero-based index.
            ShopItemList list;
            for (size_t i = 0; i < v.size(); ++i) {
                ShopItemInfo item;
                if (!shopItemFromJson(v[i], item)) {
                    error = "\"" + key + "\"[" + std::to_string(i) +
                            "]: expected {\"itemName\": string, \"itemCost\": 32-bit integer, \"isItemBought\": boolean}";
                    return false;
                }
                list.push_back(std::move(item));
            }
            out.setEntry(key, std::move(list));
        } else {
            error = "\"" + key + "\": objects are not save values (use a list of shop items)";
            return false;
        }
    }
    return true;
}

// Returns 0 on success, 1 when a step fails, with a line on err, and 2 with the usage text when
// the command or the argument count does not match exactly.
int runSaveTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && argc == 3) {
        std::vector<uint8_t> bytes;
        std::string why;
        if (!readFile(argv[2], kMaxSaveFileBytes, bytes, why)) {
            err << "hatarena-save: " << why << "\n";
            return 1;
        }
        std::optional<SaveData> data = readSaveFile(bytes, why);
        if (!data) {
            err << "hatarena-save: " << argv[2] << ": " << why << "\n";
            return 1;
        }
        out << saveDataToJson(*data) << "\n";
        return 0;
    }
    if (command == "write" && argc == 4) {
        std::vector<uint8_t> bytes;
        std::string why;
        if (!readFile(argv[2], kMaxJsonInputBytes, bytes, why)) {
            err << "hatarena-save: " << why << "\n";
            return 1;
        }
        SaveData data;
        // The view borrows the bytes without copying, so they must outlive the call. An empty file
        // fails here as invalid JSON.
        if (!saveDataFromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), data, why)) {
            err << "hatarena-save: " << argv[2] << ": " << why << "\n";
            return 1;
        }
        // The game treats a larger file as damaged: refuse to make one.
        if (const std::size_t size = writeSaveFile(data).size(); size > kMaxSaveFileBytes) {
            err << "hatarena-save: " << argv[2] << ": the save would be " << size << " bytes; the game reads at most "
                << kMaxSaveFileBytes << "\n";
            return 1;
        }
        // First touch of the output path: unreadable input, bad JSON or an oversized save all
        // return before it, leaving an existing file as it was.
        if (!storeSaveFile(argv[3], data)) {
            err << "hatarena-save: cannot write " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    err << "usage: hatarena-save dump FILE\n       hatarena-save write IN.json OUT\n";
    return 2;
}
