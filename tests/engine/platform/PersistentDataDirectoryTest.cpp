/*
 * Tests where persistent data is kept and how whole files are read and replaced. The directory
 * tests steer the lookup through environment variables and an override; both are process-wide, so
 * they are undone within the test. The file tests write into a scratch directory, read the bytes
 * back and count directory entries, so that a leftover temporary shows. Others provoke failures at
 * a chosen step, plant symbolic links or run two writers at once, and check that the target holds
 * one whole version.
 */
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/platform/WholeFile.h"

#include "ScratchDirectory.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

using testing::ScratchDirectory;

/// Sets or unsets an environment variable for one test and puts the old value back.
class EnvironmentVariable {
public:
    // A null value unsets the variable, while an empty string sets it to empty. The path lookup is
    // tested with both.
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid after the
        // setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Guards in one scope are destroyed in reverse order, so nested guards for the same variable
    // also end at the first value.
    ~EnvironmentVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard. The tests pass string
    // literals.
    const char* name_;
    // Empty means the variable was not set before, which is kept apart from set to an empty
    // string.
    std::optional<std::string> old_;
};

TEST(PersistentDataDirectory, DefaultFollowsTheEnvironmentVariableThenXdgThenHome) {
    EnvironmentVariable home("HOME", "/home/player");
    {
        EnvironmentVariable data("HATARENA_DATA_DIR", "/data/hat");
        EnvironmentVariable xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(PersistentDataDirectory::defaultPath(), "/data/hat");
    }
    // Stays unset for the rest of the test, since this variable would win over the other two.
    EnvironmentVariable noData("HATARENA_DATA_DIR", nullptr);
    {
        EnvironmentVariable xdg("XDG_DATA_HOME", "/xdg");
        // The folder name is appended to the XDG path, while HATARENA_DATA_DIR is taken as it
        // stands.
        EXPECT_EQ(PersistentDataDirectory::defaultPath(), "/xdg/hatarena");
    }
    // An empty XDG_DATA_HOME counts as unset, so the lookup goes on to HOME.
    EnvironmentVariable emptyXdg("XDG_DATA_HOME", "");
    EXPECT_EQ(PersistentDataDirectory::defaultPath(), "/home/player/.local/share/hatarena");
}

TEST(PersistentDataDirectory, OverrideWinsAndTheDirectoryIsCreatedOnDemand) {
    ScratchDirectory scratch;
    // setenv copies the text, so the temporary path may end with this statement.
    EnvironmentVariable data("HATARENA_DATA_DIR", (scratch / "from-env").c_str());
    const auto overridden = scratch / "deep" / "data";
    PersistentDataDirectory::setOverride(overridden);
    // Setting the override creates nothing; asking for a file path on the next line does.
    EXPECT_FALSE(std::filesystem::exists(overridden));
    EXPECT_EQ(PersistentDataDirectory::file("save.dat"), overridden / "save.dat");
    EXPECT_TRUE(std::filesystem::is_directory(overridden));

    // The override outlives the test unless it is cleared. From here the environment variable
    // decides again.
    PersistentDataDirectory::clearOverride();
    EXPECT_EQ(PersistentDataDirectory::path(), scratch / "from-env");
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "from-env"));
}

TEST(WholeFile, WrittenBytesReadBackAndARewriteReplacesTheWholeFile) {
    ScratchDirectory dir;
    const auto file = dir / "saves" / "save.dat";
    EXPECT_FALSE(fileExists(file));

    // Zero, 10, 13 and 255 are values that text mode or C string handling could change or cut off.
    const std::vector<std::uint8_t> first{0, 1, 2, 255, 10, 13, 0};
    ASSERT_TRUE(writeAllBytes(file, first));
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(readAllBytes(file), first);

    // One byte after seven: a write that did not replace the whole file would leave six old bytes
    // behind it.
    const std::vector<std::uint8_t> shorter{42};
    ASSERT_TRUE(writeAllBytes(file, shorter));
    EXPECT_EQ(readAllBytes(file), shorter);

    // An empty file reads back as an empty vector, which differs from the empty result of a failed
    // read.
    ASSERT_TRUE(writeAllBytes(file, {}));
    EXPECT_EQ(readAllBytes(file), std::vector<std::uint8_t>{});

    // Only the file itself is left: no temporary beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "saves"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save.dat"});
}

