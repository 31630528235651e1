#pragma once
// Whole-file helpers for small data files (the save file, settings). Failures are logged with
// the path and the system's reason and give a neutral result; nothing throws.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine::platform {

/// True when `path` names an existing regular file.
bool fileExists(const std::filesystem::path& path);

/// The whole content; nullopt (and an error line) when the file is missing or unreadable.
std::optional<std::vector<std::uint8_t>> readAllBytes(const std::filesystem::path& path);

/// Replaces the file with `bytes` atomically: the data goes to a fresh temporary file beside it
/// (a unique name created exclusively, mode 0600, never an existing file or link), which is
/// synced and renamed over the target, so a crash leaves either the old or the new
/// content, never a mix. Creates the parent directory when missing. False (and an error line)
/// on failure, with the old file untouched.
bool writeAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

namespace testing {
/// Crash tests only: called with 0, 1, 2, ... at each point of writeAllBytes where the process
/// may die (before each 16 KiB piece, the sync, the close, the rename and the folder sync), so a
/// child process can be stopped at every one of them. Null, the default, costs a branch.
using WriteStepProbe = void (*)(int step);
void setWriteStepProbe(WriteStepProbe probe);
}  // namespace testing

}  // namespace engine::platform
