// The game reads its designer data only through the content source, as it must on a phone
// where the data sits in the app's asset store: with the whole content folder in a pack mounted
// at a folder that does not exist, a session boots, plays its arena and keeps its save; a
// damaged pack is refused whole.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "GameSession.h"
#include "engine/core/ContentPack.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/PersistentDataDirectory.h"

namespace fs = std::filesystem;

namespace {

// The shipped content folder is packed into one byte buffer in memory and opened either as the
// content source of whole sessions or directly, to query it or to see it refused. The
// PackedContent fixture installs the source and a temporary data folder for the whole process and
// takes both away afterwards, so its sessions must live between SetUp and TearDown. The
// ContentPack tests install nothing.
std::vector<std::uint8_t> packShippedContent() {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = engine::packContentFolder(HAT_CONTENT_DIR, error);
    EXPECT_TRUE(bytes) << error;
    // When packing fails, the expectation above has already failed the test; the empty buffer then
    // stops the caller at its own assertion.
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

class PackedContent : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HAT_AUDIO_OUTPUT", "silent", 1);
        const std::string tag = std::to_string(::getpid());
        mount = (fs::temp_directory_path() / ("hat_packed_content_" + tag)).string();
        dataDir = fs::temp_directory_path() / ("hat_packed_save_" + tag);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // A real folder here could serve files and hide a read that goes around the pack.
        ASSERT_FALSE(fs::exists(mount)) << "the mount point must not exist on disk";
        engine::platform::PersistentDataDirectory::setOverride(dataDir);
        std::string error;
        const std::vector<std::uint8_t> bytes = packShippedContent();
        std::shared_ptr<engine::PackedContentFiles> opened = engine::PackedContentFiles::open(bytes, mount, error);
        ASSERT_TRUE(opened) << error;
        // Kept under its concrete type so that a test can still ask readCount() after the session
        // has ended.
        pack = opened;
        engine::setContentSource(opened);
        // Templates cached from files on disk would otherwise be used without being read from the
        // pack.
        engine::Template::clearCache();
    }
    // Source, cache and save location are process-wide, so leaving them set would carry this pack
    // into later tests.
    void TearDown() override {
        engine::setContentSource(nullptr);
        engine::Template::clearCache();
        engine::platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(dataDir);
    }
    std::unique_ptr<GameSession> startSession() {
        RunOptions options;
        options.contentDir = mount;
        // The null window makes this a session without a display; the content folder it gets
        // exists only as the pack's mount path.
        auto session = std::make_unique<GameSession>(options, nullptr);
        EXPECT_TRUE(session->start());
        return session;
    }
    static void frames(GameSession& session, int n) {
        for (int i = 0; i < n; ++i) session.frame(1.0f / 60.0f);
    }

    std::string mount;
    fs::path dataDir;
    std::shared_ptr<engine::PackedContentFiles> pack;
};

TEST_F(PackedContent, ASessionPlaysItsArenaAndKeepsItsSaveWithNoContentFileOnDisk) {
    engine::LogCapture log;
    {
        // This session ends with the block, before the second one starts, so the saved value has
        // to come back through the data folder.
        std::unique_ptr<GameSession> session = startSession();
        // 120 frames of 1/60 s are two seconds of game time.
        frames(*session, 120);
        const int active = session->world().scenes().activeSceneBuildIndex();
        EXPECT_GE(active, 1) << "the boot scene hands over to an arena";
        EXPECT_LE(active, 4);
        EXPECT_NE(session->world().findByName("Arena"), nullptr) << "the arena's floor was built from the pack";
        // Set after the frames have run, so that play cannot change the number before it is saved.
        GameFramework::SaveManager::Set("levelsPlayed", int32_t{6});
        GameFramework::SaveManager::Save();
    }
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
    // Counted before the second session starts, so its reads cannot help to reach the limit.
    EXPECT_GT(pack->readCount(), 20u) << "scenes, templates, clips and sounds came from the pack";
    EXPECT_FALSE(fs::exists(mount));

    std::unique_ptr<GameSession> again = startSession();
    frames(*again, 30);
    EXPECT_EQ(GameFramework::LevelManager::levelsPlayed(), 6) << "the save written by the first session was read back";
}

TEST(ContentPack, DamagedPacksAreRefusedWithTheirReason) {
    const std::vector<std::uint8_t> whole = packShippedContent();
    // Keeps the edits below inside the buffer: they touch bytes 0 and 8 to 11 and cut five from
    // the end.
    ASSERT_GT(whole.size(), 64u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<std::uint8_t> badMagic = whole;
    badMagic[0] = 'X';
    std::vector<std::uint8_t> trailing = whole;
    trailing.push_back(0);
    std::vector<std::uint8_t> hugeCount = whole;
    // The eight characters of HATPACK1 fill bytes 0 to 7, so these four follow the header. Being
    // equal, they give the same huge number in either byte order.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = 0xFF;
    const std::vector<Case> cases = {
        {"empty", {}, "no HATPACK1 header"},
        {"foreign", badMagic, "no HATPACK1 header"},
        {"cut", std::vector<std::uint8_t>(whole.begin(), whole.end() - 5), "is cut or malformed"},
        {"trailing bytes", trailing, "bytes after the last entry"},
        {"absurd count", hugeCount, "file count missing or above"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by an earlier case cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(engine::PackedContentFiles::open(c.bytes, "content", error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ContentPack, ListsOnlyTheFilesDirectlyInAFolder) {
    const std::vector<std::uint8_t> whole = packShippedContent();
    std::string error;
    const auto pack = engine::PackedContentFiles::open(whole, "content", error);
    ASSERT_TRUE(pack) << error;
    EXPECT_TRUE(pack->isFolder("content/animation"));
    EXPECT_TRUE(pack->isFolder("content/templates"));
    EXPECT_FALSE(pack->isFolder("content/scenes/arena_1.json"));
    EXPECT_TRUE(pack->isFile("content/scenes/arena_1.json"));
    EXPECT_FALSE(pack->isFile("elsewhere/scenes/arena_1.json")) << "only paths under the mount";
    const auto listed = pack->listFiles("content/templates", error);
    ASSERT_TRUE(listed) << error;
    for (const std::string& f : *listed) {
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(f.rfind("content/templates/", 0), 0u) << f;
        // The prefix is 18 characters long, so the search starts at the file name.
        // "content/templates/a/b.json" would show a slash at index 19, while
        // "content/templates/fighter.json" has none left.
        EXPECT_EQ(f.find('/', std::string("content/templates/").size()), std::string::npos) << f << " is nested";
    }
    // The loop passes on an empty list; a known file proves that something was listed.
    EXPECT_NE(std::find(listed->begin(), listed->end(), "content/templates/fighter.json"), listed->end());
}

}  // namespace
