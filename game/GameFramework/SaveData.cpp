/*
 * Stores keyed values in a vector searched from the front, which keeps insertion order.
 */
#include "GameFramework/SaveData.h"

// Replacing a value counts as a modification too, just like adding one.
void SaveData::setEntry(std::string_view key, SaveValue value) {
    // The counter wraps like the class library's Int32 counter.
    version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u);
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

// The pointer leads into entries_, so a later setEntry that appends can invalidate it.
const SaveValue* SaveData::getEntry(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool SaveData::checkEntry(std::string_view key) const {
    const SaveValue* v = getEntry(key);
    return v && !std::holds_alternative<std::monostate>(*v);
}
