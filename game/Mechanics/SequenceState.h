#pragma once
// What one sequence of a story level hands to the next: the picture of what to craft, an object
// carried into the sequence (and where it sits relative to the sequence's centre of attention),
// an object to carry on to the following sequence, and whether the last outcome was positive.

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/RenderHandles.h"

namespace engine {
class SceneObject;
}

namespace Mechanics {

struct SequenceState {
    engine::render::TextureHandle objectToCraft;  ///< set in code (pictures are not designer data)
    engine::Ref<engine::SceneObject> objectToCarryOverRightNow;
    glm::vec3 objectOffsetUponCarry{0.0f};  ///< metres, world axes, from the centre of attention
    engine::Ref<engine::SceneObject> objectToCarryOverToNextSequence;
    bool outcomeWasPositive = false;
};

}  // namespace Mechanics
