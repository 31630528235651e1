/*
 * Reads a haptic clip field in stages (null, type, path, load), and a failing stage reports to the
 * load context and returns false before the value is touched, so an earlier clip survives a bad
 * read.
 */
#include "GameFramework/EC/Presentation/HapticsData.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentPaths.h"
#include "engine/platform/HapticClip.h"

namespace GameFramework::EC {

bool readField(const engine::Json& j, HapticClipAsset& value, engine::LoadContext& ctx) {
    // Null means no clip: it drops one held before and still counts as success.
    if (j.is_null()) {
        value.clip.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.error("expected a haptic clip path");
        return false;
    }
    const std::string relative = j.get<std::string>();
    const std::optional<std::string> path = engine::resolveContentPath(relative);
    if (!path) {
        ctx.error("haptic clip path '" + relative + "' is not a content path");
        return false;
    }
    std::optional<engine::platform::HapticClip> clip = engine::platform::loadHapticClip(*path);
    if (!clip) {
        ctx.error("haptic clip '" + relative + "' could not be loaded");
        return false;
    }
    // Copies of the asset share this one loaded clip.
    value.clip = std::make_shared<const engine::platform::HapticClip>(std::move(*clip));
    return true;
}

}  // namespace GameFramework::EC
