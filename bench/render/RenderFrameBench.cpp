// Frame cost of the render system on the headless NullRenderer with an arena's worth of scene:
// 50 mesh renderers (floor, walls, props, capsule fighters of two builds, a few transparent
// pickups), 5 line renderers (aim lines and trails, in world and in local space), a main camera
// and a light. Twelve objects move every frame and one aim line is re-pointed. Measured both as
// a whole world tick (components, then the render system's list build and the null draw in its
// after-frame hook) and as the list build and draw alone. A steady frame must not allocate.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/LightSettings.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;
using namespace engine::render;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeshes = 50;
constexpr int kLines = 5;

/// Walks its object round a circle of `radius` metres at `speed` radians per second, turning it.
class Walker final : public Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 3.0f;
    float speed = 1.0f;
    float angle = 0.0f;
    void onFrame() override {
        angle += speed * world().time().deltaTime;
        transform().setPosition(centre + glm::vec3(std::cos(angle), 0.9f, std::sin(angle)) * glm::vec3(radius, 1.0f, radius));
        transform().setRotation(glm::angleAxis(-angle, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
};

/// Points the aim line of a fighter from it to a swinging target (two points rewritten in place).
class Aimer final : public Component {
public:
    LineRenderer* line = nullptr;
    float time = 0.0f;
    void onFrame() override {
        time += world().time().deltaTime;
        const glm::vec3 from = transform().position();
        line->setPoint(0, from);
        line->setPoint(1, from + glm::vec3(std::sin(time) * 4.0f, 0.0f, 6.0f));
    }
};

struct Arena {
    World world;
    RenderSystem& rendering = world.getOrAddSystem<RenderSystem>(glm::ivec2(1920, 1080));

    Arena() {
        SceneObject& camera = world.createObject("Camera");
        camera.setTag(CameraComponent::kMainCameraTag);
        camera.transform().setPosition({0.0f, 14.0f, -16.0f});
        camera.transform().setEulerAngles({40.0f, 0.0f, 0.0f});
        camera.addComponent<CameraComponent>()->fieldOfView = 50.0f;
        world.createObject("Light").addComponent<LightSettings>()->intensity = 0.9f;

        int meshes = 0;
        auto mesh = [&](const char* name, PrimitiveShape shape, glm::vec3 position) -> MeshRenderer& {
            SceneObject& o = world.createObject(name);
            o.transform().setPosition(position);
            MeshRenderer* r = o.addComponent<MeshRenderer>();
            r->shape = shape;
            ++meshes;
            return *r;
        };
        MeshRenderer& floor = mesh("Floor", PrimitiveShape::Plane, glm::vec3(0.0f));
        floor.planeSize = {24.0f, 24.0f};
        floor.castShadow = false;
        for (int i = 0; i < 4; ++i) {
            const float side = i % 2 ? 12.0f : -12.0f;
            MeshRenderer& wall = mesh("Wall", PrimitiveShape::Box, i < 2 ? glm::vec3(side, 1.0f, 0.0f) : glm::vec3(0.0f, 1.0f, side));
            wall.boxSize = i < 2 ? glm::vec3(0.5f, 2.0f, 24.0f) : glm::vec3(24.0f, 2.0f, 0.5f);
        }
        // Eight fighters of two builds (two capsule meshes), each with a hat; all walking.
        std::vector<SceneObject*> fighters;
        for (int i = 0; i < 8; ++i) {
            MeshRenderer& body = mesh("Fighter", PrimitiveShape::Capsule, glm::vec3(0.0f));
            body.radius = i % 2 ? 0.4f : 0.5f;
            body.height = i % 2 ? 1.8f : 1.6f;
            body.setColor({0.2f + 0.1f * static_cast<float>(i), 0.4f, 0.8f, 1.0f});
            body.setFloat("_Flash", 0.0f);
            Walker* walker = body.sceneObject().addComponent<Walker>();
            walker->radius = 2.0f + static_cast<float>(i);
            walker->speed = 0.5f + 0.1f * static_cast<float>(i);
            walker->angle = static_cast<float>(i);
            fighters.push_back(&body.sceneObject());

            SceneObject& hat = world.createObject("Hat", &body.transform());
            hat.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
            MeshRenderer* hatMesh = hat.addComponent<MeshRenderer>();
            hatMesh->shape = PrimitiveShape::Cone;
            hatMesh->radius = 0.3f;
            ++meshes;
        }
        // Four projectiles in flight.
        for (int i = 0; i < 4; ++i) {
            MeshRenderer& ball = mesh("Projectile", PrimitiveShape::Sphere, glm::vec3(0.0f));
            ball.radius = 0.1f;
            Walker* walker = ball.sceneObject().addComponent<Walker>();
            walker->radius = 1.0f + static_cast<float>(i);
            walker->speed = 4.0f;
        }
        // Props and transparent pickups fill the rest.
        for (int i = 0; meshes < kMeshes; ++i) {
            const glm::vec3 at(-10.0f + 2.5f * static_cast<float>(i % 9), 0.5f, -9.0f + 4.5f * static_cast<float>(i / 9));
            MeshRenderer& prop = mesh("Prop", i % 3 == 0 ? PrimitiveShape::Cylinder : PrimitiveShape::Box, at);
            if (i % 5 == 0) {
                prop.shape = PrimitiveShape::Sphere;
                prop.material.transparent = true;
                prop.setColor({1.0f, 0.9f, 0.2f, 0.6f});
            }
        }

        // Lines: two aim lines in world space, three trails in their fighters' space.
        for (int i = 0; i < kLines; ++i) {
            SceneObject& owner = *fighters[static_cast<size_t>(i)];
            SceneObject& o = world.createObject("Line", &owner.transform());
            LineRenderer* line = o.addComponent<LineRenderer>();
            line->width = 0.05f;
            if (i < 2) {
                const std::array<glm::vec3, 2> aim{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 6.0f)};
                line->setPoints(aim);
                owner.addComponent<Aimer>()->line = line;
            } else {
                line->useWorldSpace = false;
                std::vector<glm::vec3> trail;
                for (int p = 0; p < 12; ++p) trail.push_back({0.0f, 0.1f * static_cast<float>(p), -0.3f * static_cast<float>(p)});
                line->setPoints(trail);
            }
        }
    }
};

void report(benchmark::State& state, const Arena& arena, long long steadyAllocations) {
    const RenderList& list = arena.rendering.lastFrameList();
    state.counters["meshes"] = static_cast<double>(list.meshes().size());
    state.counters["lines"] = static_cast<double>(list.lines().size());
    if (list.meshes().size() != kMeshes || list.lines().size() != kLines)
        state.SkipWithError("the frame's list does not hold every renderer");
    bench::reportFrameAllocations(state, steadyAllocations);
}

/// The world tick: walkers and aim lines, then the render system's frame in its after-frame hook.
void BM_ArenaWorldTickWithRender(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 120; ++i) arena.world.tick(kFrame);  // meshes made, lists at their steady size

    const bench::AllocationCount allocations;
    for (auto _ : state) arena.world.tick(kFrame);
    const long long steadyAllocations = allocations.count();
    report(state, arena, steadyAllocations);
}
BENCHMARK(BM_ArenaWorldTickWithRender)->Unit(benchmark::kMicrosecond);

/// The render system's part alone: settings, the list build from every renderer, the null draw.
void BM_ArenaListBuildAndNullDraw(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 120; ++i) arena.world.tick(kFrame);

    const bench::AllocationCount allocations;
    for (auto _ : state) arena.rendering.renderFrame();
    const long long steadyAllocations = allocations.count();
    report(state, arena, steadyAllocations);
}
BENCHMARK(BM_ArenaListBuildAndNullDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
