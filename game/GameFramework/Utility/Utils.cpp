#include "GameFramework/Utility/Utils.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/Layers.h"
#include "engine/core/UiRaycaster.h"

namespace GameFramework::Utility::Utils {

float MapToRange(float input, float inputStart, float inputEnd, float outputStart, float outputEnd) {
    if (outputStart > outputEnd) return outputStart + outputEnd - MapToRange(input, inputStart, inputEnd, outputEnd, outputStart);
    if (outputStart == outputEnd) return outputStart;
    // A zero-width input range has no slope; without this guard the result is NaN or infinite.
    if (inputStart == inputEnd) return outputStart;
    const float mapped = (input - inputStart) * ((outputEnd - outputStart) / (inputEnd - inputStart)) + outputStart;
    return std::fmin(std::fmax(mapped, outputStart), outputEnd);
}

namespace {
const std::array<std::string, 57>& suffixes() {
    static const std::array<std::string, 57> table = [] {
        std::array<std::string, 57> t;
        t[0] = "";
        t[1] = "k";
        t[2] = "M";
        t[3] = "B";
        t[4] = "T";
        size_t i = 5;
        for (char first : {'a', 'b'})
            for (char second = 'a'; second <= 'z'; ++second) t[i++] = std::string{first, second};
        return t;
    }();
    return table;
}

std::string formatWhole(double value) {
    char buffer[64];
    if (std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}
}  // namespace

std::string NicifyNumber(double number) {
    const auto& table = suffixes();
    size_t suffix = 0;
    while (number >= 1000.0 && suffix + 1 < table.size()) {
        ++suffix;
        number = std::floor(number / 100.0) / 10.0;
    }
    if (number != std::floor(number)) {
        // Shown without decimals; a value that rounds up to 1000 moves on to the next suffix,
        // so 999 999 reads "1M" rather than "1000k".
        double rounded = std::round(number);
        if (rounded >= 1000.0 && suffix + 1 < table.size()) {
            ++suffix;
            rounded = std::round(rounded / 1000.0);
        }
        return formatWhole(rounded) + table[suffix];
    }
    return formatWhole(number) + table[suffix];
}

bool IsPointerOverUI() {
    engine::World* world = engine::World::current();
    engine::UiRaycaster* raycaster = world ? world->uiRaycaster() : nullptr;
    if (!raycaster) return false;
    // Reused: called by input modes every frame; per thread, as each world runs on its own.
    thread_local std::vector<engine::SceneObject*> hits;
    hits.clear();
    raycaster->raycastAtPointer(hits);
    for (engine::SceneObject* hit : hits)
        if (hit && hit->layer() == engine::layers::kUI) return true;
    return false;
}

}  // namespace GameFramework::Utility::Utils
