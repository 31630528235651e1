#pragma once
// The game's persistent dictionary and its one save file in the persistent data directory.
//
// The dictionary lives in memory; only an explicit save writes the file, and every Init (one per
// scene initialisation) reads the file again, so values stored but not saved before a scene load
// are lost once a save file exists. Game code goes through the static operations, which act on
// the current world's `instance()` and log an error and do nothing while there is none.
//
//   SaveManager::HandleSave("levelsPlayed", int32_t{0});   // read, storing the default if missing
//   SaveManager::Set("playerName", std::string("Ann"));
//   SaveManager::Save();
//
// Failure handling beyond the plain file: a damaged or foreign file is reported, kept beside the
// save as "<name>.damaged-<n>", and read as an empty dictionary; a save never overwrites a
// damaged file of which no copy could be kept. Writes are atomic (whole file or the old one).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "GameFramework/SaveData.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine {
class DebugGui;
class TypeRegistry;
}  // namespace engine

namespace GameFramework {

class SaveManager : public engine::Component {
public:
    /// The file name used when the designer sets none or an unsafe one.
    static constexpr std::string_view kDefaultSaveFileName = "save.dat";

    /// The current world's active save manager: the first one initialised. Reads null once it is
    /// destroyed.
    static engine::Ref<SaveManager>& instance();

    /// Information log lines and the debug buttons. Editor-set.
    bool debug = false;
    /// The dictionary in memory; none until Init (or a save) creates it.
    std::optional<SaveData> saveData;
    /// A plain file name inside the persistent data directory (no separators, no ".."). Editor-set.
    std::string saveFileName{kDefaultSaveFileName};
    bool initialized = false;
    /// After every successful write.
    engine::EventHook<> OnSave;
    /// After every read attempt, whether or not a file existed.
    engine::EventHook<> OnLoad;

    bool IsDebug() const { return debug; }

    // Instance operations.
    /// Becomes the instance and reads the file; a second manager destroys its own scene object.
    void Init();
    /// Reads the file into `saveData` when it exists; `initializing` allows it before Init.
    void Deserialize(bool initializing);
    /// Writes `saveData` (an empty one when none) and invokes OnSave on success.
    void Serialize();
    /// Replaces `saveData` with a copy of `newSaveData` and writes it; nullptr is refused.
    void Serialize(const SaveData* newSaveData);
    /// Writes an empty dictionary.
    void ResetSaveGameData();
    void EditorOnlySerialize() { Serialize(); }
    void EditorOnlyDeserialize() { Deserialize(false); }
    void EditorOnlyReset() { ResetSaveGameData(); }

    // Static operations on `instance`.
    /// Stores `obj` under `key` in memory (the file is not written). A null `obj` is refused.
    static void Set(std::string_view key, SaveValue obj);
    /// The value under `key` (a copy), or none (monostate) when missing or refused.
    /// `loadBeforeGet` re-reads the file first.
    static SaveValue Get(std::string_view key, bool loadBeforeGet = false);
    /// The value under `key`, after storing `def` when the key is missing or holds none.
    /// Never writes the file.
    static SaveValue HandleSave(std::string_view key, SaveValue def);
    static void Save();
    static void Save(const SaveData* newSaveData);
    static void Load();
    static void Reset();

    /// The file this manager reads and writes (refuses an unsafe saveFileName first).
    std::filesystem::path SavePath();

    void onDestroy() override;
    /// While `debug`: "Save Game", "Load Game" and "Reset Save" buttons, 500 x 150 pixels,
    /// centred horizontally, 200 pixels apart around the vertical centre.
    void onDebugGui(engine::DebugGui& gui) override;

private:
    void SetValue(std::string_view key, SaveValue obj);
    SaveValue GetValue(std::string_view key, bool loadBeforeGet);
    SaveValue HandleSaveValue(std::string_view key, SaveValue def);

    // A damaged save file of which no copy could be kept: writing over it would destroy the only
    // copy, so Serialize tries to keep one again first and refuses while it cannot.
    std::filesystem::path unkeptDamagedFile_;
};

/// Registers SaveManager for designer data: fields debug, saveFileName, OnSave, OnLoad and the
/// hook methods EditorOnlySerialize, EditorOnlyDeserialize, EditorOnlyReset, Save, Load, Reset.
void registerSaveManagerTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework
