/*
 * Tests reading and writing WAV data, mostly on bytes held in memory. pcm16File encodes a small
 * valid file, the tests overwrite header fields at fixed offsets with setU16 and setU32, and
 * parseWav must return either the right samples or null with an exact reason. Those offsets rely
 * on the encoder writing a 12-byte RIFF header, a 24-byte fmt chunk and an 8-byte data header, so
 * that samples start at byte 44. Only the round trip and the missing file go through the disk.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

std::string tempPath(const std::string& file) {
    return (std::filesystem::path(::testing::TempDir()) / file).string();
}

// Writes low byte first, as RIFF requires: 0xFFFE becomes FE FF. The vector is not grown, so both
// bytes must already exist.
void setU16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void setU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

/// A valid 16-bit mono file of `frames` frames at 8000 Hz; offsets: fmt body at 20, data size at 40.
std::vector<uint8_t> pcm16File(std::size_t frames) {
    std::vector<int16_t> samples(frames);
    // Frame i holds i * 100, so frame 2 reads back as 200 / 32768. Values fit in 16 bits up to
    // frame 327. The file takes 44 + 2 * frames bytes, which is 84 for 20 frames.
    for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(i * 100);
    return encodeWav(*AudioClip::fromInt16("x", 1, 8000, samples));
}

TEST(WavFile, WrittenClipsLoadBackSampleForSample) {
    std::vector<int16_t> stereo16;
    // The values climb from -32768 to 32759 and then wrap, so nearly the whole 16-bit range is
    // covered, both signs included.
    for (int i = 0; i < 2000; ++i) stereo16.push_back(static_cast<int16_t>((i * 37) % 65536 - 32768));
    const std::shared_ptr<const AudioClip> clips[] = {
        AudioClip::fromInt16("stereo16", 2, 22050, stereo16),
        testing::steadyTone(440.0f, 0.05f, 44100),  // mono float
    };
    for (const auto& original : clips) {
        ASSERT_NE(original, nullptr);
        const std::string path = tempPath("round_trip_" + original->name() + ".wav");
        ASSERT_TRUE(writeWav(path, *original));
        LogCapture log;
        const auto loaded = loadWav(path);
        ASSERT_NE(loaded, nullptr) << path;
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(loaded->name(), "round_trip_" + original->name());
        EXPECT_EQ(loaded->format(), original->format());
        EXPECT_EQ(loaded->channels(), original->channels());
        EXPECT_EQ(loaded->sampleRate(), original->sampleRate());
        // Asserted, not just expected, because the memcmp below reads the original's byte size
        // from both clips.
        ASSERT_EQ(loaded->frameCount(), original->frameCount());
        EXPECT_EQ(std::memcmp(loaded->data(), original->data(), original->byteSize()), 0);
    }
}

TEST(WavFile, EightBitSamplesAreWidenedAroundTheirMidpoint) {
    std::vector<uint8_t> file = pcm16File(2);  // 4 data bytes: becomes 4 frames of 8 bits
    // Block align and bit depth must change together, since one channel of 8 bits needs 1-byte
    // frames. The data length stays 4, which now means 4 frames. The byte rate is not touched, so
    // the parser cannot be insisting that it match.
    setU16(file, 20 + 12, 1);                  // block align
    setU16(file, 20 + 14, 8);                  // bits per sample
    // 8-bit WAV samples are unsigned with silence at 128, so a byte v decodes to (v - 128) / 128:
    // 0 gives -1 and 64 gives -0.5.
    file[44] = 0;
    file[45] = 128;
    file[46] = 255;
    file[47] = 64;
    const auto clip = parseWav(file, "eight.wav", "eight");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frameCount(), 4u);
    EXPECT_FLOAT_EQ(clip->sample(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(clip->sample(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(clip->sample(2, 0), 127.0f / 128.0f);
    EXPECT_FLOAT_EQ(clip->sample(3, 0), -0.5f);
}

TEST(WavFile, ExtensibleHeaderAndUnknownOddChunksAreAccepted) {
    const std::vector<uint8_t> plain = pcm16File(3);
    std::vector<uint8_t> file;
    file.reserve(plain.size() + 64);
    file.insert(file.end(), plain.begin(), plain.begin() + 12);
    // The chunk declares 3 bytes but occupies 4 after its header. A reader that ignored the
    // padding would look for the fmt chunk one byte too early.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd size, padded
    file.insert(file.end(), std::begin(list), std::end(list));
    std::vector<uint8_t> fmt(48, 0);
    std::memcpy(fmt.data(), "fmt ", 4);
    setU32(fmt, 4, 40);
    // The 16 basic fmt bytes come from the plain file, so channels, rate and depth stay valid.
    // Only the tag is then replaced with the extensible one, which sends the parser to the GUID at
    // body offset 24 for the real format.
    std::memcpy(fmt.data() + 8, plain.data() + 20, 16);
    setU16(fmt, 8, 0xFFFE);
    setU16(fmt, 8 + 16, 22);  // extension size
    setU16(fmt, 8 + 18, 16);  // valid bits
    const uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    std::memcpy(fmt.data() + 8 + 24, pcmGuid, 16);
    file.insert(file.end(), fmt.begin(), fmt.end());
    // Byte 36 is where the plain file's data chunk starts, so its own fmt chunk is left out.
    file.insert(file.end(), plain.begin() + 36, plain.end());
    const auto clip = parseWav(file, "ext.wav", "ext");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frameCount(), 3u);
    EXPECT_FLOAT_EQ(clip->sample(2, 0), 200.0f / 32768.0f);
}

TEST(WavFile, DamagedAndForeignFilesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // Each edit has to get past the checks that come before the one it targets. The partial frame
    // case, for example, shortens the file to 83 bytes along with the declared length of 39;
    // otherwise only the length would be odd. The truncated case leaves 74 - 44 = 30 data bytes
    // against 40 declared.
    const Case cases[] = {
        {"truncated", [](auto& b) { b.resize(74); },  // the 84-byte file less 10 bytes
         "'data' chunk runs past the end of the file (declares 40 bytes, 30 present)"},
        {"foreign", [](auto& b) { std::memcpy(b.data(), "OggS", 4); }, "not a RIFF/WAVE file"},
        {"empty", [](auto& b) { b.clear(); }, "not a RIFF/WAVE file"},
        {"adpcm", [](auto& b) { setU16(b, 20, 2); }, "format tag 2 is not supported (only PCM and IEEE float)"},
        {"24-bit", [](auto& b) { setU16(b, 34, 24); }, "24-bit PCM is not supported (PCM 8 or 16, float 32)"},
        {"six channels", [](auto& b) { setU16(b, 22, 6); }, "6 channels; only mono and stereo are supported"},
        {"block align", [](auto& b) { setU16(b, 32, 4); }, "block align 4 does not match 1 channels of 16 bits"},
        {"rate", [](auto& b) { setU32(b, 24, 0); }, "sample rate 0 Hz is outside 1000..384000"},
        {"partial frame", [](auto& b) { setU32(b, 40, 39); b.resize(83); },
         "data chunk length 39 is not a whole number of 2-byte frames"},
        {"no data", [](auto& b) { b.resize(36); }, "no data chunk"},
        {"no fmt", [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); }, "data chunk comes before the fmt chunk"},
        {"short fmt", [](auto& b) { setU32(b, 16, 8); }, "fmt chunk is 8 bytes, expected at least 16"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = pcm16File(20);
        c.damage(file);
        LogCapture log;
        EXPECT_EQ(parseWav(file, "sfx/bad.wav", "bad"), nullptr) << c.what;
        // Comparing the whole list demands exactly one error per bad file, prefixed with the name
        // given to parseWav.
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{std::string("sfx/bad.wav: cannot load sound: ") + c.reason})
            << c.what;
    }
}

TEST(WavFile, MissingFileIsReportedByPath) {
    const std::string path = tempPath("no_such_sound.wav");
    LogCapture log;
    EXPECT_EQ(loadWav(path), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, path + ": cannot load sound: file cannot be opened"), 1);
}

}  // namespace
}  // namespace engine::audio
