/*
 * Converts between WAV bytes and AudioClip objects. Loading takes the whole file into memory,
 * walks its chunks, checks the format against the few layouts the sample conversion can handle,
 * then copies or widens the samples into a vector that is handed to the clip. A fault found in the
 * bytes ends in one log line and a null pointer. Writing goes the other way: a fixed 44-byte
 * header is laid out in a buffer, the clip's raw sample bytes follow, and the buffer goes to disk
 * in one write.
 */
#include "engine/audio/WavFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentSource.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The tail of the KSDATAFORMAT_SUBTYPE GUIDs shared by PCM and IEEE float; the first two
// bytes hold the plain format tag.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Building the value from single bytes gives a little-endian read at any alignment; the caller
// must already know that two bytes are there.
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void writeU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void writeU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// The fmt fields that decoding needs. Once readFormat succeeds, tag is plain PCM or float and
// blockAlign lies between 1 (8-bit mono) and 8 (float stereo), so later divisions by it never meet
// zero.
struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

/// Reads the fmt chunk body; the error text when it cannot be used.
std::optional<std::string> readFormat(const uint8_t* body, uint32_t size, Format& fmt) {
    if (size < 16) return "fmt chunk is " + std::to_string(size) + " bytes, expected at least 16";
    fmt.tag = readU16(body);
    fmt.channels = readU16(body + 2);
    fmt.sampleRate = readU32(body + 4);
    fmt.blockAlign = readU16(body + 12);
    fmt.bitsPerSample = readU16(body + 14);
    if (fmt.tag == kFormatExtensible) {
        // The sub-format GUID fills bytes 24 to 39 of the body, hence the minimum of 40.
        if (size < 40) return "extensible fmt chunk is " + std::to_string(size) + " bytes, expected 40";
        const uint8_t* guid = body + 24;
        if (std::memcmp(guid + 2, kSubFormatTail, sizeof(kSubFormatTail)) != 0)
            return std::string("extensible sub-format is not PCM or IEEE float");
        // With the plain tag in place, the checks below treat both header forms alike.
        fmt.tag = readU16(guid);
    }
    if (fmt.tag != kFormatPcm && fmt.tag != kFormatFloat)
        return "format tag " + std::to_string(fmt.tag) + " is not supported (only PCM and IEEE float)";
    if (fmt.channels != 1 && fmt.channels != 2)
        return std::to_string(fmt.channels) + " channels; only mono and stereo are supported";
    const bool bitsOk = fmt.tag == kFormatPcm ? (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16)
                                              : fmt.bitsPerSample == 32;
    if (!bitsOk)
        return std::to_string(fmt.bitsPerSample) + "-bit " + (fmt.tag == kFormatPcm ? "PCM" : "float") +
               " is not supported (PCM 8 or 16, float 32)";
    // For 16-bit stereo this demands 2 * 16 / 8 = 4. parseWav checks the data length against
    // blockAlign but counts samples by bit depth, so the two have to agree.
    if (fmt.blockAlign != fmt.channels * fmt.bitsPerSample / 8)
        return "block align " + std::to_string(fmt.blockAlign) + " does not match " +
               std::to_string(fmt.channels) + " channels of " + std::to_string(fmt.bitsPerSample) + " bits";
    if (fmt.sampleRate < 1000 || fmt.sampleRate > 384000)
        return "sample rate " + std::to_string(fmt.sampleRate) + " Hz is outside 1000..384000";
    return std::nullopt;
}

/// A chunk's four-character tag, printable for log lines even when the file is garbage.
std::string chunkTag(const uint8_t* header) {
    std::string tag(reinterpret_cast<const char*>(header), 4);
    // Bytes from 0x80 up are caught by the first test where char is signed and by the second where
    // it is unsigned.
    for (char& c : tag)
        if (c < 0x20 || c > 0x7E) c = '?';
    return tag;
}

std::string stemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

