#include "GameFramework/SaveFileStore.h"

#include "GameFramework/SaveFileFormat.h"
#include "engine/core/Log.h"
#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <cstring>

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool readWholeFile(const fs::path& path, std::vector<uint8_t>& bytes, std::string& why) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (size > kMaxSaveFileBytes) {
        why = "the file is " + std::to_string(size) + " bytes, more than a save file can be";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        why = "read failed";
        return false;
    }
    return true;
}

}  // namespace

SaveLoadResult loadSaveFile(const fs::path& path) {
    SaveLoadResult result;
    std::error_code ec;
    if (!fs::exists(path, ec)) return result;
    result.fileExisted = true;

    std::vector<uint8_t> bytes;
    std::string why;
    if (readWholeFile(path, bytes, why)) {
        if (std::optional<SaveData> data = readSaveFile(bytes, why)) {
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
    if (ec || size != fs::file_size(b, ec) || ec || size > kMaxSaveFileBytes) return false;
    std::vector<uint8_t> left, right;
    std::string why;
    return readWholeFile(a, left, why) && readWholeFile(b, right, why) && left == right;
}

}  // namespace

fs::path keepDamagedSaveCopy(const fs::path& path) {
    std::error_code ec;
    for (int n = 1; n <= 999; ++n) {
        fs::path copy = path;
        copy += ".damaged-" + std::to_string(n);
        if (fs::exists(copy, ec)) {
            // A launch that meets the same damaged file again keeps the copy it made before.
            if (!sameBytes(path, copy)) continue;
            engine::log::warning("The damaged save file was kept as " + copy.string() + ".");
            return copy;
        }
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
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    return true;
}
