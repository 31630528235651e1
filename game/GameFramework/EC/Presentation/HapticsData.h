#pragma once
#include <memory>
#include <string>

#include "engine/core/LoadContext.h"

namespace engine::platform {
struct HapticClip;
}

namespace GameFramework::EC {

/// A vibration clip asset: in data, a content-relative path to a haptic clip file, or null.
struct HapticClipAsset {
    std::shared_ptr<const engine::platform::HapticClip> clip;
    explicit operator bool() const { return clip != nullptr; }
};
bool readField(const engine::Json& j, HapticClipAsset& value, engine::LoadContext& ctx);

/// One named vibration of an entity.
struct HapticsData {
    std::string name;
    HapticClipAsset hapticsClip;
};

}  // namespace GameFramework::EC
