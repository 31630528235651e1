// Frame cost of animated fighters driven through the Animator component and the world's
// animation system: the shipped fighter controller on the standard jointed rig, half of them
// running (footstep events) and half fighting with an attack every half second (hit events
// reaching a registered method). A steady frame must not allocate: each run reports
// allocations per frame and fails if there were any.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

/// What the fighting and animation components do with the clips' events: count them.
class EventCounter : public engine::Component {
public:
    void Attack() { ++hits; }
    void PlayFootstepSound() { ++steps; }
    long long hits = 0;
    long long steps = 0;
};

constexpr const char* kFighter = R"({"name": "Fighter",
  "components": [{"type": "Animator", "controller": "fighter"}, {"type": "EventCounter"}],
  "children": [{"name": "Body", "position": [0, 0.9, 0], "children": [
     {"name": "Head", "position": [0, 0.55, 0]},
     {"name": "ArmL", "position": [-0.3, 0.45, 0]}, {"name": "ArmR", "position": [0.3, 0.45, 0]},
     {"name": "LegL", "position": [-0.12, 0, 0]}, {"name": "LegR", "position": [0.12, 0, 0]}]}]})";

void BM_AnimatedFightersFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    engine::registerAnimationTypes(registry);
    registry.component<EventCounter>("EventCounter")
        .method("Attack", &EventCounter::Attack)
        .method("PlayFootstepSound", &EventCounter::PlayFootstepSound);
    engine::setContentRoot(HAT_CONTENT_DIR);
    engine::log::setMinimumLevel(engine::LogLevel::Warning);

    engine::World world;
    auto tmpl = engine::Template::fromText(kFighter, "bench_fighter.json");
    if (!tmpl) {
        state.SkipWithError("the fighter template did not load");
        return;
    }
    std::vector<engine::anim::Animator*> animators;
    std::vector<EventCounter*> counters;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* f = world.instantiate(*tmpl, {static_cast<float>(i) * 2.0f, 0, 0}, glm::quat(1, 0, 0, 0));
        animators.push_back(f->getComponent<engine::anim::Animator>());
        counters.push_back(f->getComponent<EventCounter>());
        if (i % 2 == 0) animators.back()->setBool("Moving", true);
        else animators.back()->setBool("Fighting", true);
    }
    constexpr float kFrame = 1.0f / 60.0f;
    long long frame = 0;
    auto oneFrame = [&] {
        if (++frame % 30 == 0) {
            for (int i = 1; i < count; i += 2) animators[static_cast<size_t>(i)]->setTrigger("Attack");
        }
        world.tick(kFrame);
    };
    for (int i = 0; i < 120; ++i) oneFrame();  // warm-up: every state and event path once

    const bench::AllocationCount allocations;
    for (auto _ : state) oneFrame();
    const long long steadyAllocations = allocations.count();

    long long hits = 0, steps = 0;
    for (const EventCounter* c : counters) {
        hits += c->hits;
        steps += c->steps;
    }
    state.counters["fighters"] = static_cast<double>(count);
    state.counters["events"] = static_cast<double>(hits + steps);
    if (hits == 0 || steps == 0) state.SkipWithError("the attack and footstep events never fired");
    bench::reportFrameAllocations(state, steadyAllocations);
    engine::log::setMinimumLevel(engine::LogLevel::Information);
}
BENCHMARK(BM_AnimatedFightersFrame)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
