/*
 * Keeps the game's save dictionary in memory and exchanges it with one file through loadSaveFile
 * and storeSaveFile. Static calls look up the manager registered in the current GameContext and
 * forward to its member functions, logging an error when there is none. Init must run first: it
 * registers the manager, loads the file and sets the flag that Serialize and Deserialize check.
 * Setting a value changes memory only, and reaches the disk with the next successful Serialize.
 * OnLoad and OnSave tell listeners when a load or a save has finished.
 */
#include "GameFramework/SaveManager.h"

#include "GameFramework/Core/GameContext.h"
#include "GameFramework/SaveFileStore.h"
#include "engine/core/DebugGui.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/PersistentDataDirectory.h"

#include <system_error>

namespace GameFramework {

// Returns a reference to the context's own slot, which lets Init fill it and onDestroy clear it
// through this same function.
engine::Ref<SaveManager>& SaveManager::instance() { return GameContext::Current().saveManager; }

namespace {

// Shared by the static forwarders except HandleSave, which logs its own text.
constexpr const char* kMissingInstance = "Save Manager instance was null!";

// Debug buttons, pixels.
constexpr float kButtonWidth = 500.0f;
constexpr float kButtonHeight = 150.0f;
// Measured from top to top, so it must stay above kButtonHeight: 200 - 150 leaves a gap of 50
// pixels.
constexpr float kButtonSpacing = 200.0f;  // between the top edges of neighbouring buttons

}  // namespace

// The first manager to get here wins; a later one destroys its whole scene object and returns
// without loading. The instance is registered before Deserialize, so OnLoad listeners can already
// reach it through the static calls, but initialized is still false at that moment and a Save from
// such a listener is refused.
void SaveManager::Init() {
    if (instance() && instance().get() != this) {
        world().destroy(&sceneObject());
        return;
    }
    instance() = this;
    Deserialize(true);
    // With no save file Deserialize leaves saveData unset; the empty dictionary created here is
    // what SetValue and GetValue need to work on a first launch.
    if (!saveData) saveData.emplace();
    initialized = true;
    if (debug) engine::log::info("Initialized Save Manager.");
}

// The fallback name is stored back into the field, so later loads and saves use the same file as
// this call.
std::filesystem::path SaveManager::SavePath() {
    if (!isSafeSaveFileName(saveFileName)) {
        engine::log::error("SaveManager: the save file name \"" + saveFileName +
                           "\" is not a plain file name (no path separators, no \"..\"); using \"" +
                           std::string(kDefaultSaveFileName) + "\".");
        saveFileName = kDefaultSaveFileName;
    }
    return engine::platform::PersistentDataDirectory::file(saveFileName);
}

// Passing true for initializing lets Init through the guard before the flag is set. When no file
// exists, the dictionary in memory stays as it was; when one exists, its content replaces the
// dictionary and unsaved changes are lost.
void SaveManager::Deserialize(bool initializing) {
    if (!initialized && !initializing) {
        engine::log::error("Tried to use Save Manager before it was initialized. Make sure it is not used before save manager init.");
        return;
    }
    const std::filesystem::path path = SavePath();
    SaveLoadResult loaded = loadSaveFile(path);
    if (loaded.fileExisted) {
        // A damaged file reads as an empty dictionary (loadSaveFile has logged why and kept a copy).
        saveData = std::move(loaded.data);
        // Remembers a damaged file that has no copy, so that Serialize does not overwrite the only
        // one. A good load, or a copy that was made, lifts the block.
        if (!loaded.ok && loaded.damagedCopy.empty())
            unkeptDamagedFile_ = path;
        else
            unkeptDamagedFile_.clear();
        if (loaded.ok && !initializing && debug) engine::log::info("Deserialized game data!");
    }
    // Also runs after a missing or damaged file, so listeners cannot take it as proof that data
    // was read.
    OnLoad.invoke();
}

void SaveManager::Serialize() {
    if (!initialized) {
        engine::log::error("Tried to use Save Manager before it was initialized. Make sure it is not used before save manager Init.");
        return;
    }
    if (!saveData) saveData.emplace();
    const std::filesystem::path path = SavePath();
    if (!unkeptDamagedFile_.empty()) {
        std::error_code ec;
        // Writing may go ahead if the target is now another path, if the damaged file is gone, or
        // if a copy succeeds this time. The tests run in that order, so a copy is attempted only
        // when the damaged file would really be replaced. Otherwise the block stays and the next
        // save tries again.
        if (unkeptDamagedFile_ != path || !std::filesystem::exists(path, ec) || !keepDamagedSaveCopy(path).empty()) {
            unkeptDamagedFile_.clear();
        } else {
            engine::log::error("SaveManager: did not write " + path.string() +
                               ": it holds a damaged save of which no copy could be kept.");
            return;
        }
    }
    // storeSaveFile logs the failure; a failed write is not announced as a save.
    if (!storeSaveFile(path, *saveData)) return;
    if (debug) engine::log::info("Serialized game data.");
    OnSave.invoke();
}

void SaveManager::Serialize(const SaveData* newSaveData) {
    if (!initialized) {
        engine::log::error("Tried to use Save Manager before it was initialized. Make sure it is not used before save manager Init.");
        return;
    }
    if (!newSaveData) {
        engine::log::error("The save data passed in to Serialize is null!");
        return;
    }
    // Copies the caller's dictionary before writing, so the data in memory is replaced even when
    // the write then fails.
    saveData = *newSaveData;
    Serialize();
}

// Resetting writes an empty dictionary over the save instead of deleting the file, so it follows
// the same guards as a normal save and raises OnSave.
void SaveManager::ResetSaveGameData() {
    const SaveData empty;
    Serialize(&empty);
}

void SaveManager::SetValue(std::string_view key, SaveValue obj) {
    if (!saveData) {
        engine::log::error("Save data was null while setting key " + std::string(key) + "!");
        return;
    }
    // monostate is what GetValue returns for a key without an entry, so storing it would make a
    // present key look absent.
    if (std::holds_alternative<std::monostate>(obj)) {
        engine::log::error("The received data to set was null while setting in SaveManager!");
        return;
    }
    if (key.empty()) {
        engine::log::error("Invalid key received while setting in SaveManager!");
        return;
    }
    saveData->setEntry(key, std::move(obj));
}

SaveValue SaveManager::GetValue(std::string_view key, bool loadBeforeGet) {
    if (!saveData) {
        engine::log::error("Save data was null while getting key " + std::string(key) + "!");
        return {};
    }
    if (key.empty()) {
        engine::log::error("Invalid key received while getting in SaveManager!");
        return {};
    }
    // Runs after the key check, so an empty key causes no file read. The lookup must come after
    // it, because a reload replaces the dictionary that the entry pointer refers to.
    if (loadBeforeGet) Deserialize(false);
    // Deserialize keeps saveData set: it only ever replaces it with a dictionary.
    const SaveValue* value = saveData->getEntry(key);
    return value ? *value : SaveValue{};
}

// Reads a value and stores the default on first use. With no entry for "coins" and a default of 0,
// the entry is created and 0 returned; once it holds 50, the default is ignored and 50 returned.
// Nothing is written to disk here.
SaveValue SaveManager::HandleSaveValue(std::string_view key, SaveValue def) {
    if (std::holds_alternative<std::monostate>(def)) {
        engine::log::error("Default value received in Handle Save was null for key " + std::string(key) + "!");
        return {};
    }
    if (!saveData) {
        // Not reachable after Init; a manager used before it gets the same refusal as Set.
        engine::log::error("Save data was null while setting key " + std::string(key) + "!");
        return {};
    }
    if (!saveData->checkEntry(key)) saveData->setEntry(key, std::move(def));
    const SaveValue* value = saveData->getEntry(key);
    return value ? *value : SaveValue{};
}

void SaveManager::Set(std::string_view key, SaveValue obj) {
    if (SaveManager* m = instance().get())
        m->SetValue(key, std::move(obj));
    else
        engine::log::error(kMissingInstance);
}

SaveValue SaveManager::Get(std::string_view key, bool loadBeforeGet) {
    if (SaveManager* m = instance().get()) return m->GetValue(key, loadBeforeGet);
    engine::log::error(kMissingInstance);
    return {};
}

SaveValue SaveManager::HandleSave(std::string_view key, SaveValue def) {
    if (SaveManager* m = instance().get()) return m->HandleSaveValue(key, std::move(def));
    engine::log::error("Save Manager instance was null in HandleSave!");
    return {};
}

void SaveManager::Save() {
    if (SaveManager* m = instance().get())
        m->Serialize();
    else
        engine::log::error(kMissingInstance);
}

void SaveManager::Save(const SaveData* newSaveData) {
    if (SaveManager* m = instance().get())
        m->Serialize(newSaveData);
    else
        engine::log::error(kMissingInstance);
}

void SaveManager::Load() {
    if (SaveManager* m = instance().get())
        m->Deserialize(false);
    else
        engine::log::error(kMissingInstance);
}

void SaveManager::Reset() {
    if (SaveManager* m = instance().get())
        m->ResetSaveGameData();
    else
        engine::log::error(kMissingInstance);
}

void SaveManager::onDestroy() {
    // A duplicate destroyed by Init also ends up here; the comparison keeps it from unregistering
    // the manager in use.
    if (instance().get() == this) instance().reset();
}

void SaveManager::onDebugGui(engine::DebugGui& gui) {
    if (!debug) return;
    const glm::vec2 screen = gui.screenSize();
    // Centres the column: on a 1920 by 1080 screen left is 960 - 250 = 710, and the button tops
    // lie at 340, 540 and 740.
    const float left = screen.x / 2.0f - kButtonWidth / 2.0f;
    const float middle = screen.y / 2.0f;
    if (gui.button({left, middle - kButtonSpacing, kButtonWidth, kButtonHeight}, "Save Game")) Serialize();
    if (gui.button({left, middle, kButtonWidth, kButtonHeight}, "Load Game")) Deserialize(false);
    if (gui.button({left, middle + kButtonSpacing, kButtonWidth, kButtonHeight}, "Reset Save")) Reset();
}

void registerSaveManagerTypes(engine::TypeRegistry& registry) {
    using engine::HookArgument;
    using engine::HookArgumentKind;
    // The quoted names are what the registry knows these members by, so renaming a C++ member
    // leaves them valid while editing a string changes the registered name. Save, Load and Reset
    // are static and take no manager, hence the lambdas, which also pick the overload of Save
    // without arguments.
    registry.component<SaveManager>("SaveManager")
        .fullName("GameFramework.SaveManager")
        .field("debug", &SaveManager::debug)
        .field("saveFileName", &SaveManager::saveFileName)
        .field("OnSave", &SaveManager::OnSave)
        .field("OnLoad", &SaveManager::OnLoad)
        .method("EditorOnlySerialize", &SaveManager::EditorOnlySerialize)
        .method("EditorOnlyDeserialize", &SaveManager::EditorOnlyDeserialize)
        .method("EditorOnlyReset", &SaveManager::EditorOnlyReset)
        // The static operations act on the instance, whichever manager the hook names.
        .methodFn("Save", HookArgumentKind::None, [](SaveManager&, const HookArgument&) { SaveManager::Save(); })
        .methodFn("Load", HookArgumentKind::None, [](SaveManager&, const HookArgument&) { SaveManager::Load(); })
        .methodFn("Reset", HookArgumentKind::None, [](SaveManager&, const HookArgument&) { SaveManager::Reset(); });
}

}  // namespace GameFramework
