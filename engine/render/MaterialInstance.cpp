/*
 * Stores named floats and keywords in small vectors searched linearly by exact name, with at most
 * one entry per name.
 */
#include "engine/render/MaterialInstance.h"

#include <algorithm>

namespace engine::render {

// Overwrites in place, so an entry keeps its position in floats() and lookups need only the first
// match.
void MaterialInstance::setFloat(std::string_view name, float value) {
    for (auto& entry : floats_)
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float MaterialInstance::getFloat(std::string_view name, float fallback) const {
    for (const auto& entry : floats_)
        if (entry.first == name) return entry.second;
    return fallback;
}

bool MaterialInstance::hasFloat(std::string_view name) const {
    return std::any_of(floats_.begin(), floats_.end(), [&](const auto& e) { return e.first == name; });
}

// The check makes repeated enabling harmless: one disable undoes any number of enables, as nothing
// is counted.
void MaterialInstance::enableKeyword(std::string_view keyword) {
    if (!isKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void MaterialInstance::disableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool MaterialInstance::isKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace engine::render
