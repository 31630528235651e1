// Steady-state audio frames through the scene binding: 16 moving, looping 3D sources, a
// moving listener, a one-shot every frame and a play-at-point sound every tenth frame.
// Measures the time of one world tick (with and without mixing the frame's samples on the
// loopback device) and counts heap allocations per steady frame, which must be zero.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/core/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSources = 16;
constexpr int kLoopbackRate = 48000;
constexpr int kFrameSamples = kLoopbackRate / 60;  // stereo frames mixed per game frame

/// Circles its object round `centre` at `radius` metres, `speed` radians per second.
class Circler final : public engine::Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 5.0f;
    float speed = 1.0f;
    float angle = 0.0f;
    void onFrame() override {
        angle += speed * world().time().deltaTime;
        transform().setPosition(centre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius);
    }
};

/// Plays a one-shot every frame on one of the sources in turn, and a sound at a point every
/// tenth frame.
class Shooter final : public engine::Component {
public:
    std::vector<engine::audio::AudioSource*> sources;
    std::shared_ptr<const engine::audio::AudioClip> hit;
    int frame = 0;
    void onFrame() override {
        engine::audio::AudioSource* source = sources[static_cast<std::size_t>(frame) % sources.size()];
        source->playOneShot(hit, 0.8f);
        if (frame % 10 == 0) engine::audio::AudioSource::playClipAtPoint(hit, transform().position(), 0.5f);
        ++frame;
    }
};

struct Arena {
    engine::World world;
    engine::audio::AudioSystem* audio = nullptr;

    explicit Arena(engine::audio::AudioOutput output) {
        engine::audio::AudioEngineConfig config;
        config.output = output;
        config.loopbackSampleRate = kLoopbackRate;
        audio = &world.getOrAddSystem<engine::audio::AudioSystem>(config);

        engine::SceneObject& camera = world.createObject("Camera");
        camera.addComponent<engine::audio::AudioListener>();
        Circler* cameraMotion = camera.addComponent<Circler>();
        cameraMotion->radius = 1.0f;
        cameraMotion->speed = 0.3f;

        engine::audio::ToneSettings hum;
        hum.frequency = 220.0f;
        hum.duration = 1.0f;
        auto tone = engine::audio::generateClip("hum", hum);
        Shooter* shooter = camera.addComponent<Shooter>();
        shooter->hit = engine::audio::makeHitSound();
        for (int i = 0; i < kSources; ++i) {
            engine::SceneObject& object = world.createObject("Source");
            Circler* motion = object.addComponent<Circler>();
            motion->radius = 3.0f + static_cast<float>(i);
            motion->speed = 0.5f + 0.1f * static_cast<float>(i);
            motion->angle = static_cast<float>(i);
            engine::audio::AudioSource* source = object.addComponent<engine::audio::AudioSource>();
            engine::audio::AudioSourceSettings s;
            s.clip = tone;
            s.loop = true;
            s.spatialBlend = 1.0f;
            s.minDistance = 2.0f;
            s.rolloffMode = i % 2 ? engine::audio::RolloffMode::Linear : engine::audio::RolloffMode::Logarithmic;
            s.maxDistance = 40.0f;
            source->setSettings(s);
            source->play();
            shooter->sources.push_back(source);
        }
    }

    void frame(bool mix) {
        world.tick(kFrame);
        if (mix) benchmark::DoNotOptimize(audio->engine().renderSamples(kFrameSamples).data());
    }
};

void run(benchmark::State& state, engine::audio::AudioOutput output, bool mix) {
    Arena arena(output);
    for (int i = 0; i < 120; ++i) arena.frame(mix);  // clip uploads, slot table and voice pool at their steady size

    const bench::AllocationCount allocations;
    for (auto _ : state) arena.frame(mix);
    const long long steadyAllocations = allocations.count();

    const engine::audio::AudioStats stats = arena.audio->engine().stats();
    state.counters["busyVoices"] = stats.busyVoices;
    state.counters["sources"] = stats.sources;
    bench::reportFrameAllocations(state, steadyAllocations);
}

/// The frame as on a device: the binding, the engine's bookkeeping and the mix of one frame.
void BM_AudioFrameWithLoopbackMix(benchmark::State& state) {
    run(state, engine::audio::AudioOutput::Loopback, true);
}
BENCHMARK(BM_AudioFrameWithLoopbackMix)->Unit(benchmark::kMicrosecond);

/// The binding and the engine's bookkeeping alone (silent output tracks playback time itself).
void BM_AudioFrameSilent(benchmark::State& state) { run(state, engine::audio::AudioOutput::Silent, false); }
BENCHMARK(BM_AudioFrameSilent)->Unit(benchmark::kMicrosecond);

}  // namespace