TEST(WholeFile, FailedReplaceLeavesTheTargetAsItWasAndNoTemporary) {
    ScratchDirectory dir;
    // A non-empty directory in the way makes the final rename fail after the data is written.
    const auto target = dir / "save.dat";
    std::filesystem::create_directories(target / "inside");
    LogCapture log;
    EXPECT_FALSE(writeAllBytes(target, std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    // The system's reason follows the colon and is left open.
    EXPECT_EQ(log.texts(LogLevel::Error)[0].rfind("Cannot replace " + target.string() + ": ", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    // The one entry is the target directory itself.
    EXPECT_EQ(entries, 1u);
}

TEST(WholeFile, AtomicWriteNamesTheStepThatFailedLogsNothingAndLeavesNoTemporary) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*prepare)(const std::filesystem::path& dir);
        const char* target;  // below the scratch directory
        AtomicWriteOptions options;
        AtomicWriteStep failedStep;
        int error;
    };
    const Case cases[] = {
        {"a missing folder that may not be created", [](const std::filesystem::path&) {}, "missing/save.dat",
         {.createParentDirectory = false}, AtomicWriteStep::Open, ENOENT},
        {"a plain file where the folder should be",
         [](const std::filesystem::path& dir) { ASSERT_TRUE(writeAllBytes(dir / "plain", std::vector<std::uint8_t>{1})); },
         "plain/save.dat", {}, AtomicWriteStep::Open, ENOTDIR},
        {"a non-empty directory in the target's place",
         [](const std::filesystem::path& dir) { std::filesystem::create_directories(dir / "save.dat" / "inside"); }, "save.dat",
         {}, AtomicWriteStep::Rename, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        // A failed assertion inside prepare leaves only that lambda; the case itself still goes
        // on.
        c.prepare(dir.path());
        auto entries = [&dir] {
            std::size_t count = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) ++count;
            return count;
        };
        // Counted after prepare, so its own files are included. The count is recursive, so a
        // folder that the failed write created would show as well.
        const std::size_t entriesBefore = entries();
        LogCapture log;
        const AtomicWriteResult result = writeFileAtomically(dir / c.target, std::vector<std::uint8_t>{1, 2, 3}, c.options);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.failedStep, c.failedStep);
        // The codes are those of the system calls: ENOENT for a missing folder, ENOTDIR for a
        // plain file used as one, and EISDIR for renaming a file onto a directory.
        EXPECT_EQ(result.error, c.error) << std::strerror(result.error);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(entries(), entriesBefore) << "no folder made, no temporary left";
    }
}

TEST(WholeFile, AtomicWriteGivesTheNewFileTheRequestedPermissions) {
    ScratchDirectory dir;
    // The mask belongs to the whole process. 022 takes away write access for group and others,
    // which neither 0600 nor 0644 grants, so both must arrive unchanged.
    const mode_t oldMask = ::umask(022);
    for (unsigned permissions : {0600u, 0644u}) {
        // The name holds the decimal value: 0600 gives file-384 and 0644 gives file-420.
        const auto file = dir / ("file-" + std::to_string(permissions));
        ASSERT_TRUE(writeFileAtomically(file, std::vector<std::uint8_t>{7}, {.permissions = permissions}));
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        // st_mode also holds the file type, so only the permission bits are compared.
        EXPECT_EQ(info.st_mode & 0777u, permissions);
        EXPECT_EQ(readAllBytes(file), std::vector<std::uint8_t>{7});
    }
    ::umask(oldMask);
}

TEST(WholeFile, ReadingAMissingFileIsReportedAndGivesNothing) {
    ScratchDirectory dir;
    LogCapture log;
    EXPECT_FALSE(readAllBytes(dir / "missing.dat"));
    EXPECT_FALSE(fileExists(dir.path()));  // a directory is not a file
    // Exactly one error is expected: the existence check on the directory logs none.
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Cannot open " + (dir / "missing.dat").string() + ": No such file or directory"}));
}

}  // namespace
}  // namespace engine::platform

namespace engine::platform {
namespace {

using testing::ScratchDirectory;

TEST(WholeFile, LinksPlantedWhereATemporaryMightGoAreNeverWrittenThrough) {
    ScratchDirectory dir;
    const auto outside = dir / "outside.txt";
    const std::vector<std::uint8_t> precious{'k', 'e', 'e', 'p'};
    ASSERT_TRUE(writeAllBytes(outside, precious));
    std::filesystem::create_directories(dir / "data");
    const auto save = dir / "data" / "save.dat";
    // Every name a guessing attacker would try: the fixed one and the per-process one.
    for (const std::string& suffix : {std::string(".tmp"), ".tmp." + std::to_string(::getpid()), std::string(".tmp-000000")}) {
        // += on a path appends without a separator, so this gives save.dat.tmp, where / would name
        // an entry inside save.dat.
        std::filesystem::path link = save;
        link += suffix;
        // The link leads to an existing file, so opening that name for plain writing would
        // overwrite outside.txt.
        std::filesystem::create_symlink(outside, link);
    }

    const std::vector<std::uint8_t> content{1, 2, 3, 4, 5};
    ASSERT_TRUE(writeAllBytes(save, content));
    EXPECT_EQ(readAllBytes(save), content);
    // The target must be a file of its own, not one of the planted links moved into its place.
    EXPECT_FALSE(std::filesystem::is_symlink(save));
    EXPECT_EQ(readAllBytes(outside), precious);
}

TEST(WholeFile, TwoWritersOfOneFileAtOnceBothSucceedAndLeaveOneWholeVersion) {
    ScratchDirectory dir;
    const auto file = dir / "save.dat";
    // The versions differ in length and in every byte, so a mixture or a cut-off file equals
    // neither.
    const std::vector<std::uint8_t> a(64 * 1024, 'a'), b(96 * 1024, 'b');
    std::atomic<int> failures{0};
    // Runs on both threads, hence the atomic counter. The captured locals stay valid because both
    // threads are joined before the test ends.
    auto writer = [&](const std::vector<std::uint8_t>& bytes) {
        for (int i = 0; i < 40; ++i)
            if (!writeAllBytes(file, bytes)) ++failures;
    };
    // std::thread copies its arguments; cref passes the vectors by reference instead.
    std::thread first(writer, std::cref(a)), second(writer, std::cref(b));
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    const auto result = readAllBytes(file);
    ASSERT_TRUE(result);
    // Which writer finishes last is open, so either version is accepted.
    EXPECT_TRUE(*result == a || *result == b);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary left behind
}

}  // namespace
}  // namespace engine::platform
