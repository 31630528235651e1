#pragma once
// The application's private data directory, where the save file and the analytics events live.
//
// Resolution, first that applies:
//   1. the override set with setOverride() on the calling thread (tests, worlds side by side),
//   2. the environment variable HATARENA_DATA_DIR,
//   3. on Android, SDL's preference path (the app's private storage),
//   4. $XDG_DATA_HOME/hatarena,
//   5. $HOME/.local/share/hatarena,
//   6. ./hatarena-data (no home at all; a warning says so).
// The directory is created when path() is first asked for it.

#include <filesystem>
#include <string_view>

namespace engine::platform {

class PersistentDataDirectory {
public:
    /// The directory, created if missing (a failure is logged; the path is returned anyway, and
    /// the file operations on it then fail with their own messages).
    static std::filesystem::path path();
    /// path() / fileName.
    static std::filesystem::path file(std::string_view fileName);
    /// The directory the rules above give without the override; not created.
    static std::filesystem::path defaultPath();

    /// Points path() on the calling thread at `directory` until cleared; an empty path clears
    /// the override.
    static void setOverride(const std::filesystem::path& directory);
    static void clearOverride() { setOverride({}); }
};

}  // namespace engine::platform
