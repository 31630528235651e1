#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the funds screen, the banknote animation, the shops with their items, the shop
/// screen and its tabs, and the Sprite and ShopItemInfo records for designer data.
void RegisterShopTypes(engine::TypeRegistry& registry);
