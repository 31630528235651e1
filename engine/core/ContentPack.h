#pragma once
// A whole content folder in one read-only blob, for tools and tests that must prove the game
// reads designer data only through its content source (nothing is left on disk to open behind
// its back). Layout, little-endian: "HATPACK1", u32 file count, then per file u32 name length,
// the name (relative to the packed folder, '/' separators), u64 size and the bytes.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/ContentSource.h"

namespace engine {

/// Every regular file under `folder`, packed; nullopt with `error` set when one cannot be read.
std::optional<std::vector<std::uint8_t>> packContentFolder(const std::string& folder, std::string& error);

/// A pack mounted at `root`: "root/scenes/a.json" reads the packed "scenes/a.json".
class PackedContentFiles final : public ContentSource {
public:
    /// Null with `error` set when the bytes are not a whole, well-formed pack.
    static std::unique_ptr<PackedContentFiles> open(std::span<const std::uint8_t> bytes, std::string root,
                                                    std::string& error);

    std::optional<std::string> read(const std::string& path, std::string& error) const override;
    bool isFile(const std::string& path) const override;
    bool isFolder(const std::string& path) const override;
    std::optional<std::vector<std::string>> listFiles(const std::string& folder, std::string& error) const override;

    std::size_t fileCount() const { return files_.size(); }
    /// How many reads reached this pack (tests: the loaders really came here).
    std::size_t readCount() const { return reads_; }

private:
    PackedContentFiles() = default;
    /// The packed name for a mounted path; nullopt outside the mount.
    std::optional<std::string> relative(const std::string& path) const;

    std::string root_;
    std::map<std::string, std::string> files_;  // packed name -> bytes, sorted for listing
    mutable std::size_t reads_ = 0;
};

}  // namespace engine
