// Draw calls of an arena frame on the real GL renderer (SDL's offscreen driver: a GLES 3 context
// over EGL, no window on screen), for the match's 4 fighters and for a crowded 25. The scene is
// an arena's (the 12 m floor, four walls, props and pickups) and the fighters, each a capsule body
// with a hat cone, a ring and a blob shadow, seen by the main camera (tag "MainCamera") where the
// arenas' follow camera puts it for a player at the centre: 9 m up, 7 m back, looking at a point
// 1.5 m ahead of the player. The fighters stand on a grid of 1.1 m cells around that point; the
// setup checks that the camera sees every one of them (its centre on screen, in front) and that
// the renderer drew at least their meshes, so the count is that of a frame that really draws
// them. Reported per frame: draw calls, instanced batches, meshes submitted and culled; the time
// is the CPU side of the frame plus llvmpipe's drawing.

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/LightSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;
using namespace engine::render;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kProps = 12;
constexpr glm::vec3 kLookAt{0.0f, 0.5f, 1.5f};  // the follow camera's target for a player at the origin

glm::vec3 fighterPosition(int i) { return kLookAt + glm::vec3(-2.2f + 1.1f * float(i % 5), -0.5f, -2.2f + 1.1f * float(i / 5)); }

MeshRenderer& mesh(World& world, const char* name, PrimitiveShape shape, glm::vec3 position, Transform* parent = nullptr) {
    SceneObject& o = world.createObject(name, parent);
    o.transform().setLocalPosition(position);
    MeshRenderer* r = o.addComponent<MeshRenderer>();
    r->shape = shape;
    return *r;
}

void buildArena(World& world, int fighters) {
    SceneObject& camera = world.createObject("Main Camera");
    camera.setTag(CameraComponent::kMainCameraTag);
    camera.transform().setPosition({0.0f, 9.0f, -7.0f});
    camera.transform().lookAt(kLookAt);
    auto* lens = camera.addComponent<CameraComponent>();
    lens->fieldOfView = 50.0f;
    lens->nearClip = 0.3f;
    lens->farClip = 200.0f;
    world.createObject("Light").addComponent<LightSettings>()->intensity = 0.9f;

    MeshRenderer& floor = mesh(world, "Floor", PrimitiveShape::Box, glm::vec3(0.0f, -0.5f, 0.0f));
    floor.boxSize = {12.0f, 1.0f, 12.0f};
    floor.castShadow = false;
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 ? 6.0f : -6.0f;
        MeshRenderer& wall =
            mesh(world, "Wall", PrimitiveShape::Box, i < 2 ? glm::vec3(side, 0.5f, 0.0f) : glm::vec3(0.0f, 0.5f, side));
        wall.boxSize = i < 2 ? glm::vec3(0.3f, 1.0f, 12.0f) : glm::vec3(12.0f, 1.0f, 0.3f);
    }
    for (int i = 0; i < kProps; ++i) {
        const glm::vec3 at(-5.0f + 10.0f * float(i % 4) / 3.0f, 0.3f, -5.0f + 5.0f * float(i / 4));
        MeshRenderer& prop = mesh(world, "Prop", i % 3 == 0 ? PrimitiveShape::Cylinder : PrimitiveShape::Box, at);
        if (i % 4 == 0) {
            prop.shape = PrimitiveShape::Sphere;
            prop.material.transparent = true;
            prop.setColor({1.0f, 0.9f, 0.2f, 0.6f});
        }
    }
    for (int i = 0; i < fighters; ++i) {
        const glm::vec3 at = fighterPosition(i);
        MeshRenderer& body = mesh(world, "Fighter", PrimitiveShape::Capsule, at + glm::vec3(0.0f, 0.9f, 0.0f));
        body.radius = 0.35f;
        body.height = 1.8f;
        body.setColor({0.2f + 0.03f * float(i), 0.4f, 0.8f, 1.0f});
        MeshRenderer& hat = mesh(world, "Hat", PrimitiveShape::Cone, {0.0f, 1.0f, 0.0f}, &body.transform());
        hat.radius = 0.3f;
        MeshRenderer& ring = mesh(world, "Ring", PrimitiveShape::Cylinder, {0.0f, -0.89f, 0.0f}, &body.transform());
        ring.radius = 0.55f;
        ring.height = 0.02f;
        ring.castShadow = false;
    }
}

/// Fighters whose centre the main camera has on screen, in front of it.
int fightersInView(World& world, int fighters) {
    SceneObject* cameraObject = world.findWithTag(CameraComponent::kMainCameraTag);
    auto* camera = cameraObject ? cameraObject->getComponent<CameraComponent>() : nullptr;
    if (!camera) return 0;
    const glm::vec2 screen(camera->screenSize());
    int seen = 0;
    for (int i = 0; i < fighters; ++i) {
        const glm::vec3 p = camera->worldToScreenPoint(fighterPosition(i) + glm::vec3(0.0f, 0.9f, 0.0f));
        seen += p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y ? 1 : 0;
    }
    return seen;
}

void BM_GlArenaFrameDrawCalls(benchmark::State& state) {
    const int fighters = int(state.range(0));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video (offscreen driver)");
        return;
    }
    {
        WindowDesc desc;
        desc.width = 540;
        desc.height = 960;
        desc.hidden = true;
        desc.vsync = false;
        std::unique_ptr<Window> window = Window::create(desc);
        if (!window) {
            state.SkipWithError("no offscreen GLES context");
        } else {
            World world;
            RenderSystem& rendering = world.getOrAddSystem<RenderSystem>(*window);
            buildArena(world, fighters);
            for (int i = 0; i < 10; ++i) world.tick(kFrame);  // meshes made, lists at their steady size
            const RenderStats& stats = rendering.renderer().lastFrameStats();
            // Every fighter must be on screen and its body, hat and ring drawn, or the count
            // says nothing.
            const int seen = fightersInView(world, fighters);
            const uint32_t drawn = stats.meshes - stats.culledMeshes;
            if (seen != fighters || drawn < 3u * uint32_t(fighters)) {
                state.SkipWithError(("the camera does not see the fighters: " + std::to_string(seen) + " of " +
                                     std::to_string(fighters) + " on screen, " + std::to_string(stats.culledMeshes) +
                                     " of " + std::to_string(stats.meshes) + " meshes culled")
                                        .c_str());
            } else {
                for (auto _ : state) {
                    world.tick(kFrame);
                    rendering.present();
                }
                state.counters["fighters"] = double(fighters);
                state.counters["draw_calls"] = double(stats.drawCalls);
                state.counters["batches"] = double(stats.meshBatches);
                state.counters["meshes"] = double(stats.meshes);
                state.counters["culled"] = double(stats.culledMeshes);
                state.counters["fighters_in_view"] = double(fightersInView(world, fighters));
                state.counters["shadows"] = double(stats.blobShadows);
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_GlArenaFrameDrawCalls)->Arg(4)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
