#include "Widgets/LookAtCamera.h"

#include "engine/render/CameraComponent.h"

void LookAtCamera::onAfterFrame() {
    const engine::render::CameraComponent* camera = engine::render::CameraComponent::main(world());
    if (!camera) return;
    // Looking at position + forward with the camera's own up is exactly the camera's rotation;
    // taking it directly avoids the degenerate case of a camera looking straight down.
    transform().setRotation(camera->transform().rotation());
}
