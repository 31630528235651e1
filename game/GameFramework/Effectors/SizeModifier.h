#pragma once
// Grows (positive) or shrinks (negative) the local scale of the target.

#include <glm/vec3.hpp>

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/EffectorType.h"

namespace GameFramework::Effectors {

class SizeModifier : public BaseEffectorProperty {
public:
    EffectorType effectorType = EffectorType::PositiveEffect;
    bool isAdder = true;
    glm::vec3 addingFactor{0.5f};       ///< added to (positive) or taken from the local scale
    glm::vec3 multiplyingFactor{1.5f};  ///< multiplies (positive) or divides the local scale; no axis 0
    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
