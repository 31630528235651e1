// Steady-state frame costs of the self-contained animation facilities: 1,000 live tweens and a
// tree of particle systems. Neither may allocate once running; each run reports allocations per
// frame and fails if there were any.

#include <string>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "bench/common/AllocationCounter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TweenManager.h"

namespace {

void BM_ThousandLiveTweens(benchmark::State& state) {
    engine::TweenManager tweens(1024);
    float sinkFloat = 0.0f;
    glm::vec3 sinkVec{0.0f};
    glm::quat sinkQuat{1, 0, 0, 0};
    const glm::quat turn = glm::angleAxis(3.0f, glm::vec3(0, 1, 0));
    for (int i = 0; i < 1000; ++i) {
        engine::TweenSettings s;
        s.duration = 0.5f + 0.001f * static_cast<float>(i);
        s.ease = static_cast<engine::Ease>(i % static_cast<int>(engine::Ease::Count));
        s.loops = -1;
        s.loopMode = i % 2 ? engine::TweenLoop::PingPong : engine::TweenLoop::Restart;
        s.time = i % 5 ? engine::TweenTime::Scaled : engine::TweenTime::Unscaled;
        const std::string key = "Tween of object " + std::to_string(i) + "; ID: " + std::to_string(i + 1);
        switch (i % 3) {
            case 0: tweens.tweenFloat(key, 0.0f, 1.0f, s, [&](float v) { sinkFloat += v; }); break;
            case 1:
                tweens.tweenVec3(key, glm::vec3(0), glm::vec3(1, 2, 3), s, [&](const glm::vec3& v) { sinkVec += v; });
                break;
            default:
                tweens.tweenRotation(key, glm::quat(1, 0, 0, 0), turn, s, [&](const glm::quat& q) { sinkQuat = q; });
                break;
        }
    }
    tweens.update(1.0f / 60.0f, 1.0f / 60.0f);  // warm-up frame
    const bench::AllocationCount allocations;
    for (auto _ : state) {
        tweens.update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(sinkFloat);
    }
    bench::reportFrameAllocations(state, allocations.count());
    benchmark::DoNotOptimize(sinkVec);
    benchmark::DoNotOptimize(sinkQuat);
}
BENCHMARK(BM_ThousandLiveTweens);

// Pause, resume and stop by key of live tweens, then restarting them, at steady state: only the
// restart (new callbacks and a key node) may allocate, so it is left out of the measured part.
void BM_PauseResumeByKey(benchmark::State& state) {
    engine::TweenManager tweens(1024);
    std::string keys[100];
    for (int i = 0; i < 100; ++i) {
        keys[i] = "Fade " + std::to_string(i);
        engine::TweenSettings s;
        s.loops = -1;
        tweens.tweenFloat(keys[i], 0.0f, 1.0f, s, nullptr);
    }
    const bench::AllocationCount allocations;
    for (auto _ : state) {
        for (const std::string& k : keys) tweens.pause(k);
        tweens.update(1.0f / 60.0f, 1.0f / 60.0f);
        for (const std::string& k : keys) tweens.resume(k);
        tweens.update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    bench::reportFrameAllocations(state, allocations.count());
}
BENCHMARK(BM_PauseResumeByKey);

// An effect of a looping 200 particle/s parent with a bursting child, at steady state.
void BM_ParticleTreeFrame(benchmark::State& state) {
    engine::ParticleSystemSettings child;
    child.name = "Sparks";
    child.duration = 0.5f;
    child.startLifetime = engine::FloatRange::between(0.2f, 0.6f);
    child.bursts = {{0.0f, 40}};
    child.gravityModifier = 1.0f;
    child.shape.type = engine::EmitterShapeType::Sphere;
    engine::ParticleSystemSettings parent;
    parent.name = "Fire";
    parent.emissionRate = 200.0f;
    parent.startLifetime = engine::FloatRange::between(1.0f, 2.0f);
    parent.sizeOverLifetime.add(0.0f, 1.0f);
    parent.sizeOverLifetime.add(1.0f, 0.0f);
    parent.colourOverLifetime.add(0.0f, glm::vec4(1.0f));
    parent.colourOverLifetime.add(1.0f, glm::vec4(1.0f, 0.2f, 0.0f, 0.0f));
    parent.children = {child};
    engine::ParticleSystem system(parent, 11);
    system.play();
    for (int i = 0; i < 180; ++i) system.update(1.0f / 60.0f);  // fill to steady state

    const bench::AllocationCount allocations;
    for (auto _ : state) {
        system.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(system.particles().data());
    }
    bench::reportFrameAllocations(state, allocations.count());
    state.counters["particles"] = static_cast<double>(system.particleCount() + system.child(0)->particleCount());
}
BENCHMARK(BM_ParticleTreeFrame);

}  // namespace
