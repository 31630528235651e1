/*
 * Serves content either by a packaged index or straight from the file system, decided once in the
 * constructor by whether the index can be read. File contents go through readStream() in both
 * cases. With an index, questions about files and folders are answered from a sorted set of full
 * paths, in which the entries below one folder stand together; without one they go to
 * LooseContentFiles.
 */
#include "engine/platform/SdlContentFiles.h"

#include <SDL_rwops.h>

#include <memory>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {
struct RwClose {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwHandle = std::unique_ptr<SDL_RWops, RwClose>;

std::optional<std::string> readStream(const std::string& path, std::size_t maxBytes, std::string& error) {
    RwHandle rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) {
        error = "cannot open file";
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(rw.get());
    // SDL gives a negative size when it cannot tell, and that passes this check. The limit is
    // therefore tested again on the bytes that really arrive.
    if (size > static_cast<Sint64>(maxBytes)) {
        error = "file of " + std::to_string(size) + " bytes is larger than " + std::to_string(maxBytes);
        return std::nullopt;
    }
    std::string out;
    if (size > 0) out.reserve(static_cast<std::size_t>(size));
    char chunk[16384];
    for (;;) {
        const std::size_t got = SDL_RWread(rw.get(), chunk, 1, sizeof chunk);
        if (got == 0) break;
        if (out.size() + got > maxBytes) {
            error = "file grows beyond " + std::to_string(maxBytes) + " bytes while read";
            return std::nullopt;
        }
        out.append(chunk, got);
    }
    return out;
}

// Needs the slash right after the folder and at least one character behind it: "a/b" lies in "a",
// but "ab/c" and "a/" do not.
bool isPrefixFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}
}  // namespace

SdlContentFiles::SdlContentFiles(std::string root) : root_(std::move(root)) {
    std::string why;
    const std::string indexPath = root_ + "/" + kIndexFileName;
    const std::optional<std::string> text = readStream(indexPath, kMaxFileBytes, why);
    if (!text) return;  // no index: a desktop folder, listed on the file system
    // From here on the index decides, even if it turns out to hold no lines.
    index_.emplace();
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Stored with the root in front, the same form in which callers pass paths, so lookups are
        // plain string comparisons and a differently spelled path is not found.
        if (!line.empty()) index_->insert(root_ + "/" + line);
        // When the last line has no newline, `end` is the text's size and this step ends the loop.
        start = end + 1;
    }
    log::info(indexPath + ": " + std::to_string(index_->size()) + " content files indexed");
}

std::optional<std::string> SdlContentFiles::read(const std::string& path, std::string& error) const {
    return readStream(path, kMaxFileBytes, error);
}

bool SdlContentFiles::isFile(const std::string& path) const {
    if (index_) return index_->count(path) > 0;
    return LooseContentFiles().isFile(path);
}

bool SdlContentFiles::isFolder(const std::string& path) const {
    if (!index_) return LooseContentFiles().isFolder(path);
    // The first entry not less than "folder/" settles it: if that one is not inside the folder, no
    // other is.
    const auto it = index_->lower_bound(path + "/");
    return it != index_->end() && isPrefixFolder(*it, path);
}

std::optional<std::vector<std::string>> SdlContentFiles::listFiles(const std::string& folder,
                                                                   std::string& error) const {
    if (!index_) return LooseContentFiles().listFiles(folder, error);
    std::vector<std::string> files;
    for (auto it = index_->lower_bound(folder + "/"); it != index_->end() && isPrefixFolder(*it, folder); ++it) {
        // Keeps direct children only. The search starts behind the folder's own slash, so for
        // "c/a" the entry "c/a/x.json" is kept and "c/a/b/y.json" is left out.
        if (it->find('/', folder.size() + 1) == std::string::npos) files.push_back(*it);
    }
    // A folder that holds only subfolders exists and gives an empty list; the error is for a
    // folder with no entries below it at all.
    if (files.empty() && !isFolder(folder)) {
        error = "no such folder in " + root_ + "/" + kIndexFileName;
        return std::nullopt;
    }
    return files;
}

}  // namespace engine::platform
