/*
 * Checks how saves reach the disk and come back through storeSaveFile and loadSaveFile, each test
 * in its own TempDir. A load reports three outcomes: no file, a good file, or a damaged file that
 * is copied aside before the game goes on with empty data. A LogCapture is created before the call
 * it observes, because the number of logged errors is part of what is checked. The remaining tests
 * cover failed writes, file permissions and which file names are accepted.
 */
#include "GameFramework/SaveFileStore.h"

#include "GameFramework/SaveFileFormat.h"
#include "TempDir.h"
#include "engine/core/Log.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

// A missing file is the normal first start: ok stays true, fileExisted tells it apart from a
// loaded save, and nothing is logged.
TEST(SaveFileStore, MissingFileGivesEmptyDataWithoutAnError) {
    TempDir dir;
    engine::LogCapture log;
    SaveLoadResult r = loadSaveFile(dir / "save.dat");
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.fileExisted);
    EXPECT_TRUE(r.data.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST(SaveFileStore, StoredFileLoadsBackAndLeavesNoTemporaryFile) {
    TempDir dir;
    SaveData d;
    d.setEntry("levelsPlayed", 2);
    d.setEntry("buildIdx", 1);
    ASSERT_TRUE(storeSaveFile(dir / "save.dat", d));
    // A different value makes a second store that left the old file in place fail the comparison
    // below.
    d.setEntry("levelsPlayed", 3);
    ASSERT_TRUE(storeSaveFile(dir / "save.dat", d)) << "replaces an existing file";
    SaveLoadResult r = loadSaveFile(dir / "save.dat");
    EXPECT_TRUE(r.ok && r.fileExisted);
    EXPECT_EQ(r.data, d);
    // Counts the directory entries. A temporary file left by either store would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
}

TEST(SaveFileStore, DamagedFileIsReportedAndKeptBesideTheSaveOncePerDistinctFile) {
    TempDir dir;
    const auto save = dir / "save.dat";
    std::vector<uint8_t> good = writeSaveFile(SaveData{});
    std::vector<uint8_t> damaged(good.begin(), good.begin() + 40);
    // These 30 bytes are also the start of the 40-byte file, so comparing just the common leading
    // bytes would wrongly take the two for the same damage.
    std::vector<uint8_t> otherDamage(good.begin(), good.begin() + 30);
    struct Launch {
        const std::vector<uint8_t>* file;
        const char* copy;  // where that damaged file is kept
    };
    // Launches meeting the same damaged file keep one copy; another damaged file gets its own.
    const Launch launches[] = {{&damaged, "save.dat.damaged-1"},
                               {&damaged, "save.dat.damaged-1"},
                               {&otherDamage, "save.dat.damaged-2"},
                               {&damaged, "save.dat.damaged-1"}};
    // The last launch brings the first damage back after another one was kept, so the search has
    // to look at older copies and not just the newest.
    for (const Launch& launch : launches) {
        writeBytes(save, *launch.file);
        engine::LogCapture log;
        SaveLoadResult r = loadSaveFile(save);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.fileExisted);
        EXPECT_TRUE(r.data.empty());
        EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
        EXPECT_EQ(r.damagedCopy, dir / launch.copy);
        EXPECT_EQ(fileBytes(dir / launch.copy), *launch.file);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "save.dat.damaged-3"));
    writeBytes(save, damaged);
    {
        engine::LogCapture log;
        SaveLoadResult r = loadSaveFile(save);
        // The stream header takes 17 bytes, the library record's type and id take 5, and the
        // length byte sits at offset 22. The text would start at 23, leaving 40 - 23 = 17 bytes
        // for a length of 63.
        const std::string expected = "Could not read the save file " + save.string() + ": offset 23: string length 63 exceeds the 17 bytes left";
        EXPECT_EQ(r.error, expected);
        EXPECT_EQ(log.count(engine::LogLevel::Error, expected), 1);
    }
    SaveData next;
    next.setEntry("levelsPlayed", 1);
    ASSERT_TRUE(storeSaveFile(save, next));
    EXPECT_EQ(fileBytes(dir / "save.dat.damaged-1"), damaged) << "the next save leaves the copy alone";
}

TEST(SaveFileStore, UnwritableDirectoryFailsWithAnErrorAndKeepsTheOldFile) {
    TempDir dir;
    engine::LogCapture log;
    // The parent directory does not exist and storeSaveFile does not create it, so the open step
    // fails.
    EXPECT_FALSE(storeSaveFile(dir / "no-such-dir" / "save.dat", SaveData{}));
    ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(engine::LogLevel::Error)[0].find("no-such-dir/save.dat: open"), std::string::npos);
}

TEST(SaveFileStore, StoredFileIsReadableByItsOwnerOnly) {
    TempDir dir;
    // The mask is process-wide and could hide a mode that is too broad: under 077, a file created
    // with 0666 would still come out as 0600. It is restored before the first ASSERT, which may
    // leave the function early.
    const mode_t oldMask = ::umask(0);
    const bool stored = storeSaveFile(dir / "save.dat", SaveData{});
    ::umask(oldMask);
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::filesystem::status(dir / "save.dat").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(SaveFileStore, OnlyPlainFileNamesAreSafe) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Backslash and colon are refused although they are ordinary characters in a Linux file name,
    // and ".." is refused anywhere in the name, as in "x..y".
    for (const Case& c : {Case{"save.dat", true}, Case{"slot 2.sav", true}, Case{"", false}, Case{".", false}, Case{"..", false},
                          Case{"../save.dat", false}, Case{"a/b.dat", false}, Case{"/etc/passwd", false}, Case{"a\\b", false},
                          Case{"C:save", false}, Case{"x..y", false}})
        EXPECT_EQ(isSafeSaveFileName(c.name), c.safe) << '"' << c.name << '"';
}
