/*
 * Drives SaveManager through its static calls, component methods, events, debug buttons and
 * designer data, and compares memory, file and log afterwards. The fixture gives each test a world
 * and a data directory of its own; replacing the world stands for the next run of the game. Init
 * makes a component the shared instance that the static calls work on, so it comes before them
 * except where its absence is the subject. A LogCapture has to exist before the calls it checks,
 * and a listener counts the load done by Init only if it was added earlier.
 */
#include "GameFramework/SaveManager.h"

#include "GameFramework/SaveFileFormat.h"
#include "GameFramework/SaveFileStore.h"
#include "engine/core/DebugGui.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/PersistentDataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::LogLine;
using GameFramework::SaveManager;
namespace fs = std::filesystem;

namespace {

// A missing file also reads as no bytes.
std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sorted because directory iteration has no fixed order and the callers compare whole lists.
std::vector<std::string> directoryListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// These three build expected log lines, so a test can compare a complete log, including the order
// and the absence of further lines.
LogLine error(std::string text) { return {LogLevel::Error, std::move(text)}; }
LogLine warning(std::string text) { return {LogLevel::Warning, std::move(text)}; }
LogLine info(std::string text) { return {LogLevel::Information, std::move(text)}; }

/// A world and a fresh persistent data directory per test.
struct SaveManagerTest : ::testing::Test {
    fs::path dataDir;
    // Held by pointer so that a test can replace it and thereby drop the old manager and its
    // memory.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

    // The test name and process id keep the directories of parallel runs apart, and leftovers
    // under the same name are removed first. The override must be in place before any manager runs
    // Init, or the manager would use the real data directory.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = fs::temp_directory_path() /
                  ("hat_savemanager_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::platform::PersistentDataDirectory::setOverride(dataDir);
    }
    void TearDown() override {
        // The world goes first, so its managers are gone before the override is cleared and the
        // directory removed.
        world.reset();
        engine::platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(dataDir);
    }

    // The new component is not initialised: until Init runs, it is not the instance and refuses
    // work. The world owns it, so the reference ends with the world or the object.
    SaveManager& addManager(const std::string& name = "SaveManager") {
        return *world->createObject(name).addComponent<SaveManager>();
    }
    /// A manager that is the instance, initialised without a file.
    SaveManager& initializedManager() {
        SaveManager& m = addManager();
        m.Init();
        return m;
    }
    // Holds for the default file name only; tests that choose another name build the path
    // themselves.
    fs::path savePath() const { return dataDir / "save.dat"; }
    /// What a new game start reads from disk.
    SaveData reloadedFromDisk() {
        // Goes past the manager, so the result shows what is on disk and not what is in memory.
        SaveLoadResult r = loadSaveFile(savePath());
        EXPECT_TRUE(r.ok && r.fileExisted);
        return r.data;
    }
};

}  // namespace

TEST_F(SaveManagerTest, FirstStartWithoutAFileCreatesAnEmptyDictionaryAndWritesNothing) {
    LogCapture log;
    SaveManager& m = addManager();
    int loads = 0;
    // Added before Init, otherwise the load done by Init would be missed.
    m.OnLoad.addListener([&] { ++loads; });
    m.debug = true;
    m.Init();
    EXPECT_EQ(SaveManager::instance().get(), &m);
    EXPECT_TRUE(m.initialized);
    ASSERT_TRUE(m.saveData.has_value());
    EXPECT_TRUE(m.saveData->empty());
    EXPECT_EQ(loads, 1) << "OnLoad runs although no file existed";

    // The key is missing, so the default is stored in memory and returned; the checks below show
    // that it does not reach the disk.
    EXPECT_EQ(SaveManager::HandleSave("levelsPlayed", int32_t{0}), SaveValue(int32_t{0}));
    ASSERT_NE(m.saveData->getEntry("levelsPlayed"), nullptr);
    EXPECT_EQ(*m.saveData->getEntry("levelsPlayed"), SaveValue(int32_t{0}));
    EXPECT_TRUE(directoryListing(dataDir).empty()) << "no file until a save";
    // The whole log is compared, so this also shows that the missing file causes no warning.
    EXPECT_EQ(log.lines(), std::vector<LogLine>{info("Initialized Save Manager.")});
}

