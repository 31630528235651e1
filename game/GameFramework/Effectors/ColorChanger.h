#pragma once
// Recolours (or re-materials) every renderer under the target and the renderer on the
// effector's own object. Each use remembers the colours or materials it replaced.

#include <glm/vec4.hpp>

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/MaterialChoice.h"

namespace GameFramework::Effectors {

class ColorChanger : public BaseEffectorProperty {
public:
    bool shouldChangeMaterial = false;
    glm::vec4 switchingColor{1.0f};
    /// Replaces each renderer's material when shouldChangeMaterial.
    MaterialChoice switchingMaterial;

    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
