#pragma once
// The save file: one MS-NRBF object graph whose root is a `SaveData` class holding a
// generic string-to-object dictionary (members Version, Comparer, HashSize, KeyValuePairs),
// with Int32, String and Boolean values and the shop's list of `ShopItemInfo` records.

#include "GameFramework/SaveData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The library record our writer emits for the game's own classes. Readers never rely on it.
inline constexpr std::string_view kSaveLibraryName = "HatArena, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Parses a save file. Records are recognised by member names and types, not by type or
/// library names. Returns nullopt with a one-line reason in `error` for a damaged or foreign
/// file. Dictionary values this game cannot keep (other classes, arrays) are dropped with a
/// warning naming the key.
std::optional<SaveData> readSaveFile(std::span<const uint8_t> bytes, std::string& error);

/// The bytes the class library's binary formatter writes for `data`, as built by adding its
/// entries in order to a new dictionary.
std::vector<uint8_t> writeSaveFile(const SaveData& data, std::string_view libraryName = kSaveLibraryName);
