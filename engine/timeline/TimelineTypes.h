#pragma once
// Data bindings of the timeline facility: PlayableDirector, the TimelineClip base and the
// engine's clip kinds (ActivationClip, CameraClip, AnimatorClip, AudioSourceClip, MoveClip).

namespace engine {

class TypeRegistry;

/// Registers the director and the clips. Call once at start-up (again is harmless).
void registerTimelineTypes(TypeRegistry& registry);

}  // namespace engine
