/*
 * Fills one type registry by handing it to the registration function of each engine module in
 * turn, starting with the core types.
 */
#include "EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/constraints/ConstraintTypes.h"
#include "engine/core/EventHookHolder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/render/RenderTypes.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"

// Holds no state of its own: the caller owns the registry and lends it by reference for the length
// of the call. An engine module added later needs its own line here to be covered by this
// function.
void RegisterEngineTypes(engine::TypeRegistry& registry) {
    engine::registerCoreTypes(registry);
    engine::render::registerRenderTypes(registry);
    engine::camera::registerCameraTypes(registry);
    engine::registerAnimationTypes(registry);
    engine::registerTweenTypes(registry);
    engine::registerParticleTypes(registry);
    engine::audio::registerAudioTypes(registry);
    engine::ui::registerUiTypes(registry);
    engine::registerPhysicsTypes(registry);
    engine::registerNavigationTypes(registry);
    engine::registerConstraintTypes(registry);
    engine::registerTimelineTypes(registry);
}
