#include "engine/core/Layers.h"

#include <array>
#include <initializer_list>

namespace engine::layers {

namespace {
std::array<std::string, 32>& table() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[kDefault] = "Default";
        n[kUI] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int fromName(std::string_view name) {
    if (name.empty()) return -1;
    const auto& t = table();
    for (int i = 0; i < 32; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? table()[static_cast<size_t>(layer)] : none;
}

void setName(int layer, std::string n) {
    if (layer < 0 || layer >= 32) return;
    // Every world that loads the build list names the same layers again; an unchanged name is
    // not written, so worlds loading side by side on other threads only ever read the table.
    std::string& slot = table()[static_cast<size_t>(layer)];
    if (slot != n) slot = std::move(n);
}

unsigned maskOf(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names)
        if (int l = fromName(n); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace engine::layers
