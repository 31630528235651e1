// Frame cost of the arena's effects through the world: 10 ParticleSystemComponents, each a tree
// with child systems (a looping flame with bursting sparks, a world-space smoke trail behind a
// moving emitter with a puff child, a ring of dust with a flash child), stepped by the world's
// ParticleComponentSystem and drawn as quads into the headless render system's list each
// frame. Half of the emitters move. A steady frame must not allocate.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleComponentSystem.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;

// Builds ten particle effects in one world, runs them for a while, then times whole world ticks
// and counts the allocations made during them. Three settings builders each return a parent system
// holding one child; the Effects fixture deals them out in turn and gives every second object a
// Carrier that moves its transform. The tick does all the work of a frame, so the timed loop calls
// nothing else. Afterwards the live particle and quad counts are read from the same fixture, as a
// check that something was simulated and drawn.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEffects = 10;

/// Carries its emitter round a circle of `radius` metres at `speed` radians per second.
class Carrier final : public Component {
public:
    float radius = 4.0f;
    float speed = 1.5f;
    float angle = 0.0f;
    void onFrame() override {
        angle += speed * world().time().deltaTime;
        // Replaces the whole position, so the place the object was created at stops mattering
        // after the first call: effect 3 leaves x = -3 for a circle of radius 5 at height 1.
        transform().setPosition({radius * std::cos(angle), 1.0f, radius * std::sin(angle)});
    }
};

ParticleSystemSettings flame() {
    ParticleSystemSettings sparks;
    sparks.name = "Sparks";
    sparks.duration = 0.5f;
    sparks.startLifetime = FloatRange::between(0.2f, 0.6f);
    sparks.startSpeed = FloatRange::between(2.0f, 4.0f);
    sparks.startSize = FloatRange::constant(0.05f);
    // A spark lives up to 0.6 s and the cycle lasts 0.5 s, so two bursts can overlap when it
    // repeats: 40 sparks, under the cap of 100.
    sparks.bursts = {{0.0f, 20}};
    sparks.gravityModifier = 1.0f;
    sparks.shape.type = EmitterShapeType::Sphere;
    sparks.shape.radius = 0.2f;
    sparks.maxParticles = 100;

    ParticleSystemSettings s;
    s.name = "Flame";
    s.duration = 2.0f;
    // 60 per second living at most 1 s keeps about 60 alive, so the cap of 200 does not limit the
    // load.
    s.emissionRate = 60.0f;
    s.startLifetime = FloatRange::between(0.6f, 1.0f);
    s.startSpeed = FloatRange::between(0.5f, 1.5f);
    s.startSize = FloatRange::between(0.2f, 0.4f);
    s.maxParticles = 200;
    s.sizeOverLifetime.add(0.0f, 1.0f);
    s.sizeOverLifetime.add(1.0f, 0.2f);
    s.colourOverLifetime.add(0.0f, glm::vec4(1.0f, 0.9f, 0.3f, 1.0f));
    s.colourOverLifetime.add(1.0f, glm::vec4(1.0f, 0.1f, 0.0f, 0.0f));
    s.children = {sparks};
    return s;
}

ParticleSystemSettings smokeTrail() {
    ParticleSystemSettings puff;
    puff.name = "Puff";
    puff.duration = 1.0f;
    puff.emissionRate = 10.0f;
    puff.startLifetime = FloatRange::constant(0.8f);
    puff.startSpeed = FloatRange::constant(0.3f);
    puff.localPosition = {0.0f, 0.5f, 0.0f};
    puff.maxParticles = 50;

    ParticleSystemSettings s;
    s.name = "Smoke";
    s.duration = 3.0f;
    s.emissionRate = 40.0f;
    s.simulationSpace = SimulationSpace::World;
    s.startLifetime = FloatRange::between(1.0f, 2.0f);
    s.startSpeed = FloatRange::between(0.2f, 0.6f);
    s.startSize = FloatRange::between(0.3f, 0.6f);
    s.startColour = {0.5f, 0.5f, 0.5f, 0.6f};
    s.gravityModifier = -0.05f;
    s.maxParticles = 200;
    s.sizeOverLifetime.add(0.0f, 0.5f);
    s.sizeOverLifetime.add(1.0f, 2.0f);
    s.children = {puff};
    return s;
}

