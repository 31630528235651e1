// Content through SDL's file streams: an asset store cannot be listed, so a packaged app lists
// its folders from the index written at packaging time; a desktop folder without one is listed
// on the file system.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScratchDirectory.h"
#include "engine/platform/SdlContentFiles.h"

namespace {

using engine::platform::SdlContentFiles;
using engine::platform::testing::ScratchDirectory;

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of the
    // statement, so the text is on disk before the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

class SdlContent : public ::testing::Test {
protected:
    // Puts three files on disk but no index, so each test decides which kind of listing it gets.
    void SetUp() override {
        root = scratch.path().string();
        writeFile(scratch.path() / "animation" / "walk.clip.json", "{\"walk\": 1}");
        writeFile(scratch.path() / "animation" / "deep" / "run.clip.json", "{}");
        writeFile(scratch.path() / "animation" / "unpackaged.clip.json", "{}");
    }
    ScratchDirectory scratch;
    std::string root;
};

TEST_F(SdlContent, AnIndexedStoreListsWhatTheIndexNamesAndReadsThroughTheStream) {
    // Mixes a CRLF ending, an LF ending and a blank line: the listing below must hold no stray
    // "\r" and no empty name.
    writeFile(scratch.path() / SdlContentFiles::kIndexFileName, "animation/walk.clip.json\r\nanimation/deep/run.clip.json\n\n");
    const SdlContentFiles files(root);
    ASSERT_TRUE(files.hasIndex());
    std::string error;
    const auto listed = files.listFiles(root + "/animation", error);
    ASSERT_TRUE(listed) << error;
    EXPECT_EQ(*listed, std::vector<std::string>{root + "/animation/walk.clip.json"}) << "direct files only, as indexed";
    // The index names files, not folders; "animation/deep" appears there as the leading part of an
    // entry.
    EXPECT_TRUE(files.isFolder(root + "/animation/deep"));
    EXPECT_FALSE(files.isFolder(root + "/sounds"));
    // The file is on disk, so this fails if the disk is asked instead of the index.
    EXPECT_FALSE(files.isFile(root + "/animation/unpackaged.clip.json")) << "not in the package";
    EXPECT_FALSE(files.listFiles(root + "/sounds", error));
    EXPECT_EQ(files.read(root + "/animation/walk.clip.json", error).value_or(""), "{\"walk\": 1}");
    EXPECT_FALSE(files.read(root + "/animation/missing.clip.json", error));
    EXPECT_EQ(error, "cannot open file");
}

TEST_F(SdlContent, AFolderWithoutIndexIsListedOnTheFileSystem) {
    const SdlContentFiles files(root);
    EXPECT_FALSE(files.hasIndex());
    std::string error;
    const auto listed = files.listFiles(root + "/animation", error);
    ASSERT_TRUE(listed) << error;
    // The names come back sorted, and deep/run.clip.json stays out because it lies one folder
    // further down.
    EXPECT_EQ(*listed, (std::vector<std::string>{root + "/animation/unpackaged.clip.json",
                                                 root + "/animation/walk.clip.json"}));
    EXPECT_TRUE(files.isFile(root + "/animation/unpackaged.clip.json"));
}

}  // namespace
