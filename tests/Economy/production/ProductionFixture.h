#pragma once
// A headless world over the shipped content, with the sawmill's goods (logs in, planks out) and
// helpers that build shelves and a production building the way designer data would.

#include <string>

#include "Economy/ItemDescriptionAssets.h"
#include "Economy/ProductionBuilding.h"
#include "tests/Economy/stacks/StacksFixture.h"

namespace productiontest {

class ProductionWorld : public stackstest::ContentStacksWorld {
protected:
    static constexpr float kStep = 1.0f / 16.0f;  // exact in binary: 16 steps make a second

    ProductionWorld() : ContentStacksWorld(HAT_CONTENT_DIR) {}
    void SetUp() override {
        ContentStacksWorld::SetUp();
        log_ = std::dynamic_pointer_cast<StackableItemDescription>(LoadItemDescription("items/log.json"));
        plank = std::dynamic_pointer_cast<StackableItemDescription>(LoadItemDescription("items/plank.json"));
        ASSERT_TRUE(log_ && plank);
    }
    /// A storage of one stack holding `items` logs, `limit` places.
    Storage& Shelf(const char* name, int limit, int logs = 0) {
        Stack& stack = MakeStack(name, glm::vec3(0.0f), limit);
        for (int i = 0; i < logs; ++i) stack.Push(log_);
        return MakeStorage(name, {&stack});
    }
    int Count(const Storage& storage, const StackableItemRef& kind) const {
        int count = 0;
        for (const engine::Ref<Stack>& s : storage.placementStacks) count += s->GetCountOfItem(kind.get());
        return count;
    }
    /// Products on the shelf or on their way to it.
    int Produced(const Storage& storage) const {
        int count = 0;
        for (const engine::Ref<Stack>& s : storage.placementStacks) count += s->GetCountOfItem(plank.get()) + s->ReservedCount();
        return count;
    }

    ProductionBuilding& Building(Storage& input, Storage& output, int unitsAtOnce, float seconds, int logsPerUnit) {
        engine::SceneObject& o = world.createObject("Mill");
        o.setActive(false);
        auto* building = o.addComponent<ProductionBuilding>();
        engine::SceneObject& intake = world.createObject("Intake", &o.transform());
        intake.transform().setPosition(glm::vec3(0.0f, 1.0f, 3.0f));
        engine::SceneObject& outlet = world.createObject("Outlet", &o.transform());
        outlet.transform().setPosition(glm::vec3(1.0f, 1.0f, 3.0f));
        building->rawMaterialProcessingPoint = &intake;
        building->produceSpawnPoint = &outlet;
        building->rawMaterialsStorage = &input;
        building->produceStorage = &output;
        building->unitsProducedAtOnce = unitsAtOnce;
        building->unitProductionTime = seconds;
        if (logsPerUnit > 0) building->productionBlueprint.itemsConsumed = {NumberedStackableItem(log_, logsPerUnit)};
        building->productionBlueprint.itemProduced = plank;
        o.setActive(true);
        return *building;
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.tick(kStep);
    }

    StackableItemRef log_, plank;
};

}  // namespace productiontest