ParticleSystemSettings dustRing() {
    ParticleSystemSettings flash;
    flash.name = "Flash";
    flash.duration = 1.5f;
    flash.emissionRate = 0.0f;
    flash.bursts = {{0.0f, 1}};
    flash.startLifetime = FloatRange::constant(0.2f);
    flash.startSpeed = FloatRange::constant(0.0f);
    flash.startSize = FloatRange::constant(2.0f);
    flash.shape.type = EmitterShapeType::Point;
    flash.maxParticles = 4;

    ParticleSystemSettings s;
    s.name = "Dust";
    s.duration = 1.5f;
    s.emissionRate = 0.0f;
    // Bursts 0.75 s apart with lives of at most 1.2 s mean no more than two overlap: 60 particles
    // against a cap of 120.
    s.bursts = {{0.0f, 30}, {0.75f, 30}};
    s.startLifetime = FloatRange::between(0.5f, 1.2f);
    s.startSpeed = FloatRange::between(1.0f, 3.0f);
    s.startSize = FloatRange::between(0.1f, 0.3f);
    s.shape.type = EmitterShapeType::Box;
    s.shape.boxSize = {2.0f, 0.1f, 2.0f};
    s.maxParticles = 120;
    s.colourOverLifetime.add(0.0f, glm::vec4(0.8f, 0.7f, 0.5f, 0.8f));
    s.colourOverLifetime.add(1.0f, glm::vec4(0.8f, 0.7f, 0.5f, 0.0f));
    s.children = {flash};
    return s;
}

struct Effects {
    World world;
    // Initialised from world, so it must stay declared after it. This also puts the render system
    // in place before the constructor body adds any effect.
    render::RenderSystem& rendering = world.getOrAddSystem<render::RenderSystem>();
    std::vector<ParticleSystemComponent*> components;

    Effects() {
        for (int i = 0; i < kEffects; ++i) {
            SceneObject& o = world.createObject("Effect");
            o.transform().setPosition({-9.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f});
            const int kind = i % 3;
            // Effects 0, 3, 6 and 9 are flames, 1, 4 and 7 smoke, 2, 5 and 8 dust. Movement goes
            // by odd index instead, so each kind has both still and moving emitters.
            ParticleSystemSettings settings = kind == 0 ? flame() : kind == 1 ? smokeTrail() : dustRing();
            components.push_back(o.addComponent<ParticleSystemComponent>(std::move(settings)));
            if (i % 2 == 1) {
                Carrier* carrier = o.addComponent<Carrier>();
                carrier->radius = 2.0f + static_cast<float>(i);
                carrier->angle = static_cast<float>(i);
            }
        }
    }

    size_t liveParticles() const {
        size_t total = 0;
        for (const ParticleSystemComponent* c : components) {
            const ParticleSystem* system = c->particleSystem();
            total += system->particleCount();
            // Goes one level down only, which covers the trees built here; grandchildren would not
            // be counted.
            for (size_t k = 0; k < system->childCount(); ++k) total += system->child(k)->particleCount();
        }
        return total;
    }
};

void BM_TenEffectTreesFrame(benchmark::State& state) {
    Effects effects;
    for (int i = 0; i < 300; ++i) effects.world.tick(kFrame);  // five seconds: every cycle and child burst seen

    const bench::AllocationCount allocations;
    for (auto _ : state) effects.world.tick(kFrame);
    // Read before the counters below are filled, since inserting into that map allocates and would
    // be charged to the frames.
    const long long steadyAllocations = allocations.count();

    const size_t drawn = effects.rendering.lastFrameList().particles().size();
    state.counters["particles"] = static_cast<double>(effects.liveParticles());
    state.counters["quads"] = static_cast<double>(drawn);
    // Marks the run as failed when the last frame's list is empty, so that a time for drawing
    // nothing does not pass as a result.
    if (drawn == 0) state.SkipWithError("no particle reached the render list");
    bench::reportFrameAllocations(state, steadyAllocations);
}
BENCHMARK(BM_TenEffectTreesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
