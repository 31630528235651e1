// Spline lookups by arc length: 10,000 evenly spaced points along a measured spline, the
// measurement itself, and a frame of 100 entities moving along a spline. Once built, none of them
// may allocate; each run reports allocations per iteration and fails if there were any.

#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "Splines/Spline.h"
#include "Splines/SplineHandle.h"
#include "Splines/SplineMovementMode.h"
#include "Splines/SplinePoint.h"
#include "Splines/SplineSampler.h"

namespace {

using namespace engine;
using namespace Splines;

/// A winding 8-point spline in the ground plane (seven S-bends), built as data builds it.
Spline& WindingSpline(World& world) {
    SceneObject& root = world.createObject("Track");
    root.setActive(false);
    for (int i = 0; i < 8; ++i) {
        const float x = static_cast<float>(i) * 8.0f;
        const float z = (i % 2) ? 4.0f : -4.0f;
        SceneObject& p = world.createObject("P", &root.transform());
        p.transform().setPosition({x, 0, z});
        for (float dx : {-2.5f, 2.5f}) {
            SceneObject& h = world.createObject("H", &p.transform());
            h.transform().setPosition({x + dx, 0, z});
            h.addComponent<SplineHandle>();
        }
        p.addComponent<SplinePoint>();
    }
    Spline* spline = root.addComponent<Spline>();
    root.setActive(true);
    return *spline;
}

void BM_SampleTenThousandPointsByArcLength(benchmark::State& state) {
    World world;
    Spline& spline = WindingSpline(world);
    constexpr int kPoints = 10000;
    const float step = spline.Length() / static_cast<float>(kPoints - 1);
    glm::vec3 sink(0.0f);
    bench::AllocationCount allocations;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i)
            if (std::optional<glm::vec3> p = spline.GetSampledPointInSplineByDistance(step * static_cast<float>(i))) sink += *p;
        benchmark::DoNotOptimize(sink);
    }
    bench::reportFrameAllocations(state, allocations.count());
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_SampleTenThousandPointsByArcLength);

void BM_MeasureAgain(benchmark::State& state) {
    World world;
    Spline& spline = WindingSpline(world);
    bench::AllocationCount allocations;
    for (auto _ : state) {
        spline.Refresh();  // the samples' storage is kept from the first measurement
        benchmark::DoNotOptimize(spline.Length());
    }
    bench::reportFrameAllocations(state, allocations.count());
}
BENCHMARK(BM_MeasureAgain);

void BM_HundredRunnersFrame(benchmark::State& state) {
    World world;
    Spline& spline = WindingSpline(world);
    spline.SetLooped(true);  // the runners go round for as long as the benchmark runs
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = world.createObject("Runner");
        o.setActive(false);
        auto mode = std::make_unique<SplineMovementMode>();
        mode->movementSpeed = 3.0f + 0.01f * static_cast<float>(i);
        SplineMovementModeInfo lane;
        lane.spline = Ref<Spline>(spline);
        lane.lateralOffset = (i % 3 - 1) * 1.5f;
        mode->connectedSplines.push_back(lane);
        auto* movement = o.addComponent<GameFramework::EC::MovementComponent>();
        GameFramework::EC::MovementModeArchetype entry;
        entry.instance = std::move(mode);
        movement->movementModeArchetypes.push_back(std::move(entry));
        movement->startMode = GameFramework::EC::MovementComponent::StartMode::StartOnPlay;
        o.addComponent<GameFramework::EC::Entity>();
        o.setActive(true);
    }
    for (int i = 0; i < 3; ++i) world.tick(1.0f / 60.0f);  // start everything
    bench::AllocationCount allocations;
    for (auto _ : state) world.tick(1.0f / 60.0f);
    bench::reportFrameAllocations(state, allocations.count());
}
BENCHMARK(BM_HundredRunnersFrame);

}  // namespace
