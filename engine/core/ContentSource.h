#pragma once
// Where designer data comes from. Every content read of the engine and the game (scenes,
// templates, clips, controllers, particle settings, sounds, haptic clips, item tables) goes
// through the installed source, so the same loaders read loose files on a desktop, the app's
// asset store on a phone, or a single pack in tests and tools. Paths are the ones
// resolveContentPath gives: the content root joined with a relative path.
//
// Install a source once, before the first world starts; worlds on other threads share it and
// sources are read-only after construction.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentSource {
public:
    virtual ~ContentSource() = default;
    /// The whole file; nullopt with `error` set ("cannot open file", "read failed", ...).
    virtual std::optional<std::string> read(const std::string& path, std::string& error) const = 0;
    /// True when `path` names a file this source can read.
    virtual bool isFile(const std::string& path) const = 0;
    /// True when `path` names a folder holding at least one file.
    virtual bool isFolder(const std::string& path) const = 0;
    /// Paths (folder + "/" + name) of the files directly inside `folder`, sorted; nullopt with
    /// `error` set when the folder cannot be listed.
    virtual std::optional<std::vector<std::string>> listFiles(const std::string& folder, std::string& error) const = 0;
};

/// Files of the machine's file system, read with the standard library.
class LooseContentFiles final : public ContentSource {
public:
    std::optional<std::string> read(const std::string& path, std::string& error) const override;
    bool isFile(const std::string& path) const override;
    bool isFolder(const std::string& path) const override;
    std::optional<std::vector<std::string>> listFiles(const std::string& folder, std::string& error) const override;
};

/// The installed source; loose files until another is installed.
const ContentSource& contentSource();
/// Installs `source`; null goes back to loose files.
void setContentSource(std::shared_ptr<const ContentSource> source);

}  // namespace engine
