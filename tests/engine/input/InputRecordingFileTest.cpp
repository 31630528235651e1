// The replay file: a recording comes back whole, and every damaged or foreign file is refused
// with one line naming the file and what is wrong.

#include <gtest/gtest.h>

#include "engine/core/Fnv1a.h"
#include "engine/core/LittleEndianBytes.h"
#include "engine/core/Log.h"
#include "engine/input/InputFrameCodec.h"
#include "engine/input/InputRecordingFile.h"
#include "engine/platform/WholeFile.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::input;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in the file of the recording below (a 3-byte save file).
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kStartSceneAt = 32;
constexpr std::size_t kScreenWidthAt = 44;
constexpr std::size_t kSaveFlagAt = 52;
// The size follows the one-byte flag directly, so it and the fields after it are not aligned to
// four bytes.
constexpr std::size_t kSaveSizeAt = 53;
// This offset and the next lie behind the save file's bytes, so they shift if sample() is given a
// save file of another length. The size check in the round-trip test then fails and points here.
constexpr std::size_t kFrameCountAt = 68;
constexpr std::size_t kFramesAt = 76;

// A small recording with every field set to a recognisable value. Its save file must stay 3 bytes
// long for the offsets above, and frameCount must equal the number of frames appended, since the
// loader compares the two.
InputRecording sample() {
    InputRecording r;
    r.start.seed = 0xFEEDFACEull;
    r.start.startScene = 2;
    r.start.contentIdentity = 0x1234;
    r.start.screenSize = {540, 960};
    r.start.hadDataFile = true;
    r.start.dataFile = {1, 2, 3};
    r.finalStateChecksum = 0xABCDEFull;
    // One encoder serves the whole recording, and frames are appended to the byte buffer in order.
    InputFrameEncoder encoder;
    InputFrame frame;
    frame.seconds = 1.0f / 60.0f;
    frame.touchCount = 1;
    frame.touches[0] = Touch{0, TouchPhase::Began, {10, 20}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
        encoder.append(frame, r.frames);
        // A touch begins once, so frames two and three report the same finger as resting.
        frame.touches[0].phase = TouchPhase::Stationary;
    }
    r.frameCount = 3;
    return r;
}

/// The body's checksum made right again, so that a changed field reaches its own check.
void resum(Bytes& b) {
    // Hashes everything behind the header and stores the result at offset 16, inside the header
    // and so outside the hashed range. Call it after the last change to the body; a later change
    // would be reported as damage.
    ByteWriter(b).patchU64(16, Fnv1a64::of(std::span<const std::uint8_t>(b).subspan(kInputRecordingHeaderBytes)));
}
void setU32(Bytes& b, std::size_t at, std::uint32_t v) {
    ByteWriter(b).patchU32(at, v);
    resum(b);
}

class ReplayFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hat_replay_file_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by a run that broke off could carry the same
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(ReplayFile, ARecordingComesBackWhole) {
    const InputRecording original = sample();
    ASSERT_TRUE(saveInputRecording(dir / "a.rpl", original));
    const auto loaded = loadInputRecording(dir / "a.rpl");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->start.seed, original.start.seed);
    EXPECT_EQ(loaded->start.startScene, 2);
    EXPECT_EQ(loaded->start.contentIdentity, 0x1234u);
    EXPECT_EQ(loaded->start.screenSize, glm::ivec2(540, 960));
    EXPECT_TRUE(loaded->start.hadDataFile);
    EXPECT_EQ(loaded->start.dataFile, original.start.dataFile);
    EXPECT_EQ(loaded->finalStateChecksum, 0xABCDEFu);
    EXPECT_EQ(loaded->frameCount, 3u);
    EXPECT_EQ(loaded->frames, original.frames);

    const Bytes bytes = encodeInputRecording(original);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), Bytes({'H', 'A', 'T', 'R', 'P', 'L', 'A', 'Y'}));
    // Ties the hand-written offsets to the real encoder: if a field before the frames changes
    // size, this fails first and explains the odd failures in the cases below.
    EXPECT_EQ(bytes.size(), kFramesAt + original.frames.size()) << "the offsets these tests use";
}

