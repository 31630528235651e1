/*
 * Checks which relative paths the content resolver accepts, using real folders and symbolic links
 * on disk. The fixture builds a content folder next to an outside one, points the global content
 * root at it for the length of a test, and restores the former root afterwards.
 */
#include "engine/core/ContentPaths.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// A content folder with a link that stays inside it and one that leads out of it.
class ContentPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("hat-content-paths-" + std::to_string(::getpid()));
        // Leftovers under the same name would make create_symlink throw, so the folder is cleared
        // first.
        fs::remove_all(base_);
        fs::create_directories(base_ / "content" / "scenes");
        fs::create_directories(base_ / "outside");
        fs::create_symlink(base_ / "outside", base_ / "content" / "escape");
        fs::create_symlink(base_ / "content" / "scenes", base_ / "content" / "alias");
        // The former root has to be read before it is replaced, or TearDown would have nothing to
        // restore.
        previousRoot_ = engine::contentRoot();
        engine::setContentRoot((base_ / "content").string());
    }
    void TearDown() override {
        engine::setContentRoot(previousRoot_);
        fs::remove_all(base_);
    }
    fs::path base_;
    std::string previousRoot_;
};

TEST_F(ContentPathsTest, OnlyPathsThatReallyLieInsideTheContentFolderResolve) {
    struct Case {
        const char* relative;
        bool resolves;
    };
    const Case cases[] = {
        {"scenes/arena.json", true},       // need not exist yet
        {"alias/arena.json", true},        // a link that stays inside
        {"escape/secret.json", false},     // a link that leads out
        {"escape", false},
        {"../outside/secret.json", false},
        {"scenes/../../outside/x.json", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto resolved = engine::resolveContentPath(c.relative);
        EXPECT_EQ(resolved.has_value(), c.resolves) << c.relative;
        if (resolved) {
            // The answer keeps the path as it was asked for: "alias/arena.json" comes back under
            // content/alias, not under the scenes folder the link points to.
            EXPECT_EQ(*resolved, (base_ / "content").string() + "/" + c.relative);
        }
    }
}

}  // namespace
