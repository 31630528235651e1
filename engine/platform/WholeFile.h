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

/// Why readFileAtMost gave no bytes.
enum class ReadFailure { None, Missing, NotAFile, TooLarge, Unreadable };

struct BoundedRead {
    std::vector<std::uint8_t> bytes;
    ReadFailure failure = ReadFailure::None;
    int error = 0;               // the system's error number for Unreadable (and Missing)
    std::uintmax_t size = 0;     // the file's size when it was too large
    explicit operator bool() const { return failure == ReadFailure::None; }
};

/// The whole content of a regular file of at most `maxBytes`; folders, devices and pipes are
/// refused before any read, and nothing beyond `maxBytes + 1` is ever read (a file that grows
/// meanwhile is refused too). Logs nothing: the caller says what failed in its own words.
BoundedRead readFileAtMost(const std::filesystem::path& path, std::uintmax_t maxBytes);

/// How writeFileAtomically treats the target's folder and the new file.
struct AtomicWriteOptions {
    bool createParentDirectory = true;  // false: a missing folder fails the write at Open
    unsigned permissions = 0644;        // exactly the new file's mode (the umask does not change it)
};

/// The step at which an atomic write stopped; None when it succeeded.
enum class AtomicWriteStep { None, Open, Write, Close, Rename };

struct AtomicWriteResult {
    AtomicWriteStep failedStep = AtomicWriteStep::None;
    int error = 0;                     // the system's error number at that step
    std::filesystem::path temporary;   // the file the data went to before the rename
    explicit operator bool() const { return failedStep == AtomicWriteStep::None; }
};

/// Replaces the file with `bytes` atomically: the data goes to a fresh temporary file beside it
/// (a unique name created exclusively, so never an existing file or a planted link), which is
/// synced and renamed over the target, so a crash leaves either the old or the new content,
/// never a mix; two writers of one file never share a temporary. On failure the temporary is removed and the old file is untouched.
/// Logs nothing: the caller reports the failed step in its own words.
AtomicWriteResult writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                      const AtomicWriteOptions& options = {});

/// writeFileAtomically with the parent directory created when missing. False (and an error
/// line) on failure, with the old file untouched.
bool writeAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

namespace testing {
/// Crash tests only: called with 0, 1, 2, ... at each point of an atomic write where the process
/// may die (before each 16 KiB piece, the sync, the close, the rename and the folder sync), so a
/// child process can be stopped at every one of them. Null, the default, costs a branch.
using WriteStepProbe = void (*)(int step);
void setWriteStepProbe(WriteStepProbe probe);
}  // namespace testing

}  // namespace engine::platform
