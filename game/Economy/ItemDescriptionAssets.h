#pragma once
// Item descriptions as designer-data assets. A description field is written either as a
// content-relative file holding one description, or inline:
//
//   "itemDesc": "items/wood.json"                       // shared: one object per path
//   "itemDesc": {"type": "StackableItemDescription", "itemName": "Wood", "itemStackSize": 0.5}
//   "itemDesc": null
//
// Files are cached by path, so every field naming the same file holds the same asset (which is
// what acceptance lists compare); an inline description is an asset of its own.

#include <string_view>

#include "Economy/StackableItemDescription.h"
#include "engine/core/LoadContext.h"

/// Reads an ItemDescription field (any subclass). Found by argument-dependent lookup.
bool readField(const engine::Json& j, ItemDescriptionRef& value, engine::LoadContext& ctx);
/// Reads a StackableItemDescription field; a description of another class is refused.
bool readField(const engine::Json& j, StackableItemRef& value, engine::LoadContext& ctx);

/// Loads (cached) a description file; null and an error line on any fault.
ItemDescriptionRef LoadItemDescription(std::string_view contentPath);
/// Forgets every cached description and lets go of each one's loose-item template (which may
/// hold the description again): call it when no world uses them any more.
void ClearItemDescriptionCache();
