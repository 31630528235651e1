#include "Economy/EconomyProductionTypes.h"

#include "Economy/BuildingCanvas.h"
#include "Economy/ItemDescriptionAssets.h"
#include "Economy/ProductionBlueprint.h"
#include "Economy/ProductionBuilding.h"
#include "Economy/Storage.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace {

bool Refuse(engine::LoadContext& ctx, const char* field, const char* problem) {
    ctx.fieldPath = field;
    ctx.error(problem);
    return false;
}

void RegisterProduction(engine::TypeRegistry& r) {
    r.record<ProductionBlueprint>("ProductionBlueprint")
        .field("itemsConsumed", &ProductionBlueprint::itemsConsumed)
        .field("itemProduced", &ProductionBlueprint::itemProduced);

    r.component<ProductionBuilding>("ProductionBuilding")
        .field("productionBlueprint", &ProductionBuilding::productionBlueprint)
        .field("rawMaterialProcessingPoint", &ProductionBuilding::rawMaterialProcessingPoint)
        .field("produceSpawnPoint", &ProductionBuilding::produceSpawnPoint)
        .field("rawMaterialsStorage", &ProductionBuilding::rawMaterialsStorage)
        .field("produceStorage", &ProductionBuilding::produceStorage)
        .field("startProductionOnGameStart", &ProductionBuilding::startProductionOnGameStart)
        .field("unitProductionTime", &ProductionBuilding::unitProductionTime)
        .field("unitsProducedAtOnce", &ProductionBuilding::unitsProducedAtOnce)
        .method("StartProduction", &ProductionBuilding::StartProduction)
        .method("StopProduction", &ProductionBuilding::StopProduction)
        .method("GameStart", &ProductionBuilding::GameStart)
        .validate([](const ProductionBuilding& b, engine::LoadContext& ctx) {
            if (!(b.unitProductionTime > 0.0f)) return Refuse(ctx, "unitProductionTime", "expected seconds > 0");
            if (!b.productionBlueprint.itemProduced)
                return Refuse(ctx, "productionBlueprint.itemProduced", "expected the product's item description");
            return true;
        });

    r.component<BuildingCanvas>("BuildingCanvas")
        .field("resourceBubble", &BuildingCanvas::resourceBubble)
        .field("resourceBubbleNewPositionOffset", &BuildingCanvas::resourceBubbleNewPositionOffset)
        .field("productionBuilding", &BuildingCanvas::productionBuilding)
        .field("progressFill", &BuildingCanvas::progressFill);
}

}  // namespace

void RegisterEconomyProductionTypes(engine::TypeRegistry& r) { RegisterProduction(r); }
