/*
 * Moves the save dictionary between memory and disk as whole files, and tries to set a damaged
 * file aside before a later save can replace it. Loading reads the file under a size limit and
 * hands the bytes to readSaveFile; a failed read or parse becomes one logged line plus an attempt
 * at a copy. Storing builds the complete byte image first and only then calls the atomic writer.
 * The functions share no state, so callers learn of failures from the return values alone.
 */
#include "GameFramework/SaveFileStore.h"

#include "GameFramework/SaveFileFormat.h"
#include "engine/core/Log.h"
#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <cstring>

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty for a successful read, so loadSaveFile can pass the same string on to the parser as its
// error output.
std::string whyUnread(const engine::platform::BoundedRead& read) {
    switch (read.failure) {
        case engine::platform::ReadFailure::None: return {};
        case engine::platform::ReadFailure::Missing:
        case engine::platform::ReadFailure::Unreadable: return std::strerror(read.error);
        case engine::platform::ReadFailure::NotAFile: return "it is not a regular file";
        case engine::platform::ReadFailure::TooLarge:
            return "the file is " + std::to_string(read.size) + " bytes, more than a save file can be";
    }
    return {};
}

engine::platform::BoundedRead readSaveBytes(const fs::path& path) {
    return engine::platform::readFileAtMost(path, kMaxSaveFileBytes);
}

}  // namespace

SaveLoadResult loadSaveFile(const fs::path& path) {
    SaveLoadResult result;
    const engine::platform::BoundedRead read = readSaveBytes(path);
    if (read.failure == engine::platform::ReadFailure::Missing) return result;
    result.fileExisted = true;

    std::string why = whyUnread(read);
    if (read) {
        // A failed read skips the parser and keeps the text from whyUnread; a failed parse
        // supplies its own reason. Both then take the error path below.
        if (std::optional<SaveData> data = readSaveFile(read.bytes, why)) {
            result.data = std::move(*data);
            return result;
        }
    }
    result.ok = false;
    result.error = "Could not read the save file " + path.string() + ": " + why;
    engine::log::error(result.error);
    result.damagedCopy = keepDamagedSaveCopy(path);
    return result;
}

namespace {

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(a, ec);
    // ec is tested after each file_size call because the second call resets it. Files of 2000 and
    // 2100 bytes are told apart here without reading either.
    if (ec || size != fs::file_size(b, ec) || ec || size > kMaxSaveFileBytes) return false;
    const engine::platform::BoundedRead left = readSaveBytes(a), right = readSaveBytes(b);
    return left && right && left.bytes == right.bytes;
}

}  // namespace

fs::path keepDamagedSaveCopy(const fs::path& path) {
    std::error_code ec;
    for (int n = 1; n <= 999; ++n) {
        fs::path copy = path;
        // Extends the file name without adding a separator: save.dat becomes save.dat.damaged-1 in
        // the same folder.
        copy += ".damaged-" + std::to_string(n);
        // With different bytes in copy 1 and equal bytes in copy 2, the loop passes over 1 and
        // returns 2 without copying anything.
        if (fs::exists(copy, ec)) {
            // A launch that meets the same damaged file again keeps the copy it made before.
            if (!sameBytes(path, copy)) continue;
            engine::log::warning("The damaged save file was kept as " + copy.string() + ".");
            return copy;
        }
        // Without options copy_file refuses an existing target, so an earlier copy is not
        // overwritten. A failure ends the search instead of trying the next number.
        if (fs::copy_file(path, copy, ec)) {
            engine::log::warning("The damaged save file was kept as " + copy.string() + ".");
            return copy;
        }
        engine::log::error("Could not keep a copy of the damaged save file " + path.string() + ": " + ec.message());
        return {};
    }
    engine::log::error("Could not keep a copy of the damaged save file " + path.string() + ": 999 copies exist already.");
    return {};
}

bool storeSaveFile(const fs::path& path, const SaveData& data) {
    const std::vector<uint8_t> bytes = writeSaveFile(data);
    // The save's folder is the persistent data directory, made by whoever resolves it and never
    // here; the file is readable by its owner only.
    const engine::platform::AtomicWriteResult written =
        engine::platform::writeFileAtomically(path, bytes, {.createParentDirectory = false, .permissions = 0600});
    if (written) return true;
    const char* step = "open";
    switch (written.failedStep) {
        case engine::platform::AtomicWriteStep::None:
        case engine::platform::AtomicWriteStep::Open: step = "open"; break;
        case engine::platform::AtomicWriteStep::Write: step = "write"; break;
        case engine::platform::AtomicWriteStep::Close: step = "close"; break;
        case engine::platform::AtomicWriteStep::Rename: step = "rename"; break;
    }
    engine::log::error("Could not write the save file " + path.string() + ": " + step + ": " + std::strerror(written.error));
    return false;
}

bool isSafeSaveFileName(std::string_view name) {
    // The ".." test is a substring search, so "a..b" is refused too.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    return true;
}