TEST_F(ReplayFile, DamagedAndForeignFilesAreRefusedWithWhatIsWrong) {
    const Bytes good = encodeInputRecording(sample());
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        std::string error;
    };
    // The early cases hit the outer checks: mark, header length, body length, checksum. From
    // "absurd frame count" on, the checksum is made right again, or each would end as "damaged"
    // before its field is looked at. "Another version" needs no new checksum, since the version
    // lies in the header. Four bytes of the right mark count as a cut file, while an empty one
    // counts as foreign.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "not a replay file (it does not start with \"HATRPLAY\")"},
        {"a script", [](Bytes& b) { b = Bytes{'{', '"', 'a', '"', ':', '1', '}'}; }, "not a replay file"},
        {"a save file", [](Bytes& b) { b.assign({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1}); }, "not a replay file"},
        {"cut in its mark", [](Bytes& b) { b.resize(4); }, "cut short: 4 bytes, less than its 24-byte header"},
        {"cut in its header", [](Bytes& b) { b.resize(20); }, "cut short: 20 bytes"},
        {"cut in its frames", [](Bytes& b) { b.pop_back(); },
         "cut short: its body has " + std::to_string(good.size() - 25) + " of the " +
             std::to_string(good.size() - 24) + " bytes its header promises"},
        {"grown", [](Bytes& b) { b.insert(b.end(), {0, 0, 0}); }, "3 bytes past the end its header gives"},
        {"a flipped bit in its seed", [](Bytes& b) { b[25] ^= 0x10; }, "damaged: its body's checksum is "},
        {"a flipped bit in its frames", [](Bytes& b) { b.back() ^= 0x01; }, "damaged: its body's checksum is "},
        {"a flipped bit in its checksum", [](Bytes& b) { b[16] ^= 0x80; }, "damaged"},
        {"another version", [](Bytes& b) { ByteWriter(b).patchU32(kVersionAt, 2); },
         "version 2; this build reads version 1"},
        {"absurd frame count", [](Bytes& b) { setU32(b, kFrameCountAt, 0xFFFFFFFFu); },
         "4294967295 frames; a replay holds at most 16777216"},
        {"more frames than bytes", [](Bytes& b) { setU32(b, kFrameCountAt, 1000); },
         "its frames take " + std::to_string(good.size() - kFramesAt) + " bytes where the body has " +
             std::to_string(good.size() - kFramesAt) + " left for 1000 frames"},
        {"fewer frames than it holds", [](Bytes& b) { setU32(b, kFrameCountAt, 2); },
         "its frames hold 3 frames where it says 2"},
        {"absurd save file", [](Bytes& b) { setU32(b, kSaveSizeAt, 0x7FFFFFFFu); },
         "save file of 2147483647 bytes; a replay keeps one of at most 1048576 bytes"},
        {"save file larger than the body", [](Bytes& b) { setU32(b, kSaveSizeAt, 1000); },
         "its body ends inside the save file"},
        {"save flag noise", [](Bytes& b) { b[kSaveFlagAt] = 7; resum(b); }, "save file flag 7 is not 0 or 1"},
        {"negative start scene", [](Bytes& b) { setU32(b, kStartSceneAt, 0xFFFFFFFFu); }, "start scene -1 is negative"},
        {"no screen", [](Bytes& b) { setU32(b, kScreenWidthAt, 0); }, "screen size 0 x 960 is outside 1 to 65536"},
        {"a frame that is not one", [](Bytes& b) { b[kFramesAt + 7] = 9; /* flags, time, count, finger, phase */ resum(b); },
         "frame 1: touch phase 9 is not a phase"},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so damage does not add up from one case to the next.
        Bytes bytes = good;
        c.change(bytes);
        const fs::path path = dir / "case.rpl";
        ASSERT_TRUE(platform::writeAllBytes(path, bytes));
        LogCapture log;
        EXPECT_FALSE(loadInputRecording(path).has_value()) << c.name;
        const auto errors = log.texts(LogLevel::Error);
        // Exactly one line per refusal: a loader that went on after the first fault and reported
        // what follows from it would fail here.
        ASSERT_EQ(errors.size(), 1u) << c.name << ": " << ::testing::PrintToString(errors);
        const std::string prefix = path.string() + ": replay refused: ";
        // rfind from position 0 asks whether the text starts with the prefix and the expected
        // error. The table can therefore stop before parts it does not want to pin, such as the
        // checksum values.
        EXPECT_EQ(errors[0].rfind(prefix + c.error, 0), 0u) << c.name << ": " << errors[0];
    }
}

TEST_F(ReplayFile, WhatIsNoFileIsRefusedByNameAndAFailedWriteIsReported) {
    struct Case {
        fs::path path;
        std::string error;
    };
    fs::create_directories(dir / "folder.rpl");
    // A missing file and a folder are told apart, and both messages are compared in full.
    for (const Case& c : {Case{dir / "missing.rpl", "no such file"}, Case{dir / "folder.rpl", "not a regular file"}}) {
        LogCapture log;
        EXPECT_FALSE(loadInputRecording(c.path).has_value());
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.path.string() + ": replay refused: " + c.error});
    }
    // A plain file stands where the recording's folder would have to be, so the write fails
    // without relying on file permissions, which some users bypass.
    ASSERT_TRUE(platform::writeAllBytes(dir / "plain", Bytes{1}));
    LogCapture log;
    EXPECT_FALSE(saveInputRecording(dir / "plain" / "a.rpl", sample())) << "a file where its folder should be";
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the part up to the bracket is compared; the reason inside it is left open.
    EXPECT_EQ(errors[0].rfind((dir / "plain" / "a.rpl").string() + ": the replay could not be written (", 0), 0u)
        << errors[0];
}