std::shared_ptr<AudioClip> parseWav(std::span<const uint8_t> bytes, std::string_view sourceName,
                                    std::string clipName) {
    auto fail = [&](const std::string& reason) -> std::shared_ptr<AudioClip> {
        log::error(std::string(sourceName) + ": cannot load sound: " + reason);
        return nullptr;
    };
    // The length test comes first because the comparisons read as far as byte 11.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    // The RIFF size may overstate the file (a truncated download); chunks are checked
    // against the bytes actually present instead.
    const std::size_t end = bytes.size();
    std::size_t pos = 12;
    std::optional<Format> format;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    // Requiring a whole 8-byte chunk header also keeps end - bodyStart from wrapping below zero.
    // Fewer than 8 trailing bytes simply end the walk.
    while (pos + 8 <= end) {
        const uint8_t* header = bytes.data() + pos;
        const uint32_t size = readU32(header + 4);
        const std::size_t bodyStart = pos + 8;
        const bool isData = std::memcmp(header, "data", 4) == 0;
        // Comparing with the bytes that remain, rather than adding size to bodyStart, avoids a sum
        // that could wrap where size_t has 32 bits.
        if (size > end - bodyStart) {
            return fail("'" + chunkTag(header) + "' chunk runs past the end of the file (declares " +
                        std::to_string(size) + " bytes, " + std::to_string(end - bodyStart) + " present)");
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            Format f;
            if (auto err = readFormat(bytes.data() + bodyStart, size, f)) return fail(*err);
            // A further fmt chunk ahead of the data replaces this one.
            format = f;
        } else if (isData) {
            // The walk stops at the first data chunk, so a format that came later would never be
            // seen.
            if (!format) return fail("data chunk comes before the fmt chunk");
            data = bytes.data() + bodyStart;
            dataSize = size;
            break;
        }
        // A 5-byte body starting at offset 20 puts the next header at 26. If the pad byte is
        // absent at the end of the file, pos lands one past end and the loop stops.
        pos = bodyStart + size + (size & 1u);  // chunks are padded to even length
    }
    if (!format) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    if (dataSize == 0) return fail("data chunk holds no samples");
    if (dataSize % format->blockAlign != 0)
        return fail("data chunk length " + std::to_string(dataSize) + " is not a whole number of " +
                    std::to_string(format->blockAlign) + "-byte frames");

    // Samples are counted across channels: 400 bytes of 16-bit stereo are 200 samples, or 100
    // frames.
    const std::size_t samples = dataSize / (format->bitsPerSample / 8);
    if (format->tag == kFormatFloat) {
        // The chunk may begin at an address not aligned for float, so the bytes are copied instead
        // of being read through a cast pointer.
        std::vector<float> out(samples);
        std::memcpy(out.data(), data, samples * sizeof(float));  // WAV and our targets are little-endian
        return AudioClip::fromFloat(std::move(clipName), format->channels, static_cast<int>(format->sampleRate),
                                    std::move(out));
    }
    std::vector<int16_t> out(samples);
    if (format->bitsPerSample == 8) {
        // Unsigned 8-bit audio is centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512, so each result fits int16_t.
        for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
    } else {
        // The cast reinterprets the bits as signed: 0xFFFF becomes -1.
        for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(readU16(data + 2 * i));
    }
    return AudioClip::fromInt16(std::move(clipName), format->channels, static_cast<int>(format->sampleRate),
                                std::move(out));
}

std::shared_ptr<AudioClip> loadWav(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = contentSource().read(path, why);
    if (!text) {
        log::error(path + ": cannot load sound: file cannot be opened");
        return nullptr;
    }
    // The content source returns a string, so its chars are copied into unsigned bytes for the
    // parser.
    const std::vector<uint8_t> bytes(text->begin(), text->end());
    return parseWav(bytes, path, stemOf(path));
}

std::vector<uint8_t> encodeWav(const AudioClip& clip) {
    const bool isFloat = clip.format() == SampleFormat::Float32;
    const uint16_t bits = isFloat ? 32 : 16;
    const uint16_t channels = static_cast<uint16_t>(clip.channels());
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    const uint32_t dataSize = static_cast<uint32_t>(clip.byteSize());

    // The pad byte counts in the buffer and in the RIFF size, but not in the data chunk's own
    // length written at offset 40.
    const std::size_t padded = dataSize + (dataSize & 1u);  // chunks are padded to even length
    std::vector<uint8_t> out(44 + padded, 0);
    uint8_t* p = out.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36 bytes of remaining header, plus
    // the samples.
    writeU32(p + 4, static_cast<uint32_t>(36 + padded));
    std::memcpy(p + 8, "WAVEfmt ", 8);
    writeU32(p + 16, 16);
    writeU16(p + 20, isFloat ? kFormatFloat : kFormatPcm);
    writeU16(p + 22, channels);
    writeU32(p + 24, static_cast<uint32_t>(clip.sampleRate()));
    // Bytes per second: 44100 Hz in 16-bit stereo gives 44100 * 4 = 176400.
    writeU32(p + 28, static_cast<uint32_t>(clip.sampleRate()) * blockAlign);
    writeU16(p + 32, blockAlign);
    writeU16(p + 34, bits);
    std::memcpy(p + 36, "data", 4);
    writeU32(p + 40, dataSize);
    std::memcpy(p + 44, clip.data(), dataSize);
    return out;
}

bool writeWav(const std::string& path, const AudioClip& clip) {
    const std::vector<uint8_t> bytes = encodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        log::error(path + ": cannot write sound file");
        return false;
    }
    return true;
}

}  // namespace engine::audio
