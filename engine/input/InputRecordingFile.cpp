/*
 * Turns a recording into one flat byte image and back, and moves that image to and from disk.
 * Saving builds the whole image in memory before handing it to the atomic writer. Loading reads a
 * size-limited file and then checks header, checksum, run start and frames in that order, so each
 * step can rely on the ones before it. Encoder and decoder list the fields separately: a change of
 * order or width in one needs the same change in the other and a new version number. Decoding
 * reports its reason through an error string; in this file just the save and load functions log.
 */
#include "engine/input/InputRecordingFile.h"

#include "engine/core/Fnv1a.h"
#include "engine/core/LittleEndianBytes.h"
#include "engine/core/Log.h"
#include "engine/input/InputFrameCodec.h"
#include "engine/platform/WholeFile.h"

#include <algorithm>
#include <cstring>

namespace engine::input {

namespace {

/// Runs every frame through the decoder: the whole file is checked before anything plays.
bool checkFrames(std::span<const std::uint8_t> frames, std::uint32_t frameCount, std::string& error) {
    InputFrameDecoder decoder(frames);
    InputFrame frame;
    // next() returns false both at the end of the bytes and at a frame that does not decode, so
    // leaving the loop says nothing by itself; error() tells the two apart.
    while (decoder.next(frame)) {
    }
    if (!decoder.error().empty()) {
        error = decoder.error();
        return false;
    }
    // The count must match exactly: InputPlayer stops at frameCount, so surplus frames would
    // silently go unplayed, and missing ones would end playback early.
    if (decoder.framesRead() != frameCount) {
        error = "its frames hold " + std::to_string(decoder.framesRead()) + " frames where it says " +
                std::to_string(frameCount);
        return false;
    }
    return true;
}

// On failure `start` may be partly filled; decodeBody() then drops the whole recording.
bool readRunStart(ByteReader& r, RunStart& start, std::string& error) {
    std::uint8_t hadDataFile = 0;
    std::uint32_t dataFileSize = 0;
    r.u64(start.seed);
    r.i32(start.startScene);
    r.u64(start.contentIdentity);
    r.i32(start.screenSize.x);
    r.i32(start.screenSize.y);
    r.u8(hadDataFile);
    r.u32(dataFileSize);
    // One test covers all the reads above, and it comes before the range checks so that they judge
    // values that were really read.
    if (r.wentShort()) return (error = "its body ends inside the run's start"), false;
    if (start.startScene < 0) return (error = "start scene " + std::to_string(start.startScene) + " is negative"), false;
    if (start.screenSize.x < 1 || start.screenSize.y < 1 || start.screenSize.x > kMaxScreenSide ||
        start.screenSize.y > kMaxScreenSide)
        return (error = "screen size " + std::to_string(start.screenSize.x) + " x " +
                        std::to_string(start.screenSize.y) + " is outside 1 to " + std::to_string(kMaxScreenSide)),
               false;
    if (hadDataFile > 1) return (error = "save file flag " + std::to_string(hadDataFile) + " is not 0 or 1"), false;
    // Flag 0 with 5 bytes is refused as contradictory, while flag 1 with 0 bytes passes: an empty
    // save file is not the same as none.
    if (dataFileSize > kMaxRecordedDataFileBytes || (hadDataFile == 0 && dataFileSize != 0))
        return (error = "save file of " + std::to_string(dataFileSize) + " bytes; a replay keeps one of at most " +
                        std::to_string(kMaxRecordedDataFileBytes) + " bytes"),
               false;
    std::span<const std::uint8_t> data;
    if (!r.bytes(dataFileSize, data)) return (error = "its body ends inside the save file"), false;
    start.hadDataFile = hadDataFile == 1;
    // Copied out of the input, so the recording does not depend on the file's bytes staying alive.
    start.dataFile.assign(data.begin(), data.end());
    return true;
}

std::optional<InputRecording> decodeBody(std::span<const std::uint8_t> body, std::string& error) {
    ByteReader r(body);
    InputRecording recording;
    if (!readRunStart(r, recording.start, error)) return std::nullopt;
    std::uint32_t frameBytes = 0;
    r.u64(recording.finalStateChecksum);
    r.u32(recording.frameCount);
    r.u32(frameBytes);
    if (r.wentShort()) return (error = "its body ends before its frames"), std::nullopt;
    if (recording.frameCount > kMaxRecordedFrames)
        return (error = std::to_string(recording.frameCount) + " frames; a replay holds at most " +
                        std::to_string(kMaxRecordedFrames)),
               std::nullopt;
    // Every frame is at least one byte: a count the bytes cannot hold is refused before decoding.
    if (frameBytes > kMaxRecordedFrameBytes || frameBytes < recording.frameCount || frameBytes != r.remaining())
        return (error = "its frames take " + std::to_string(frameBytes) + " bytes where the body has " +
                        std::to_string(r.remaining()) + " left for " + std::to_string(recording.frameCount) +
                        " frames"),
               std::nullopt;
    // frameBytes equals what remains by now, so this read cannot fall short and nothing is left
    // over after the frames.
    std::span<const std::uint8_t> frames;
    r.bytes(frameBytes, frames);
    // Frames are checked in place; the copy, up to kMaxRecordedFrameBytes, is made once they are
    // known to decode.
    if (!checkFrames(frames, recording.frameCount, error)) return std::nullopt;
    recording.frames.assign(frames.begin(), frames.end());
    return recording;
}

}  // namespace

// The caller keeps the limits of InputRecording.h: sizes are narrowed to 32 bits here, and
// decodeInputRecording() refuses a recording that exceeds them.
std::vector<std::uint8_t> encodeInputRecording(const InputRecording& recording) {
    std::vector<std::uint8_t> out;
    // The body's fixed fields take 49 bytes, so 64 covers them and the vector does not grow while
    // writing. kMaxInputRecordingFileBytes allows the same 64; a new fixed field must fit both.
    out.reserve(kInputRecordingHeaderBytes + 64 + recording.start.dataFile.size() + recording.frames.size());
    ByteWriter w(out);
    w.bytes({reinterpret_cast<const std::uint8_t*>(kInputRecordingMagic), sizeof kInputRecordingMagic});
    w.u32(kInputRecordingVersion);
    w.u32(0);  // body size, patched below
    w.u64(0);  // body checksum, patched below
    const RunStart& start = recording.start;
    w.u64(start.seed);
    w.i32(start.startScene);
    w.u64(start.contentIdentity);
    w.i32(start.screenSize.x);
    w.i32(start.screenSize.y);
    w.u8(start.hadDataFile ? 1 : 0);
    w.u32(static_cast<std::uint32_t>(start.dataFile.size()));
    w.bytes(start.dataFile);
    w.u64(recording.finalStateChecksum);
    w.u32(recording.frameCount);
    w.u32(static_cast<std::uint32_t>(recording.frames.size()));
    w.bytes(recording.frames);
    // Taken after the last append, because a growing vector would leave the span dangling.
    const std::span<const std::uint8_t> body = std::span<const std::uint8_t>(out).subspan(kInputRecordingHeaderBytes);
    // Offsets follow from the header: 8 magic + 4 version = 12 for the size, + 4 = 16 for the
    // checksum, + 8 = 24 where the body starts. The patches lie outside the hashed bytes, so they
    // do not alter the checksum.
    w.patchU32(12, static_cast<std::uint32_t>(body.size()));
    w.patchU64(16, Fnv1a64::of(body));
    return out;
}

std::optional<InputRecording> decodeInputRecording(std::span<const std::uint8_t> bytes, std::string& error) {
    // Compares no more bytes than there are: a file holding just "HATR" matches as far as it goes
    // and is reported as cut short, not as a foreign format.
    const std::size_t markBytes = std::min(bytes.size(), sizeof kInputRecordingMagic);
    if (bytes.empty() || std::memcmp(bytes.data(), kInputRecordingMagic, markBytes) != 0)
        return (error = "not a replay file (it does not start with \"HATRPLAY\")"), std::nullopt;
    if (bytes.size() < kInputRecordingHeaderBytes)
        return (error = "cut short: " + std::to_string(bytes.size()) + " bytes, less than its " +
                        std::to_string(kInputRecordingHeaderBytes) + "-byte header"),
               std::nullopt;
    ByteReader header(bytes.subspan(sizeof kInputRecordingMagic));
    std::uint32_t version = 0, bodySize = 0;
    std::uint64_t checksum = 0;
    header.u32(version);
    header.u32(bodySize);
    header.u64(checksum);
    // Checked before size and checksum, so a file of another version is reported as that and not
    // as damaged.
    if (version != kInputRecordingVersion)
        return (error = "version " + std::to_string(version) + "; this build reads version " +
                        std::to_string(kInputRecordingVersion)),
               std::nullopt;
    // Cannot wrap below zero, since the header's length was checked above. With 130 bytes and a
    // promised body of 100, bodyHas is 106 and the file is refused for 6 extra bytes.
    const std::size_t bodyHas = bytes.size() - kInputRecordingHeaderBytes;
    if (bodyHas < bodySize)
        return (error = "cut short: its body has " + std::to_string(bodyHas) + " of the " + std::to_string(bodySize) +
                        " bytes its header promises"),
               std::nullopt;
    if (bodyHas > bodySize)
        return (error = std::to_string(bodyHas - bodySize) + " bytes past the end its header gives"), std::nullopt;
    const std::span<const std::uint8_t> body = bytes.subspan(kInputRecordingHeaderBytes);
    const std::uint64_t actual = Fnv1a64::of(body);
    if (actual != checksum)
        return (error = "damaged: its body's checksum is " + hashText(actual) + " where its header says " + hashText(checksum)),
               std::nullopt;
    // A matching checksum shows that the body is unchanged, not that its values are sensible, so
    // decodeBody() still checks each range.
    return decodeBody(body, error);
}

bool saveInputRecording(const std::filesystem::path& path, const InputRecording& recording) {
    const std::vector<std::uint8_t> bytes = encodeInputRecording(recording);
    const platform::AtomicWriteResult result = platform::writeFileAtomically(path, bytes);
    if (result) return true;
    // Indexed by the number of the failed step, so the order here must follow the enum's.
    static const char* steps[] = {"", "open", "write", "close", "rename"};
    log::error(path.string() + ": the replay could not be written (" + steps[static_cast<int>(result.failedStep)] +
               " failed: " + std::strerror(result.error) + ")");
    return false;
}

std::optional<InputRecording> loadInputRecording(const std::filesystem::path& path) {
    const platform::BoundedRead read = platform::readFileAtMost(path, kMaxInputRecordingFileBytes);
    std::string error;
    switch (read.failure) {
        case platform::ReadFailure::None: break;
        case platform::ReadFailure::Missing: error = "no such file"; break;
        case platform::ReadFailure::NotAFile: error = "not a regular file"; break;
        case platform::ReadFailure::TooLarge:
            error = std::to_string(read.size) + " bytes; a replay file has at most " +
                    std::to_string(kMaxInputRecordingFileBytes);
            break;
        case platform::ReadFailure::Unreadable: error = std::string("unreadable: ") + std::strerror(read.error); break;
    }
    std::optional<InputRecording> recording;
    // An empty error doubles as the sign that the read succeeded; the decoder fills it whenever it
    // returns nullopt, so the log line below has a reason to give.
    if (error.empty()) recording = decodeInputRecording(read.bytes, error);
    if (!recording) log::error(path.string() + ": replay refused: " + error);
    return recording;
}

}  // namespace engine::input
