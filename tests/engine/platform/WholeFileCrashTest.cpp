// A writer killed at any point of a whole-file write leaves the old or the new content, never
// a mix: a child process is stopped with SIGKILL at every step the file layer reports.

#include "engine/platform/WholeFile.h"

#include "ScratchDirectory.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::platform {
namespace {

int g_killAtStep = -1;  // set only in the forked child

void killAtChosenStep(int step) {
    if (step == g_killAtStep) ::raise(SIGKILL);
}

std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 9));
    return bytes;
}

TEST(WholeFileCrash, AWriterKilledAtAnyStepLeavesTheOldOrTheNewFileWhole) {
    testing::ScratchDirectory dir;
    const auto file = dir / "save.dat";
    const std::vector<std::uint8_t> before = pattern(100 * 1024, 7);
    const std::vector<std::uint8_t> after = pattern(150 * 1024, 91);  // ten pieces and the final steps

    int oldSeen = 0, newSeen = 0, kills = 0;
    for (int step = 0; step < 100; ++step) {
        ASSERT_TRUE(writeAllBytes(file, before));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_killAtStep = step;
            testing::setWriteStepProbe(killAtChosenStep);
            ::_exit(writeAllBytes(file, after) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const auto content = readAllBytes(file);
        ASSERT_TRUE(content) << "step " << step;
        const bool isOld = *content == before, isNew = *content == after;
        EXPECT_TRUE(isOld || isNew) << "a torn file after a kill at step " << step;
        oldSeen += isOld;
        newSeen += isNew;
        if (WIFEXITED(status)) {  // the write ran past its last step
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(isNew);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        // A killed writer leaves its temporary behind; the next launch's write makes its own.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path() != file) std::filesystem::remove(entry.path());
    }
    EXPECT_GE(kills, 13);   // every piece, the sync, the close, the rename and the folder sync
    EXPECT_GE(oldSeen, 12); // killed before the rename
    EXPECT_GE(newSeen, 2);  // killed after it, and the completed write
}

}  // namespace
}  // namespace engine::platform