TEST_F(SaveManagerTest, SceneLoadBringsBackTheFileValueButWithoutAFileTheMemoryValueStays) {
    for (bool fileExists : {true, false}) {
        SCOPED_TRACE(fileExists ? "with a save file" : "without a save file");
        // The new world removes the previous round's instance; without that, this round's manager
        // would be the second one.
        world = std::make_unique<engine::World>();
        fs::remove(savePath());
        SaveManager& m = initializedManager();
        SaveManager::Set("levelsPlayed", int32_t{3});
        if (fileExists) SaveManager::Save();
        // Memory now says 7 while the file, if there is one, says 3.
        SaveManager::Set("levelsPlayed", int32_t{7});
        // A repeated Init on the instance reads the file again. With a file the 3 replaces the 7;
        // without one there is nothing to read and the 7 stays.
        m.Init();  // what the next scene's initialisation does
        EXPECT_EQ(SaveManager::Get("levelsPlayed"), SaveValue(int32_t{fileExists ? 3 : 7}));
    }
}

TEST_F(SaveManagerTest, HandleSaveStoresTheDefaultOnlyForAMissingOrNoneValue) {
    SaveManager& m = initializedManager();
    // A key that exists but holds none must be treated like a missing key, so playerName takes the
    // default while playerSkinIdx keeps its 4.
    m.saveData->setEntry("playerName", std::monostate{});
    m.saveData->setEntry("playerSkinIdx", int32_t{4});
    LogCapture log;
    EXPECT_EQ(SaveManager::HandleSave("playerName", std::string("Player")), SaveValue(std::string("Player")));
    EXPECT_EQ(SaveManager::HandleSave("playerSkinIdx", int32_t{0}), SaveValue(int32_t{4}));
    EXPECT_EQ(SaveManager::HandleSave("buildIdx", int32_t{1}), SaveValue(int32_t{1}));
    EXPECT_EQ(*m.saveData->getEntry("playerName"), SaveValue(std::string("Player")));
    EXPECT_EQ(*m.saveData->getEntry("playerSkinIdx"), SaveValue(int32_t{4}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(savePath())) << "HandleSave never writes the file";
}

TEST_F(SaveManagerTest, SetGetAndHandleSaveRefuseBadCallsInTheirOrder) {
    SaveManager& m = initializedManager();
    int loads = 0;
    // Added after Init, so the count at the end covers only loads caused by the calls in the
    // table.
    m.OnLoad.addListener([&] { ++loads; });
    struct Case {
        const char* what;
        bool dropSaveData;
        std::function<void()> call;
        const char* error;
    };
    // Most cases break two rules at once, and the expected message shows which check runs first.
    // Set looks at missing data, then at a none value, then at the key. Get looks at missing data,
    // then at the key, both before it loads. HandleSave looks at its default before the data.
    const Case cases[] = {
        {"Set, no data beats a none value and an empty key", true, [] { SaveManager::Set("", std::monostate{}); },
         "Save data was null while setting key !"},
        {"Set, a none value beats an empty key", false, [] { SaveManager::Set("", std::monostate{}); },
         "The received data to set was null while setting in SaveManager!"},
        {"Set, an empty key", false, [] { SaveManager::Set("", int32_t{1}); },
         "Invalid key received while setting in SaveManager!"},
        {"Get, no data beats an empty key", true, [] { EXPECT_EQ(SaveManager::Get("", true), SaveValue{}); },
         "Save data was null while getting key !"},
        {"Get, an empty key is refused before any load", false,
         [] { EXPECT_EQ(SaveManager::Get("", true), SaveValue{}); }, "Invalid key received while getting in SaveManager!"},
        {"HandleSave, a none default beats missing data", true,
         [] { EXPECT_EQ(SaveManager::HandleSave("funds", std::monostate{}), SaveValue{}); },
         "Default value received in Handle Save was null for key funds!"},
        {"HandleSave without data", true, [] { EXPECT_EQ(SaveManager::HandleSave("funds", int32_t{5}), SaveValue{}); },
         "Save data was null while setting key funds!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty dictionary, which also undoes the reset made by the case
        // before it.
        m.saveData.emplace();
        if (c.dropSaveData) m.saveData.reset();
        LogCapture log;
        c.call();
        // Exactly one line is expected, so a refused call must stop at its first failed check.
        EXPECT_EQ(log.lines(), std::vector<LogLine>{error(c.error)});
        if (m.saveData) {
            EXPECT_TRUE(m.saveData->empty()) << "nothing stored";
        }
    }
    EXPECT_EQ(loads, 0) << "a refused Get does not read the file";
}

TEST_F(SaveManagerTest, GetWithLoadBeforeGetReadsTheFileFirst) {
    SaveManager& m = initializedManager();
    SaveData onDisk;
    onDisk.setEntry("playerFunds", int32_t{250});
    // Written past the manager, so the file and its memory disagree: 250 on disk against 90 in
    // memory.
    ASSERT_TRUE(storeSaveFile(savePath(), onDisk));
    SaveManager::Set("playerFunds", int32_t{90});
    EXPECT_EQ(SaveManager::Get("playerFunds", false), SaveValue(int32_t{90}));
    // The load replaces the whole dictionary, so the unsaved 90 is lost.
    EXPECT_EQ(SaveManager::Get("playerFunds", true), SaveValue(int32_t{250}));
    EXPECT_EQ(SaveManager::Get("missing"), SaveValue{});
    // Equality also shows that asking for "missing" did not add an entry.
    EXPECT_EQ(*m.saveData, onDisk);
}

TEST_F(SaveManagerTest, AFileWrittenByTheManagerReadsBackEqual) {
    {
        // This reference is confined to its block because the manager goes away when the world is
        // replaced below.
        SaveManager& m = initializedManager();
        int saves = 0;
        m.OnSave.addListener([&] { ++saves; });
        SaveManager::Set("levelsPlayed", int32_t{12});
        SaveManager::Set("buildIdx", int32_t{3});
        SaveManager::Set("playerName", std::string("Hatter"));
        SaveManager::Set("shopItems", ShopItemList{{"Crown", 300, true}, {"Cap", 50, false}});
        SaveManager::Set("tutorialSeen", true);
        SaveManager::Save();
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(reloadedFromDisk(), *m.saveData);
    }
    // Taken from disk before the second run, so the new manager is compared with the file and not
    // with the first manager's memory.
    const SaveData written = reloadedFromDisk();
    world = std::make_unique<engine::World>();  // the next run of the game
    SaveManager& next = initializedManager();
    EXPECT_EQ(*next.saveData, written);
    EXPECT_EQ(SaveManager::Get("shopItems"), SaveValue(ShopItemList{{"Crown", 300, true}, {"Cap", 50, false}}));
}

TEST_F(SaveManagerTest, AFileWithOnlyTheLevelEntriesIsAccepted) {
    SaveData levels;
    levels.setEntry("levelsPlayed", int32_t{5});
    levels.setEntry("buildIdx", int32_t{2});
    // The file is written directly and holds just the two level entries. Reading must not ask for
    // the others; HandleSave fills in playerFunds when it is first wanted.
    writeBytes(savePath(), writeSaveFile(levels));
    LogCapture log;
    initializedManager();
    EXPECT_EQ(SaveManager::HandleSave("levelsPlayed", int32_t{0}), SaveValue(int32_t{5}));
    EXPECT_EQ(SaveManager::HandleSave("buildIdx", int32_t{1}), SaveValue(int32_t{2}));
    EXPECT_EQ(SaveManager::HandleSave("playerFunds", int32_t{100}), SaveValue(int32_t{100}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SaveManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstStays) {
    SaveManager& first = initializedManager();
    SaveManager::Set("levelsPlayed", int32_t{2});
    engine::SceneObject& laterObject = world->createObject("SceneSaveManager");
    SaveManager& later = *laterObject.addComponent<SaveManager>();
    // The Ref turns false once the object is destroyed, whereas the plain references to it must
    // not be used after that.
    engine::Ref<engine::SceneObject> laterRef(laterObject);
    int laterLoads = 0;
    later.OnLoad.addListener([&] { ++laterLoads; });
    // An instance exists already, so this Init marks its own object for destruction and returns
    // without becoming initialised or loading.
    later.Init();
    EXPECT_EQ(SaveManager::instance().get(), &first);
    EXPECT_FALSE(later.initialized);
    EXPECT_EQ(laterLoads, 0) << "the copy reads nothing";
    // Destruction waits for the end of the frame, which is why later could still be examined
    // above.
    world->tick(0.02f);
    EXPECT_FALSE(laterRef) << "destroyed at the end of the frame";
    EXPECT_EQ(SaveManager::instance().get(), &first);
    EXPECT_EQ(SaveManager::Get("levelsPlayed"), SaveValue(int32_t{2}));
}

TEST_F(SaveManagerTest, StaticOperationsWithoutAnInstanceLogTheMissingInstance) {
    SaveManager& m = initializedManager();
    // The instance is reached through a reference that notices destruction, so the static calls
    // find no instance instead of a dangling pointer.
    world->destroy(&m.sceneObject());
    world->tick(0.02f);
    ASSERT_FALSE(SaveManager::instance()) << "a destroyed instance reads as missing";
    const SaveData data;
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* error;
    };
    // Each static call must log one error and return. Those with a result give the none value, and
    // HandleSave has a message of its own.
    const Case cases[] = {
        {"Set", [] { SaveManager::Set("levelsPlayed", int32_t{1}); }, "Save Manager instance was null!"},
        {"Get", [] { EXPECT_EQ(SaveManager::Get("levelsPlayed", true), SaveValue{}); }, "Save Manager instance was null!"},
        {"HandleSave", [] { EXPECT_EQ(SaveManager::HandleSave("levelsPlayed", int32_t{0}), SaveValue{}); },
         "Save Manager instance was null in HandleSave!"},
        {"Save", [] { SaveManager::Save(); }, "Save Manager instance was null!"},
        {"Save(newSaveData)", [&data] { SaveManager::Save(&data); }, "Save Manager instance was null!"},
        {"Load", [] { SaveManager::Load(); }, "Save Manager instance was null!"},
        {"Reset", [] { SaveManager::Reset(); }, "Save Manager instance was null!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        c.call();
        EXPECT_EQ(log.lines(), std::vector<LogLine>{error(c.error)});
    }
    EXPECT_TRUE(directoryListing(dataDir).empty());
}

TEST_F(SaveManagerTest, UseBeforeInitIsRefusedAndNullSaveDataIsRefused) {
    SaveManager& m = addManager();
    int saves = 0, loads = 0;
    m.OnSave.addListener([&] { ++saves; });
    m.OnLoad.addListener([&] { ++loads; });
    {
        LogCapture log;
        // These are called on the component itself, since the static calls would already stop at
        // the missing instance.
        m.Serialize();
        m.Deserialize(false);
        // A single error is expected for the reset, so it must stop at once and not go on to
        // Serialize, which would log a second one.
        m.ResetSaveGameData();
        // The texts are compared exactly: the one from Deserialize ends in a lower-case init, the
        // other two in Init.
        EXPECT_EQ(log.lines(),
                  (std::vector<LogLine>{
                      error("Tried to use Save Manager before it was initialized. Make sure it is not used before save manager Init."),
                      error("Tried to use Save Manager before it was initialized. Make sure it is not used before save manager init."),
                      error("Tried to use Save Manager before it was initialized. Make sure it is not used before save manager Init.")}));
    }
    m.Init();
    {
        LogCapture log;
        // A null pointer is refused before memory or file is touched, so no OnSave follows.
        SaveManager::Save(nullptr);
        EXPECT_EQ(log.lines(), std::vector<LogLine>{error("The save data passed in to Serialize is null!")});
    }
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(loads, 1) << "only Init read";
    EXPECT_TRUE(directoryListing(dataDir).empty());
}

TEST_F(SaveManagerTest, SaveWithNewDataAndResetReplaceMemoryAndFile) {
    SaveManager& m = initializedManager();
    // Set after Init, so the log holds none of Init's messages; the save and load messages below
    // depend on debug.
    m.debug = true;
    int saves = 0, loads = 0;
    m.OnSave.addListener([&] { ++saves; });
    m.OnLoad.addListener([&] { ++loads; });
    SaveData replacement;
    replacement.setEntry("funds", int32_t{40});
    LogCapture log;
    // The passed data becomes the manager's dictionary and is then written, so memory and file
    // both equal it.
    SaveManager::Save(&replacement);
    EXPECT_EQ(*m.saveData, replacement);
    EXPECT_EQ(reloadedFromDisk(), replacement);
    SaveManager::Load();
    SaveManager::Reset();
    EXPECT_TRUE(m.saveData->empty());
    EXPECT_TRUE(reloadedFromDisk().empty()) << "Reset leaves an empty dictionary on disk";
    // Save and Reset each write the file and raise OnSave; only the explicit Load raises OnLoad.
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{info("Serialized game data."), info("Deserialized game data!"),
                                                 info("Serialized game data.")}));
}

TEST_F(SaveManagerTest, DamagedOrForeignFileIsKeptAndTheGameContinuesEmpty) {
    const std::vector<uint8_t> good = writeSaveFile([] {
        SaveData d;
        d.setEntry("levelsPlayed", int32_t{9});
        return d;
    }());
    // Half of a real save starts with a valid header and breaks off later, while the plain text
    // fails at the start.
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    const std::string text = "not a save file";
    const std::vector<uint8_t> foreign(text.begin(), text.end());
    for (const auto& bad : {truncated, foreign}) {
        world = std::make_unique<engine::World>();
        for (const auto& e : fs::directory_iterator(dataDir)) fs::remove(e.path());
        writeBytes(savePath(), bad);
        std::string why;
        // The reader's own message is taken as the expected reason, so this test does not fix its
        // wording.
        ASSERT_FALSE(readSaveFile(bad, why).has_value());
        const fs::path copy = dataDir / "save.dat.damaged-1";

        LogCapture log;
        SaveManager& m = addManager();
        int loads = 0;
        m.OnLoad.addListener([&] { ++loads; });
        m.Init();
        // The order matters: the read error comes first, then the note where the copy went.
        EXPECT_EQ(log.lines(), (std::vector<LogLine>{error("Could not read the save file " + savePath().string() + ": " + why),
                                                     warning("The damaged save file was kept as " + copy.string() + ".")}));
        ASSERT_TRUE(m.initialized);
        EXPECT_TRUE(m.saveData->empty()) << "the game continues with an empty dictionary";
        // Listeners are told about a load even though the file could not be read, so they can set
        // up from the empty data.
        EXPECT_EQ(loads, 1);

        EXPECT_EQ(SaveManager::HandleSave("levelsPlayed", int32_t{0}), SaveValue(int32_t{0}));
        // The copy exists by now, so the manager may overwrite the damaged file with its new data.
        SaveManager::Save();
        EXPECT_EQ(fileBytes(copy), bad) << "the next save leaves the copy";
        EXPECT_EQ(reloadedFromDisk(), *m.saveData);
    }
}

TEST_F(SaveManagerTest, DamagedFileWithoutACopyIsNotOverwritten) {
    const std::vector<uint8_t> bad = {0x00, 0x01, 0x02};
    writeBytes(savePath(), bad);
    // Fills each of the 999 copy numbers with an empty file. None of them equals the damaged save,
    // so none counts as its copy, and no number is free.
    for (int n = 1; n <= 999; ++n) writeBytes(dataDir / ("save.dat.damaged-" + std::to_string(n)), {});
    SaveManager& m = addManager();
    int saves = 0;
    m.OnSave.addListener([&] { ++saves; });
    {
        LogCapture log;
        m.Init();
        // Counted instead of comparing the whole log, since Init also reports the failed read.
        EXPECT_EQ(log.count(LogLevel::Error, "Could not keep a copy of the damaged save file " + savePath().string() +
                                                 ": 999 copies exist already."),
                  1);
        log.clear();
        // Save tries again to keep a copy. It fails again, so the damaged file, the only one left
        // with that content, is not overwritten and OnSave is not raised.
        SaveManager::Save();
        EXPECT_EQ(log.lines(), (std::vector<LogLine>{
                                   error("Could not keep a copy of the damaged save file " + savePath().string() +
                                         ": 999 copies exist already."),
                                   error("SaveManager: did not write " + savePath().string() +
                                         ": it holds a damaged save of which no copy could be kept.")}));
        EXPECT_EQ(fileBytes(savePath()), bad);
        EXPECT_EQ(saves, 0);
    }
    // One free number is enough: the next Save puts the copy there and then writes, without a new
    // Init.
    fs::remove(dataDir / "save.dat.damaged-500");
    LogCapture log;
    SaveManager::Save();
    EXPECT_EQ(log.lines(), std::vector<LogLine>{warning("The damaged save file was kept as " +
                                                        (dataDir / "save.dat.damaged-500").string() + ".")});
    EXPECT_EQ(fileBytes(dataDir / "save.dat.damaged-500"), bad);
    EXPECT_EQ(reloadedFromDisk(), *m.saveData);
    EXPECT_EQ(saves, 1);
}

TEST_F(SaveManagerTest, UnsafeSaveFileNamesAreRefusedForTheDefault) {
    for (const char* name : {"../save.dat", "..", "saves/slot1.dat", "a\\b.dat", "/tmp/hat-save.dat", ""}) {
        SCOPED_TRACE(name);
        world = std::make_unique<engine::World>();
        fs::remove(savePath());
        SaveManager& m = addManager();
        // Set before Init, as designer data would set it, because Init is where the name is
        // checked.
        m.saveFileName = name;
        LogCapture log;
        m.Init();
        // Init has already replaced the name by the default, so this Save adds no second error.
        SaveManager::Save();
        EXPECT_EQ(log.lines(), std::vector<LogLine>{error("SaveManager: the save file name \"" + std::string(name) +
                                                          "\" is not a plain file name (no path separators, no \"..\"); "
                                                          "using \"save.dat\".")});
        EXPECT_EQ(m.saveFileName, "save.dat");
        EXPECT_EQ(directoryListing(dataDir), std::vector<std::string>{"save.dat"});
    }
    // Joining an absolute path to a directory with the filesystem library drops the directory, so
    // this name would have led outside the data directory.
    EXPECT_FALSE(fs::exists("/tmp/hat-save.dat"));
}

TEST_F(SaveManagerTest, ADesignerFileNameIsUsedInsideTheDataDirectory) {
    SaveManager& m = addManager();
    m.saveFileName = "slot 2.sav";
    m.Init();
    SaveManager::Save();
    // A space is allowed, so the name is used unchanged inside the data directory.
    EXPECT_EQ(m.SavePath(), dataDir / "slot 2.sav");
    EXPECT_EQ(directoryListing(dataDir), std::vector<std::string>{"slot 2.sav"});
}

TEST_F(SaveManagerTest, AFailedWriteIsAnErrorAndNotASave) {
    SaveManager& m = initializedManager();
    m.debug = true;
    int saves = 0;
    m.OnSave.addListener([&] { ++saves; });
    SaveManager::Set("levelsPlayed", int32_t{1});
    SaveManager::Save();
    // Shows that saving works before the directory is broken, so the failure below has one cause.
    ASSERT_EQ(saves, 1);
    // The data directory turns into a plain file: nothing can be created inside it.
    fs::remove_all(dataDir);
    writeBytes(dataDir, {});
    LogCapture log;
    SaveManager::Set("levelsPlayed", int32_t{2});
    SaveManager::Save();
    EXPECT_EQ(saves, 1) << "OnSave is not invoked for a failed write";
    // With debug on, a successful save logs this line, so its absence shows that the failure was
    // not reported as a success.
    EXPECT_EQ(log.count(LogLevel::Information, "Serialized game data."), 0);
    const std::vector<std::string> errors = log.texts(LogLevel::Error);
    // Stops here if there are no errors, since back() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    // Only the start is compared, because the operating system's own text follows it.
    EXPECT_EQ(errors.back().rfind("Could not write the save file " + savePath().string() + ": open: ", 0), 0u) << errors.back();
    fs::remove(dataDir);
}

namespace {

/// Debug GUI double: records each button and reports a click on one chosen label.
struct ScriptedDebugGui : engine::DebugGui {
    struct Button {
        glm::vec4 rect;
        std::string label;
    };
    glm::vec2 size{1080.0f, 1920.0f};
    std::string clickOn;
    std::vector<Button> buttons;

    bool button(const glm::vec4& rect, std::string_view label) override {
        buttons.push_back({rect, std::string(label)});
        // The click lasts as long as clickOn is set: each further pass over the GUI presses the
        // same button again.
        return label == clickOn;
    }
    void label(const glm::vec4&, std::string_view) override {}
    glm::vec2 screenSize() const override { return size; }
};

}  // namespace

TEST_F(SaveManagerTest, DebugButtonsAreDrawnOnlyInDebugAtTheirRectangles) {
    SaveManager& m = initializedManager();
    ScriptedDebugGui gui;
    // One pass lets the components in the world draw. The manager asks for no button while debug
    // is off.
    engine::runDebugGui(*world, gui);
    EXPECT_TRUE(gui.buttons.empty()) << "no buttons without debug";

    m.debug = true;
    gui.size = {1080.0f, 1920.0f};
    engine::runDebugGui(*world, gui);
    ASSERT_EQ(gui.buttons.size(), 3u);
    // On a 1080 by 1920 screen, left is 540 - 250 = 290, which centres a width of 500. middle is
    // 960, so the buttons start at 760, 960 and 1160, with 50 between them.
    const float left = 1080.0f / 2 - 250, middle = 1920.0f / 2;
    EXPECT_EQ(gui.buttons[0].label, "Save Game");
    EXPECT_EQ(gui.buttons[0].rect, glm::vec4(left, middle - 200, 500, 150));
    EXPECT_EQ(gui.buttons[1].label, "Load Game");
    EXPECT_EQ(gui.buttons[1].rect, glm::vec4(left, middle, 500, 150));
    EXPECT_EQ(gui.buttons[2].label, "Reset Save");
    EXPECT_EQ(gui.buttons[2].rect, glm::vec4(left, middle + 200, 500, 150));
    EXPECT_FALSE(fs::exists(savePath())) << "drawing without a click does nothing";
}

TEST_F(SaveManagerTest, DebugButtonsSaveLoadAndReset) {
    SaveManager& m = initializedManager();
    m.debug = true;
    SaveManager::Set("levelsPlayed", int32_t{4});
    ScriptedDebugGui gui;

    gui.clickOn = "Save Game";
    engine::runDebugGui(*world, gui);
    ASSERT_TRUE(fs::exists(savePath()));
    EXPECT_EQ(reloadedFromDisk(), *m.saveData);

    // Memory moves on to 5 while the file keeps 4, so the load click has a visible effect.
    SaveManager::Set("levelsPlayed", int32_t{5});
    gui.clickOn = "Load Game";
    engine::runDebugGui(*world, gui);
    EXPECT_EQ(SaveManager::Get("levelsPlayed"), SaveValue(int32_t{4}));

    gui.clickOn = "Reset Save";
    engine::runDebugGui(*world, gui);
    // The reset must clear memory and file alike; otherwise the next load would bring the old
    // values back.
    EXPECT_TRUE(m.saveData->empty());
    EXPECT_TRUE(reloadedFromDisk().empty());
}

TEST_F(SaveManagerTest, FieldsAndHookMethodsLoadFromDesignerData) {
    // The types must be registered before the template is instantiated, because the data names
    // component and method as text.
    GameFramework::registerSaveManagerTypes(engine::TypeRegistry::instance());
    LogCapture log;
    // The OnSave entry points back at the object itself: /Saves is the name given to it in the
    // same template.
    auto tmpl = engine::Template::fromText(R"({"name": "Saves", "components": [{"type": "SaveManager",
        "debug": true, "saveFileName": "arena.sav",
        "OnSave": [{"target": "/Saves", "component": "SaveManager", "method": "EditorOnlyDeserialize"}]}]})",
                                           "savemanager.json");
    ASSERT_TRUE(tmpl);
    engine::SceneObject* object = world->instantiate(*tmpl);
    ASSERT_TRUE(object);
    auto* m = object->getComponent<SaveManager>();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->debug);
    EXPECT_EQ(m->saveFileName, "arena.sav");
    // Needed before the Save below, which would otherwise find no instance.
    m->Init();

    const auto& registry = engine::TypeRegistry::instance();
    for (const char* method : {"EditorOnlySerialize", "EditorOnlyDeserialize", "EditorOnlyReset", "Save", "Load", "Reset"})
        EXPECT_NE(registry.findMethod(*m, method), nullptr) << method;
    // Drops what instantiating and Init logged, so only the lines of the Save remain.
    log.clear();
    SaveManager::Set("levelsPlayed", int32_t{6});
    // Calls the method by name, the way a data-bound event does.
    EXPECT_TRUE(registry.invoke(*m, "Save"));
    EXPECT_EQ(loadSaveFile(dataDir / "arena.sav").data, *m->saveData);
    // The write is logged first and the load second: OnSave is raised after the file has been
    // written, so the hooked load reads the new content and memory still equals the file.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{info("Serialized game data."), info("Deserialized game data!")}))
        << "the data-bound OnSave call ran";
}
