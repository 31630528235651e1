#pragma once
// Content read through SDL's file streams: plain files on a desktop, and on a phone the app's
// asset store, which SDL reads by a path relative to the store's root. An asset store cannot be
// listed, so a folder's files come from the index file "files.index" at the content root (one
// relative path per line, written when the app is packaged); without an index the folder is
// listed on the file system (desktop).

#include <optional>
#include <set>
#include <string>

#include "engine/core/ContentSource.h"

namespace engine::platform {

class SdlContentFiles final : public ContentSource {
public:
    /// Files larger than this are refused rather than read into memory.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr const char* kIndexFileName = "files.index";

    /// `root` is the content root the loaders join paths onto; its index is read here, once.
    explicit SdlContentFiles(std::string root);

    std::optional<std::string> read(const std::string& path, std::string& error) const override;
    bool isFile(const std::string& path) const override;
    bool isFolder(const std::string& path) const override;
    std::optional<std::vector<std::string>> listFiles(const std::string& folder, std::string& error) const override;

    bool hasIndex() const { return index_.has_value(); }

private:
    std::string root_;
    std::optional<std::set<std::string>> index_;  // full paths (root + "/" + line)
};

}  // namespace engine::platform
