#pragma once
// Marks a scene object as a character of a story level (a customer at the bar, a speaker), so
// scenes and tools can find the characters among the props.

#include "engine/core/Component.h"

namespace Mechanics {

class Character : public engine::Component {};

}  // namespace Mechanics
