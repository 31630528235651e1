#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace GameFramework::EC {

/// One visual effect of an entity: an object carrying a particle system, known by its name.
struct VFXData {
    engine::Ref<engine::SceneObject> vFXFile;
    std::string vFXKey;  ///< the object's name, filled at initialisation
};

}  // namespace GameFramework::EC
