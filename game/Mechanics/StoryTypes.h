#pragma once
// Registers the story mechanics for designer data: the cinematics, dialog choice, speech and
// drag view managers with their definitions and records, the speech bubble, and the cutscene
// clips (DialogChoiceClip, DeactivateClip, EventHookClip).

namespace engine {
class TypeRegistry;
}

namespace Mechanics {

void RegisterStoryTypes(engine::TypeRegistry& registry);

}  // namespace Mechanics
