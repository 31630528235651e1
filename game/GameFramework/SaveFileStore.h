#pragma once
// Whole-file load and save of the save dictionary, safe against damaged files and crashes
// in the middle of a write.

#include "GameFramework/SaveData.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// A save with every key the game uses is about 2 KB; a bigger file is not ours and is not
/// read into memory. Whatever writes save files keeps to the same bound.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 1024u * 1024u;

struct SaveLoadResult {
    SaveData data;           // empty unless the file was read
    bool fileExisted = false;
    bool ok = true;          // false: the file existed but could not be read (`error` says why)
    std::string error;
    std::filesystem::path damagedCopy;  // where a damaged file was kept; empty when no copy could be made
};

/// Reads the save at `path`. A missing file is not an error (empty data). A damaged file
/// logs one error line naming the path and the reason, yields empty data, and is copied to
/// "<path>.damaged-<n>" (smallest free n; once per distinct damaged file) so the next save
/// cannot destroy the only copy.
SaveLoadResult loadSaveFile(const std::filesystem::path& path);

/// Copies the file at `path` to "<path>.damaged-<n>" (smallest free n, at most 999) and logs a
/// warning naming the copy; a copy with the same bytes made earlier is kept instead of a new one. Returns the copy's path, or an empty path after logging an error.
std::filesystem::path keepDamagedSaveCopy(const std::filesystem::path& path);

/// Writes `data` atomically: a temporary file in the same directory, flushed and synced,
/// then renamed over `path`. On failure logs an error naming the path, leaves the old file
/// as it was and returns false.
bool storeSaveFile(const std::filesystem::path& path, const SaveData& data);

/// True for a plain file name: not empty, no '/' or '\\', not "." or "..", no "..", not
/// absolute, no NUL. Designer-set names failing this must fall back to the default.
bool isSafeSaveFileName(std::string_view name);
