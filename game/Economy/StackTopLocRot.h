#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"

class Stack;

/// Where the next item of a stack goes: world position and rotation, and the stack.
struct StackTopLocRot {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<Stack> StackRef;
};
