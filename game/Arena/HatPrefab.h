#pragma once
#include <memory>

#include "Arena/HatType.h"

namespace engine {
class Template;
}

/// Which hat template belongs to a HatType (one entry of the session's hat list).
struct HatPrefab {
    HatType hatType = HatType::HammerHat;
    std::shared_ptr<const engine::Template> hatPrefab;
};
