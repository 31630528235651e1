/*
 * Builds a vertex-coloured quad and attaches it to the main camera at start. The camera is moved
 * as well, so a pose it was given earlier is lost. Without a main camera the quad is still set up,
 * at its fixed place in the world.
 */
#include "Widgets/GradientBg.h"

#include <glm/ext/quaternion_float.hpp>

#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

engine::render::MeshData GradientBg::BuildQuad() {
    engine::render::MeshData mesh;
    mesh.positions = {{0.0f, 0.0f, 0.0f}, {0.25f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.0f}, {0.0f, 0.25f, 0.0f}};
    // Points back towards a viewer at the origin and agrees with the winding of the triangles
    // below.
    mesh.normals.assign(4, glm::vec3(0.0f, 0.0f, -1.0f));
    const glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};
    const glm::vec4 cyan{0.0f, 1.0f, 1.0f, 1.0f};
    mesh.colors = {green, green, cyan, cyan};
    // The two triangles 0-1-2 and 2-3-0, wound so that their front faces the camera at the
    // origin: the renderer culls back faces, and in the order 0-1-2 the quad faces away.
    mesh.indices = {0, 2, 1, 2, 0, 3};
    return mesh;
}

void GradientBg::onStart() {
    const glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};
    transform().setPositionAndRotation({0.0f, 0.0f, 1.0f}, identity);
    if (engine::render::CameraComponent* camera = engine::render::CameraComponent::main(world())) {
        // Comes before setParent: with the camera at the origin and unrotated, the quad's offset
        // from it is (0, 0, 1).
        camera->transform().setPositionAndRotation(glm::vec3(0.0f), identity);
        transform().setParent(&camera->transform(), true);
    }
    auto& rendering = world().getOrAddSystem<engine::render::RenderSystem>();
    auto* renderer = getComponent<engine::render::MeshRenderer>();
    // An existing renderer is reused, and its mesh, colour and shadow flag are overwritten below.
    if (!renderer) renderer = sceneObject().addComponent<engine::render::MeshRenderer>();
    renderer->setMesh(rendering.renderer().createMesh(BuildQuad()));
    renderer->setColor({1.0f, 1.0f, 1.0f, 1.0f});
    renderer->castShadow = false;
}
