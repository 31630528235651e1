// Navigation costs on an arena-sized scene: the bake, a path query, and a steady-state crowd
// frame with four fighters, which must not allocate.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourAlloc.h>

#include <glm/ext/matrix_transform.hpp>

#include <array>
#include <cstdlib>

namespace {

// Detour's allocations join the operator new count.
void* countedDetourAlloc(size_t size, dtAllocHint) {
    bench::countAllocation();
    return std::malloc(size);
}
void countedDetourFree(void* ptr) { std::free(ptr); }

// 20 x 20 m floor with four 2 x 1 x 2 m boxes, like a small arena with props.
engine::NavMesh bakeArena() {
    engine::NavMeshBuilder builder;
    const std::array<glm::vec3, 4> floor{glm::vec3(-10, 0, -10), glm::vec3(-10, 0, 10), glm::vec3(10, 0, 10),
                                         glm::vec3(10, 0, -10)};
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    builder.addMesh(floor, indices);
    for (const glm::vec3 centre : {glm::vec3(-4, 0.5f, -4), glm::vec3(4, 0.5f, -4), glm::vec3(-4, 0.5f, 4),
                                   glm::vec3(4, 0.5f, 4)}) {
        builder.addBox(glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(2.0f, 1.0f, 2.0f)),
                       engine::NavAreas::kNotWalkable, false);
    }
    return builder.build();
}

struct QuietLog {
    QuietLog() { engine::log::setMinimumLevel(engine::LogLevel::Warning); }
};

void BM_BakeArena(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) {
        engine::NavMesh mesh = bakeArena();
        benchmark::DoNotOptimize(mesh.polygonCount());
    }
}
BENCHMARK(BM_BakeArena)->Unit(benchmark::kMillisecond);

void BM_FindPathAcrossArena(benchmark::State& state) {
    QuietLog quiet;
    const engine::NavMesh mesh = bakeArena();
    engine::NavPath path;
    for (auto _ : state) {
        mesh.findPath({-9, 0, -9}, {9, 0, 9}, engine::kNavAllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_FindPathAcrossArena)->Unit(benchmark::kMicrosecond);

void BM_CrowdFrameFourAgents(benchmark::State& state) {
    QuietLog quiet;
    const engine::NavMesh mesh = bakeArena();
    engine::NavCrowd crowd(mesh);
    // Four fighters running laps between the corners, crossing each other in the middle.
    const std::array<glm::vec3, 4> corners{glm::vec3(-8, 0, -8), glm::vec3(8, 0, -8), glm::vec3(8, 0, 8),
                                           glm::vec3(-8, 0, 8)};
    std::array<engine::NavAgentId, 4> agents;
    std::array<int, 4> leg{};
    for (int i = 0; i < 4; ++i) {
        engine::NavAgentParams params;
        params.position = corners[i];
        agents[i] = crowd.addAgent(params);
        leg[i] = i + 2;
        crowd.setDestination(agents[i], corners[leg[i] % 4]);
    }
    auto frame = [&] {
        crowd.update(1.0f / 60.0f);
        for (int i = 0; i < 4; ++i) {
            if (crowd.hasArrived(agents[i])) crowd.setDestination(agents[i], corners[++leg[i] % 4]);
        }
    };
    for (int i = 0; i < 120; ++i) frame();  // warm up: paths planned, buffers sized

    dtAllocSetCustom(countedDetourAlloc, countedDetourFree);
    const bench::AllocationCount allocations;
    for (auto _ : state) frame();
    dtAllocSetCustom(nullptr, nullptr);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrowdFrameFourAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
