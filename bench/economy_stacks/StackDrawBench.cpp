// A warehouse frame: 20 stacks of 12 two-part items drawn through the render list, plus a put
// and a take on a storage of those stacks. A steady frame must not allocate.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "Economy/Stack.h"
#include "Economy/Storage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace {

void BM_WarehouseFrame(benchmark::State& state) {
    engine::World world;
    auto& rendering = world.getOrAddSystem<engine::render::RenderSystem>();
    auto crate = std::make_shared<StackableItemDescription>();
    crate->itemName = "Crate";
    crate->itemStackSize = 0.5f;
    crate->itemStackMesh = {StackMeshPart{engine::render::PrimitiveShape::Box, {1.0f, 0.5f, 1.0f}, {}},
                            StackMeshPart{engine::render::PrimitiveShape::Sphere, {0.2f, 0.2f, 0.2f}, {0.0f, 0.4f, 0.0f}}};
    crate->itemMaterials.resize(2);

    engine::SceneObject& shelf = world.createObject("Shelf");
    shelf.setActive(false);
    Storage* storage = shelf.addComponent<Storage>();
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& o = world.createObject("Stack");
        o.transform().setPosition({static_cast<float>(i), 0.0f, 0.0f});
        Stack* stack = o.addComponent<Stack>();
        stack->stackLimit = 13;
        for (int k = 0; k < 12; ++k) stack->Push(crate);
        storage->placementStacks.emplace_back(stack);
    }
    shelf.setActive(true);

    for (int i = 0; i < 3; ++i) world.tick(1.0f / 60.0f);  // the render list reaches its size
    bench::AllocationCount allocations;
    for (auto _ : state) {
        storage->Put(crate);
        benchmark::DoNotOptimize(storage->Take());
        world.tick(1.0f / 60.0f);
    }
    bench::reportFrameAllocations(state, allocations.count());
    state.counters["meshes"] = static_cast<double>(rendering.lastFrameList().meshes().size());
}
BENCHMARK(BM_WarehouseFrame);

}  // namespace

BENCHMARK_MAIN();
