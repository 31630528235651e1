#pragma once
// Registers the story level's sequences for designer data: the sequence state and queue entry
// records, BaseSequence and its kinds (AnimateSequence, POISequence, ReachLocationSequence,
// UISequence), the level planner and the reward board.

namespace engine {
class TypeRegistry;
}

namespace Mechanics {

void RegisterSequenceTypes(engine::TypeRegistry& registry);

}  // namespace Mechanics
