#pragma once
// A place objects are stacked onto (by Stacker): each new object sits past the ones already
// there, along stackDirection.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace GameFramework::Effectors {

class StackPoint : public engine::Component {
public:
    glm::vec3 stackDirection{0.0f, 1.0f, 0.0f};  ///< per-axis weight of the pile's extent (usually 0 or 1)
    glm::vec3 stackOffset{0.0f};                  ///< metres, added before weighting
    bool stackHasFiniteSize = true;
    int stackSize = 10;  ///< objects a finite stack holds, > 0
    int stackPileCount = 0;
    bool stackIsComplete = false;

    const glm::vec3& StackDirection() const { return stackDirection; }
    const glm::vec3& StackOffset() const { return stackOffset; }
    bool StackHasFiniteSize() const { return stackHasFiniteSize; }
    int StackSize() const { return stackSize; }
    int StackPileCount() const { return stackPileCount; }
    void SetStackPileCount(int count) { stackPileCount = count; }
    bool StackIsComplete() const { return stackIsComplete; }
    void SetStackIsComplete(bool complete) { stackIsComplete = complete; }

    /// Metres: the sum over the children of their renderer's world bounds size, weighted per
    /// axis by stackDirection (children without a renderer add nothing).
    glm::vec3 GetStackBounds() const;
};

}  // namespace GameFramework::Effectors
