/*
 * Sells an item by passing its selling price to the level player's AddFunds, checking the item,
 * the level manager and the player in turn and stopping at the first one absent.
 */
#include "Economy/IAUtils.h"

#include "Economy/Item.h"
#include "Economy/ItemDescription.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Log.h"

bool IAUtils::SellItem(const ItemDescription* item) {
    if (!item) {
        engine::log::error("Cannot sell an invalid item! In IAUtils.");
        return false;
    }
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    if (!level) {
        engine::log::error("Cannot sell " + item->itemName + " as there is no level manager! In IAUtils.");
        return false;
    }
    GameFramework::PlayerController* player = level->GetPlayerController();  // logs when the level has none
    if (!player) return false;
    return player->AddFunds(item->itemSellingPrice);
}

// A null item and an item without a description both reach SellItem as null, which logs the error.
void IAUtils::SellLooseItem(Item* item) { SellItem(item ? item->itemDesc.get() : nullptr); }
