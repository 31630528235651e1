#pragma once
// JSON form of the save dictionary and the hatarena-save command line.

#include "GameFramework/SaveData.h"

#include <iosfwd>
#include <string>
#include <string_view>

/// One JSON object in entry order: Int32 and other numbers as numbers, strings, booleans,
/// null, shop lists as arrays of {"itemName","itemCost","isItemBought"}.
std::string saveDataToJson(const SaveData& data);

/// The inverse: integers that fit Int32 become Int32 (others Int64), fractions Double, arrays
/// must hold shop items. False with a reason in `error` for anything else.
bool saveDataFromJson(std::string_view text, SaveData& out, std::string& error);

/// `hatarena-save dump FILE` / `hatarena-save write IN.json OUT`; returns the exit code.
int runSaveTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
