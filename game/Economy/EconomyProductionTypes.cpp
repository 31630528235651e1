/*
 * Binds names used in designer data to the members and methods of production buildings, their
 * canvases, unlockable areas and hand-over spots. One public function passes a single registry
 * through three file-local helpers, one for each group of types. The building, the area and the
 * hand-over spot also carry a validator. Those validators share one helper that records which
 * field is wrong, reports the problem and rejects the object.
 */
#include "Economy/EconomyProductionTypes.h"

#include "Economy/Area.h"
#include "Economy/BuildingCanvas.h"
#include "Economy/ItemDescriptionAssets.h"
#include "Economy/ProductionBlueprint.h"
#include "Economy/ProductionBuilding.h"
#include "Economy/Storage.h"
#include "Economy/UserInteractionHandler.h"
#include "Economy/UserInteractionType.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace {

// Stores the field name in the context before calling error(), so the path is in place when the
// problem is reported. It returns false in every case, which lets a validator reject with a single
// return; a validator therefore stops at its first problem and reports no later ones.
bool Refuse(engine::LoadContext& ctx, const char* field, const char* problem) {
    ctx.fieldPath = field;
    ctx.error(problem);
    return false;
}

void RegisterProduction(engine::TypeRegistry& r) {
    // A record rather than a component, because the building holds its blueprint by value as a
    // nested field.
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
            // The test is negated so that NaN is refused along with 0 and negative times: NaN > 0
            // is false. A value of 0.5 passes.
            if (!(b.unitProductionTime > 0.0f)) return Refuse(ctx, "unitProductionTime", "expected seconds > 0");
            // Only the product is required. The consumed items are not checked, so a blueprint
            // that needs no raw materials is accepted.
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

// Compares each pair once, by asset and not by kind, so two different assets of the same class may
// both be required. With wood, stone, wood the match is found at i = 0, j = 2. Entries without a
// description are skipped, so two blank ones do not count as a repeat. Fields naming the same
// content path share one cached asset and do match; descriptions written inline are separate
// objects and do not.
bool HasRepeatedRequirement(const Area& area) {
    const std::vector<NumberedItem>& items = area.itemsRequiredToUnlock;
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (items[i].itemDesc && items[i].itemDesc == items[j].itemDesc) return true;
    return false;
}

void RegisterArea(engine::TypeRegistry& r) {
    r.component<Area>("Area")
        .field("itemsRequiredToUnlock", &Area::itemsRequiredToUnlock)
        .field("isLockedAtStart", &Area::isLockedAtStart)
        .field("controlledGOs", &Area::controlledGOs)
        .field("controlledCounterGOs", &Area::controlledCounterGOs)
        .field("onUnlock", &Area::onUnlock)
        .field("gridPanel", &Area::gridPanel)
        .field("gridItemPrefab", &Area::gridItemPrefab)
        .field("gridPanelHeightAdjustment", &Area::gridPanelHeightAdjustment)
        .field("gridPanelHeightStretchAdjustment", &Area::gridPanelHeightStretchAdjustment)
        .field("moneyDesc", &Area::moneyDesc)
        .field("depositAmount", &Area::depositAmount)
        .method("UnlockArea", &Area::UnlockArea)
        .method("SetDeductFunds", &Area::SetDeductFunds)
        .validate([](const Area& area, engine::LoadContext& ctx) {
            if (HasRepeatedRequirement(area))
                return Refuse(ctx, "itemsRequiredToUnlock", "expected each item description at most once");
            // Zero is accepted; only a negative amount is refused.
            if (area.depositAmount < 0) return Refuse(ctx, "depositAmount", "expected funds >= 0");
            return true;
        });
}

void RegisterUserInteraction(engine::TypeRegistry& r) {
    // Data uses these words and the enum holds the numbers, so both must stay in step with the
    // enum's declaration.
    r.enumeration<UserInteractionType>("UserInteractionType", {{"None", 0}, {"Take", 1}, {"Put", 2}});
    r.component<UserInteractionHandler>("UserInteractionHandler")
        .field("storageUseType", &UserInteractionHandler::storageUseType)
        .field("userMatchTag", &UserInteractionHandler::userMatchTag)
        .field("interactionTime", &UserInteractionHandler::interactionTime)
        .field("useStorage", &UserInteractionHandler::useStorage)
        .field("targetStorage", &UserInteractionHandler::targetStorage)
        .field("area", &UserInteractionHandler::area)
        .field("onUserTake", &UserInteractionHandler::onUserTake)
        .field("onUserPut", &UserInteractionHandler::onUserPut)
        .method("TakeFromStorage", &UserInteractionHandler::TakeFromStorage)
        .method("PutToStorage", &UserInteractionHandler::PutToStorage)
        .validate([](const UserInteractionHandler& h, engine::LoadContext& ctx) {
            // Unlike the production time, 0 is allowed here; negative values and NaN are refused.
            if (!(h.interactionTime >= 0.0f)) return Refuse(ctx, "interactionTime", "expected seconds >= 0");
            return true;
        });
}

}  // namespace

void RegisterEconomyProductionTypes(engine::TypeRegistry& r) {
    RegisterProduction(r);
    RegisterArea(r);
    RegisterUserInteraction(r);
}
