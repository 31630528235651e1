// Cost of spawning effects and projectiles mid-fight: instantiating the hammer's smash effect
// (templates/hats/SmashFX.json: a lifetime and a mesh) and a projectile (a rigid body, a sphere
// collider, a mesh and a particle trail on a child, with a hit hook on its own object) into a
// world with physics. Each iteration spawns a batch of copies; they are destroyed with the
// timer paused, so the figures are the instantiation alone. Reported per copy: time and
// "allocations_per_spawn" (every heap allocation the instantiation makes, the placement of
// the tree and its creation hooks included).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "GameTypes.h"

namespace {

using namespace engine;

constexpr int kBatch = 32;

constexpr const char* kProjectile = R"({
  "name": "Projectile",
  "components": [
    {"type": "Rigidbody", "mass": 0.5, "useGravity": false, "continuousCollision": true},
    {"type": "SphereCollider", "radius": 0.15, "isTrigger": true},
    {"type": "MeshRenderer", "shape": "sphere", "radius": 0.15, "material": {"color": "#FF6A00"}, "castShadow": false},
    {"type": "EffectLifetime", "lifetime": 2.0},
    {"type": "EventHookHolder", "hook": [{"target": "Trail", "component": "ParticleSystemComponent", "method": "Stop"}]}
  ],
  "children": [
    {"name": "Trail", "position": [0, 0, -0.2], "components": [
      {"type": "ParticleSystemComponent", "settings": {
        "duration": 1, "looping": true, "emissionRate": 30, "startLifetime": [0.2, 0.4],
        "startSize": 0.08, "maxParticles": 40, "simulationSpace": "world",
        "shape": {"type": "sphere", "radius": 0.05}}}
    ]}
  ]
})";

class SpawnWorld {
public:
    SpawnWorld() : previousRoot_(contentRoot()) {
        RegisterAllTypes(TypeRegistry::instance());
        setContentRoot(HAT_CONTENT_DIR);
        world_.getOrAddSystem<PhysicsSystem>();
    }
    ~SpawnWorld() {
        Template::clearCache();
        setContentRoot(previousRoot_);
    }
    World& world() { return world_; }

private:
    std::string previousRoot_;
    World world_;
};

void runSpawns(benchmark::State& state, World& world, const Template& tmpl) {
    std::vector<SceneObject*> spawned;
    spawned.reserve(kBatch);
    long long allocations = 0;
    for (auto _ : state) {
        bench::AllocationCount count;
        for (int i = 0; i < kBatch; ++i) {
            const glm::vec3 at(static_cast<float>(i), 1.0f, 0.0f);
            spawned.push_back(world.instantiate(tmpl, at, glm::quat(1, 0, 0, 0)));
        }
        allocations += count.count();
        state.PauseTiming();
        for (SceneObject* o : spawned) {
            if (!o) {
                state.SkipWithError("the template did not instantiate");
                return;
            }
            world.destroyImmediate(o);
        }
        spawned.clear();
        state.ResumeTiming();
    }
    const double spawns = static_cast<double>(state.iterations()) * kBatch;
    state.SetItemsProcessed(static_cast<int64_t>(spawns));
    state.counters["allocations_per_spawn"] = static_cast<double>(allocations) / spawns;
    state.counters["time_per_spawn"] = benchmark::Counter(spawns, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SpawnSmashEffect(benchmark::State& state) {
    SpawnWorld env;
    std::shared_ptr<const Template> tmpl = Template::load("templates/hats/SmashFX.json");
    if (!tmpl) {
        state.SkipWithError("templates/hats/SmashFX.json did not load");
        return;
    }
    runSpawns(state, env.world(), *tmpl);
}
BENCHMARK(BM_SpawnSmashEffect);

void BM_SpawnProjectile(benchmark::State& state) {
    SpawnWorld env;
    std::shared_ptr<const Template> tmpl = Template::fromText(kProjectile, "bench/projectile.json");
    if (!tmpl) {
        state.SkipWithError("the projectile template did not load");
        return;
    }
    runSpawns(state, env.world(), *tmpl);
}
BENCHMARK(BM_SpawnProjectile);

}  // namespace
