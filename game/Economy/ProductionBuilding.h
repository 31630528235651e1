#pragma once
// A machine that turns raw goods from one storage into products on another, at a fixed time per
// batch.
//
// Every frame while production is allowed (canProduce):
//   - a running batch advances by the frame time; after unitProductionTime it produces its
//     units all at once (a whole batch takes one unitProductionTime, whatever its size);
//   - otherwise, when the raw storage holds unitsProducedAtOnce units' worth of goods, a batch
//     starts of that size cut down to the free places of the output storage (none while it is
//     full). The batch takes its goods at once: they fly from their shelf places to
//     rawMaterialProcessingPoint over half a batch, shown by their loose-item templates.
// Each product appears at produceSpawnPoint and flies onto the output storage over half a batch;
// the storage holds its place from the start (Storage::Put), so a batch never counts on space
// that a flying product already has.
//
// StopProduction freezes a running batch (its timer stops) until production is allowed again.
// Goods shown flying into the machine are pictures only: their loose-item components are
// removed, so nobody can pick up what the machine has already taken.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Economy/ProductionBlueprint.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}
class Storage;

class ProductionBuilding : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    ProductionBlueprint productionBlueprint;
    engine::Ref<engine::SceneObject> rawMaterialProcessingPoint;  ///< where raw goods fly to
    engine::Ref<engine::SceneObject> produceSpawnPoint;           ///< where products appear
    engine::Ref<Storage> rawMaterialsStorage;
    engine::Ref<Storage> produceStorage;
    bool startProductionOnGameStart = false;
    float unitProductionTime = 1.0f;     ///< seconds per batch, > 0
    int32_t unitsProducedAtOnce = 1;     ///< batch size wanted, > 0

    // ---- State -----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> itemsBeingProcessed;  ///< raw goods shown flying in
    int32_t currentBatchUnitProductionAmount = 0;
    float batchProductionTimer = 0.0f;  ///< seconds into the running batch
    bool canProduce = false;
    bool isProducingBatch = false;

    // ---- Operations ------------------------------------------------------------------------
    void StartProduction() { canProduce = true; }
    void StopProduction() { canProduce = false; }
    /// Allows production when startProductionOnGameStart.
    void GameStart();
    /// The raw storage holds unitsProducedAtOnce units' worth (the argument is not used);
    /// false with a warning for a batch size <= 0.
    bool HasRequiredRawMaterials(int32_t amountToProduce);
    /// Starts a batch of `unitsToProduceThisBatch` units and takes its goods (nothing for 0).
    void StartBatchProduction(int32_t unitsToProduceThisBatch);
    void BatchProductionUpdate();
    /// Takes the running batch's goods from the raw storage and sends their pictures to the
    /// processing point.
    std::vector<engine::Ref<engine::SceneObject>> GetRawMaterials();
    /// Clears the goods being processed and sends one product to the output storage.
    void ProduceItem(const std::shared_ptr<const engine::Template>& itemPrefab);

    bool CanProduce() const { return canProduce; }
    bool IsProducingBatch() const { return isProducingBatch; }
    /// 0..1 through the running batch; 0 while idle.
    float BatchProgress() const;

    void onFrame() override;

private:
    engine::SceneObject* ShowRawMaterial(const StackableItemDescription& item, const glm::vec3& position,
                                         const glm::quat& rotation);
};
