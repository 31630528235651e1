/*
 * Gives a run a temporary data directory with a save file for the chosen level, and removes it
 * afterwards. begin makes the directory and writes the save before it redirects the persistent
 * data directory; the destructor undoes both. directory_ is set only once the save is written, and
 * an empty one tells the destructor that there is nothing to undo.
 */
#include "LevelSave.h"

#include <unistd.h>

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "GameFramework/SaveData.h"
#include "GameFramework/SaveFileFormat.h"
#include "GameFramework/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/platform/WholeFile.h"

namespace fs = std::filesystem;

bool LevelSave::begin(int level) {
    std::error_code error;
    fs::path directory = fs::temp_directory_path(error);
    if (error) {
        engine::log::error("Cannot start at level " + std::to_string(level) + ": no temporary directory (" + error.message() + ")");
        return false;
    }
    directory /= "hatarena-level-" + std::to_string(::getpid());
    // create_directories returns false for a directory that already exists, so a leftover with the
    // same process id has to go first.
    fs::remove_all(directory, error);
    if (!fs::create_directories(directory, error) || error) {
        engine::log::error("Cannot start at level " + std::to_string(level) + ": " + directory.string() +
                           " could not be made (" + error.message() + ")");
        return false;
    }
    SaveData save;
    // The counter holds the levels before the starting one: level 3 stores 2, level 1 stores 0.
    save.setEntry("levelsPlayed", int32_t{level - 1});
    const std::vector<uint8_t> bytes = writeSaveFile(save);
    const fs::path file = directory / GameFramework::SaveManager::kDefaultSaveFileName;
    if (!engine::platform::writeAllBytes(file, bytes)) {
        engine::log::error("Cannot start at level " + std::to_string(level) + ": " + file.string() + " could not be written");
        fs::remove_all(directory, error);
        return false;
    }
    directory_ = directory;
    engine::platform::PersistentDataDirectory::setOverride(directory_);
    return true;
}

LevelSave::~LevelSave() {
    if (directory_.empty()) return;
    engine::platform::PersistentDataDirectory::clearOverride();
    std::error_code ignored;  // a leftover temporary directory harms nothing
    fs::remove_all(directory_, ignored);
}
