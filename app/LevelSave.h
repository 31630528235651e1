#pragma once
// A run that starts at a chosen level (--level N) plays on a save of its own: a fresh data
// directory in the system's temporary folder whose save file says N - 1 levels were played, as
// the player's own save would after N - 1 wins. The player's real save and analytics events are
// neither read nor written; the directory goes when the run ends.

#include <filesystem>

class LevelSave {
public:
    LevelSave() = default;
    ~LevelSave();
    LevelSave(const LevelSave&) = delete;
    LevelSave& operator=(const LevelSave&) = delete;

    /// Points the persistent data directory at a new temporary directory holding the save of
    /// `level` (1 = the first level). False, after an error line naming the directory, when it
    /// cannot be made or written; the data directory is then left as it was.
    bool begin(int level);

    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;  // empty until begin() succeeded
};
