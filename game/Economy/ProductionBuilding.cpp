/*
 * Runs production as two states polled from onFrame: while idle it checks the raw goods first and
 * the output space second, then starts a batch; while busy it only advances the timer.
 * StartBatchProduction takes the goods through GetRawMaterials, and BatchProductionUpdate delivers
 * the units once the time is up. The check and the taking share the blueprint's cached list but
 * may ask for different multipliers.
 */
#include "Economy/ProductionBuilding.h"

#include "Economy/Item.h"
#include "Economy/Storage.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "Widgets/Transformer.h"

void ProductionBuilding::GameStart() {
    if (startProductionOnGameStart) canProduce = true;
}

float ProductionBuilding::BatchProgress() const {
    // Covers the idle state and keeps the division below from a zero time.
    if (!isProducingBatch || unitProductionTime <= 0.0f) return 0.0f;
    const float progress = batchProductionTimer / unitProductionTime;
    // The cap matters when unitProductionTime is lowered during a batch: 0.8 s into a batch cut to
    // 0.5 s would give 1.6.
    return progress < 1.0f ? progress : 1.0f;
}

void ProductionBuilding::onFrame() {
    if (!canProduce) return;
    if (isProducingBatch) {
        BatchProductionUpdate();
        return;
    }
    // Goods for a full batch must be present even when the output can take less: with
    // unitsProducedAtOnce 5, 2 logs per unit and 2 free places, 10 logs are required but 4 are
    // taken.
    if (!HasRequiredRawMaterials(unitsProducedAtOnce)) return;
    Storage* output = produceStorage.get();
    if (!output) {
        engine::log::error("Cannot produce in " + sceneObject().name() + " as its produceStorage is missing!");
        return;
    }
    int32_t freePlaces = 0;
    // The returned answer is ignored because a partial count in freePlaces is enough for a smaller
    // batch.
    output->HasSpace(unitsProducedAtOnce, freePlaces);
    if (freePlaces >= 1) StartBatchProduction(freePlaces);
}

bool ProductionBuilding::HasRequiredRawMaterials(int32_t) {
    if (unitsProducedAtOnce <= 0) {
        engine::log::warning("Units produced at once is less that or equal to zero! Instead consider calling StopProduction.");
        return false;
    }
    // Comes before the storage check, so a blueprint that consumes nothing works without a raw
    // storage.
    if (productionBlueprint.itemsConsumed.empty()) return true;
    const Storage* input = rawMaterialsStorage.get();
    if (!input) return false;
    return input->HasItems(productionBlueprint.GetMultipliedItemsConsumed(unitsProducedAtOnce));
}

void ProductionBuilding::StartBatchProduction(int32_t unitsToProduceThisBatch) {
    if (unitsToProduceThisBatch <= 0) return;
    isProducingBatch = true;
    // Must be set before GetRawMaterials runs, which scales the consumption list by it.
    currentBatchUnitProductionAmount = unitsToProduceThisBatch;
    batchProductionTimer = 0.0f;
    itemsBeingProcessed = GetRawMaterials();
}

void ProductionBuilding::BatchProductionUpdate() {
    batchProductionTimer += world().time().deltaTime;
    if (batchProductionTimer < unitProductionTime) return;
    // Time past the end is dropped: at 0.95 s a frame of 0.1 s finishes a 1 s batch, and the next
    // batch counts from 0 again.
    batchProductionTimer = 0.0f;
    const StackableItemRef& product = productionBlueprint.itemProduced;
    for (int32_t i = 0; i < currentBatchUnitProductionAmount; ++i) {
        if (product && product->itemPrefab)
            ProduceItem(product->itemPrefab);
        else if (Storage* output = produceStorage.get())
            output->Put(product);  // nothing to show flying: the product goes straight onto the shelf
    }
    currentBatchUnitProductionAmount = 0;
    isProducingBatch = false;
}

std::vector<engine::Ref<engine::SceneObject>> ProductionBuilding::GetRawMaterials() {
    std::vector<engine::Ref<engine::SceneObject>> shown;
    if (productionBlueprint.itemsConsumed.empty()) return shown;
    Storage* input = rawMaterialsStorage.get();
    if (!input) return shown;
    // Refers to the blueprint's cache, so nothing inside the loop may ask for another multiplier.
    const std::vector<NumberedStackableItem>& needed =
        productionBlueprint.GetMultipliedItemsConsumed(currentBatchUnitProductionAmount);
    for (const NumberedStackableItem& entry : needed) {
        for (int32_t i = 0; i < entry.amount; ++i) {
            glm::vec3 position(0.0f);
            glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
            const StackableItemRef taken = input->Take(entry.itemDesc.get(), position, rotation);
            // Running out ends this entry only; the entries after it are still taken.
            if (!taken) break;
            if (engine::SceneObject* picture = ShowRawMaterial(*taken, position, rotation)) shown.emplace_back(picture);
        }
    }
    return shown;
}

engine::SceneObject* ProductionBuilding::ShowRawMaterial(const StackableItemDescription& item, const glm::vec3& position,
                                                         const glm::quat& rotation) {
    // The item has already left the storage, so without a template it is consumed with no picture.
    if (!item.itemPrefab) return nullptr;
    engine::SceneObject* picture = world().instantiate(*item.itemPrefab, position, rotation);
    if (!picture) return nullptr;
    if (Item* loose = picture->getComponent<Item>()) world().destroy(loose);
    if (engine::SceneObject* target = rawMaterialProcessingPoint.get()) {
        Transformer* mover = picture->getComponent<Transformer>();
        if (!mover) mover = picture->addComponent<Transformer>();
        // eulerAngles yields radians, and the mover is given degrees.
        const glm::vec3 eulerDegrees = glm::degrees(glm::eulerAngles(target->transform().rotation()));
        mover->MoveToGlobalTransform(true, true, false, target->transform().position(), eulerDegrees,
                                     picture->transform().localScale(), unitProductionTime * 0.5f);
    }
    return picture;
}

void ProductionBuilding::ProduceItem(const std::shared_ptr<const engine::Template>& itemPrefab) {
    // The first unit of a batch removes all the pictures, so later units find the list empty.
    // Objects that are already gone resolve to null and are skipped.
    for (const engine::Ref<engine::SceneObject>& object : itemsBeingProcessed)
        if (engine::SceneObject* o = object.get()) world().destroy(o);
    itemsBeingProcessed.clear();
    if (!itemPrefab) return;
    engine::SceneObject* spawn = produceSpawnPoint.get();
    // Without a spawn point the product appears at the building itself.
    const engine::Transform& at = spawn ? spawn->transform() : transform();
    engine::SceneObject* product = world().instantiate(*itemPrefab, at.position(), at.rotation());
    Storage* output = produceStorage.get();
    if (!product || !output) return;
    output->Put(product->getComponent<Item>(), true, unitProductionTime * 0.5f);
}
