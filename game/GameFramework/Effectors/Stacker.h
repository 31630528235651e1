#pragma once
// Stacks the effector's own object onto one of its stack points.

#include <glm/vec3.hpp>
#include <vector>

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/StackPoint.h"

namespace GameFramework::Effectors {

class Stacker : public BaseEffectorProperty {
public:
    std::vector<engine::Ref<StackPoint>> stackPoints;
    glm::vec3 rotationAfterStacking{0.0f};  ///< Euler degrees
    glm::vec3 scaleAfterStacking{1.0f};
    bool nextStackUponCompletionOfPreviousOnly = true;
    int currentStack = -1;  ///< index into stackPoints of the last choice
    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
