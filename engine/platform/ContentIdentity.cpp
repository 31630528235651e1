/*
 * Reduces a content folder to one FNV-1a value. listFiles() gathers the names in a fixed order,
 * then contentIdentity() reads each file whole and feeds it to the hash. A failed listing or an
 * unreadable file gives nullopt instead of a hash over part of the folder.
 */
#include "engine/platform/ContentIdentity.h"

#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/platform/WholeFile.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {
/// Relative paths in '/' form, sorted: the order must not follow the directory's listing order.
std::optional<std::vector<std::string>> listFiles(const fs::path& folder) {
    std::error_code error;
    std::vector<std::string> files;
    fs::recursive_directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(fs::relative(it->path(), folder).generic_string());
    }
    // The loop also ends when a step fails, so this check keeps a half-listed folder from passing
    // as a complete one.
    if (error) {
        log::error(folder.string() + ": the content folder cannot be listed (" + error.message() + ")");
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

std::optional<std::uint64_t> contentIdentity(const fs::path& folder) {
    const auto files = listFiles(folder);
    if (!files) return std::nullopt;
    Fnv1a64 hash;
    hash.addU32(static_cast<std::uint32_t>(files->size()));
    for (const std::string& name : *files) {
        const BoundedRead read = readFileAtMost(folder / name, kMaxContentFileBytes);
        if (!read) {
            log::error((folder / name).string() + ": a content file cannot be read for the content's identity");
            return std::nullopt;
        }
        hash.addText(name);
        // The size goes in ahead of the bytes, so contents "ab" and "c" hash differently from "a"
        // and "bc".
        hash.addU64(read.bytes.size());
        hash.addBytes(read.bytes);
    }
    return hash.value();
}

}  // namespace engine::platform
