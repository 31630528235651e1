/*
 * Runs the save tool's dump and write commands and checks exit code, standard output and standard
 * error. Most tests call runSaveTool inside this process through the tool helper, with string
 * streams in place of the real ones; one starts the built executable to show that the code reaches
 * the shell. Failures must give exit code 1 and a message naming the input, and a failed write
 * must leave no output file.
 */
#include "GameFramework/SaveFileFormat.h"
#include "TempDir.h"
#include "tools/hatarena-save/SaveJson.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

// Puts the program name in front, as a real argv has it. The pointers stay valid because args is
// not changed after they are taken. There is no closing null pointer, so the tool has to rely on
// argc.
ToolRun tool(std::vector<std::string> args) {
    args.insert(args.begin(), "hatarena-save");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int code = runSaveTool(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(SaveTool, WriteThenDumpGivesTheSameJson) {
    TempDir dir;
    const std::string json =
        R"({"levelsPlayed":3,"playerName":"Zo\u00eb","sound":false,"gone":null,"big":5000000000,"ratio":0.5,)"
        R"("shopItems":[{"itemName":"Hat","itemCost":5,"isItemBought":true},{"itemName":"Cap","itemCost":-1,"isItemBought":false}]})";
    std::ofstream(dir / "in.json") << json;
    ToolRun w = tool({"write", (dir / "in.json").string(), (dir / "save.dat").string()});
    ASSERT_EQ(w.code, 0) << w.err;
    ToolRun d = tool({"dump", (dir / "save.dat").string()});
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(d.out, std::string(R"({"levelsPlayed":3,"playerName":"Zoë","sound":false,"gone":null,"big":5000000000,"ratio":0.5,)"
                                 R"("shopItems":[{"itemName":"Hat","itemCost":5,"isItemBought":true},{"itemName":"Cap","itemCost":-1,"isItemBought":false}]})") +
                         "\n");
    EXPECT_EQ(d.err, "");
}

TEST(SaveTool, UnreadableInputGivesOneLineOnStderrAndExitOne) {
    TempDir dir;
    // Byte 0 is the type of a header record. The 4-byte number that should follow at offset 1
    // finds only 2 bytes, which gives the message expected below.
    writeBytes(dir / "junk.dat", {0, 1, 2});
    std::ofstream(dir / "bad.json") << "{\"a\": ";
    // The item lacks two of its three fields, and the message must point to it by key and index.
    std::ofstream(dir / "obj.json") << R"({"shopItems": [{"itemName": "Hat"}]})";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"dump", (dir / "missing.dat").string()}, "hatarena-save: cannot open " + (dir / "missing.dat").string() + "\n"},
        {{"dump", (dir / "junk.dat").string()}, "hatarena-save: " + (dir / "junk.dat").string() + ": offset 1: unexpected end of data (needs 4 bytes, 2 left)\n"},
        {{"write", (dir / "bad.json").string(), (dir / "o.dat").string()}, "hatarena-save: " + (dir / "bad.json").string() + ": not valid JSON\n"},
        {{"write", (dir / "obj.json").string(), (dir / "o.dat").string()},
         "hatarena-save: " + (dir / "obj.json").string() +
             ": \"shopItems\"[0]: expected {\"itemName\": string, \"itemCost\": 32-bit integer, \"isItemBought\": boolean}\n"},
    };
    for (const Case& c : cases) {
        ToolRun r = tool(c.args);
        EXPECT_EQ(r.code, 1) << c.args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // The two write cases share o.dat, so one check covers both.
    EXPECT_FALSE(std::filesystem::exists(dir / "o.dat"));
}

TEST(SaveTool, ExecutableReportsFailureThroughItsExitCode) {
    TempDir dir;
    writeBytes(dir / "junk.dat", {9, 9, 9});
    // The streams of another process cannot be captured in memory, so the shell sends them to
    // files. The paths are not quoted and must contain no spaces.
    const std::string cmd = std::string(HAT_SAVE_TOOL) + " dump " + (dir / "junk.dat").string() + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    int status = std::system(cmd.c_str());
    // std::system returns a wait status; WEXITSTATUS takes the exit code out of it.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(fileBytes(dir / "out").empty());
    const std::vector<uint8_t> err = fileBytes(dir / "err");
    EXPECT_NE(std::string(err.begin(), err.end()).find("no stream header"), std::string::npos);
}

// Refusals that must come before any parsing or writing. /dev/zero never ends, so a tool that read
// first and checked later would not return.
TEST(SaveTool, FoldersDevicesAndOversizedSavesAreRefusedWithExitOne) {
    TempDir dir;
    std::filesystem::create_directories(dir / "folder");
    // A JSON file well within the input limit whose save would exceed what the game reads.
    std::ofstream(dir / "huge.json") << R"({"playerName": ")" << std::string(1100 * 1024, 'x') << R"("})";
    const std::string folder = (dir / "folder").string();
    struct Case {
        std::vector<std::string> args;
        std::string err;  // the start of the one line on stderr
    };
    const std::vector<Case> cases = {
        {{"dump", folder}, "hatarena-save: " + folder + ": not a regular file\n"},
        {{"dump", "/dev/zero"}, "hatarena-save: /dev/zero: not a regular file\n"},
        {{"write", folder, (dir / "o.dat").string()}, "hatarena-save: " + folder + ": not a regular file\n"},
        {{"write", "/dev/zero", (dir / "o.dat").string()}, "hatarena-save: /dev/zero: not a regular file\n"},
        {{"write", (dir / "huge.json").string(), (dir / "o.dat").string()},
         "hatarena-save: " + (dir / "huge.json").string() + ": the save would be 11"},
    };
    for (const Case& c : cases) {
        ToolRun r = tool(c.args);
        EXPECT_EQ(r.code, 1) << c.args[1];
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;  // the line begins with the expected reason
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "o.dat"));
}

TEST(SaveTool, ASaveLargerThanTheGameReadsIsRefusedByDump) {
    TempDir dir;
    // One byte over the limit. Zero bytes are no valid save either, so the expected message also
    // shows that the size is checked before the content.
    writeBytes(dir / "big.dat", std::vector<uint8_t>(1024 * 1024 + 1, 0));
    ToolRun r = tool({"dump", (dir / "big.dat").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "hatarena-save: " + (dir / "big.dat").string() + ": larger than 1048576 bytes\n");
}
