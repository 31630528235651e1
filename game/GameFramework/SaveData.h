#pragma once
// The game's persistent dictionary: string keys to values, kept in insertion order (the
// order a freshly built dictionary of the class library enumerates, so a save written from
// it matches the real formatter's output).

#include "GameFramework/ShopItemInfo.h"
#include "engine/serialization/NrbfGraph.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using ShopItemList = std::vector<ShopItemInfo>;

/// One stored value. `engine::nrbf::Primitive` keeps a primitive of another type (Double,
/// Int64, ...) that a save file held, so it survives a load and save unchanged.
using SaveValue = std::variant<std::monostate, int32_t, std::string, bool, ShopItemList, engine::nrbf::Primitive>;

class SaveData {
public:
    using Entry = std::pair<std::string, SaveValue>;

    /// Replaces the value when the key exists (keeping its position), appends it otherwise.
    void setEntry(std::string_view key, SaveValue value);
    /// The value, or nullptr when the key is missing (a stored null is a monostate).
    const SaveValue* getEntry(std::string_view key) const;
    /// True when the key exists and its value is not null.
    bool checkEntry(std::string_view key) const;

    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    /// Room for `count` entries without regrowing (a loaded file knows its count up front).
    void reserve(size_t count) { entries_.reserve(count); }
    bool empty() const { return entries_.empty(); }

    /// The dictionary's modification counter as the file format stores it: +1 for every
    /// setEntry, taken over from the file on load.
    int32_t version() const { return version_; }
    void setVersion(int32_t v) { version_ = v; }

    /// Equal entries in equal order; the modification counter is not compared.
    bool operator==(const SaveData& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    int32_t version_ = 0;
};
