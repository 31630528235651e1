/*
 * Looks the view transform up afresh on each call and caches nothing, so a change of main camera
 * shows at the next call. The yaw query uses the same lookup and turns a null into 0 degrees.
 */
#include "GameFramework/InputFramework/InputCamera.h"

#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"

namespace GameFramework::InputFramework {

engine::Transform* InputCameraTransform(engine::World* world) {
    if (!world) return nullptr;
    if (engine::render::CameraComponent* camera = engine::render::CameraComponent::main(*world))
        return &camera->transform();
    if (engine::SceneObject* rig = world->findWithTag(kCameraTransformTag)) return &rig->transform();
    return nullptr;
}

float InputCameraYawDegrees(engine::World* world) {
    engine::Transform* camera = InputCameraTransform(world);
    return camera ? camera->eulerAngles().y : 0.0f;
}

}  // namespace GameFramework::InputFramework
