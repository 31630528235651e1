/*
 * Holds the area names in a fixed array whose position is the area index, with an empty string
 * marking an unnamed area. define() keeps names unique, so the linear search in index() has at
 * most one match, and mask() turns that match into a bit.
 */
#include "engine/navigation/NavAreas.h"

#include "engine/core/Log.h"

namespace engine {

NavAreas::NavAreas() {
    names_[kWalkable] = "Walkable";
    names_[kNotWalkable] = "Not Walkable";
    names_[kJump] = "Jump";
}

bool NavAreas::define(std::string_view name, int index) {
    if (index < kFirstCustom || index >= kNavMaxAreas) {
        log::error("NavAreas: cannot define area '" + std::string(name) + "' at index " + std::to_string(index) +
                   ": custom areas use indices " + std::to_string(kFirstCustom) + ".." +
                   std::to_string(kNavMaxAreas - 1));
        return false;
    }
    if (name.empty()) {
        log::error("NavAreas: cannot define an area with an empty name at index " + std::to_string(index));
        return false;
    }
    for (int i = 0; i < kNavMaxAreas; ++i) {
        // Skipping the index itself lets an area be defined again with the same name.
        if (i != index && names_[i] == name) {
            log::error("NavAreas: area name '" + std::string(name) + "' is already used by index " +
                       std::to_string(i));
            return false;
        }
    }
    names_[index] = std::string(name);
    return true;
}

int NavAreas::index(std::string_view name) const {
    for (int i = 0; i < kNavMaxAreas; ++i) {
        // Without the empty test, "" would match the first unnamed area.
        if (!name.empty() && names_[i] == name) return i;
    }
    log::warning("NavAreas: unknown area '" + std::string(name) + "'");
    return -1;
}

NavAreaMask NavAreas::mask(std::string_view name) const {
    const int i = index(name);
    return i < 0 ? NavAreaMask{0} : navAreaMask(i);
}

std::string_view NavAreas::name(int index) const {
    if (index < 0 || index >= kNavMaxAreas) return {};
    // The view points into the table, so redefining this area can leave it dangling.
    return names_[index];
}

}  // namespace engine
