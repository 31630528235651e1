#pragma once
// The replay file: one InputRecording.
//
//   offset  size  field
//   0       8     magic "HATRPLAY"
//   8       4     version (kInputRecordingVersion)
//   12      4     body size in bytes
//   16      8     FNV-1a 64 of the body
//   24      ...   body:
//                   u64 seed, i32 start scene, u64 content identity, i32 screen width, height,
//                   u8 had a save file (0 or 1), u32 save file size, its bytes,
//                   u64 final state checksum, u32 frame count, u32 frame bytes, the frames
//                   (InputFrameCodec.h)
// Integers little-endian. Everything is bounded (InputRecording.h) and checked before it is
// used: a file that is cut, changed, of another version or another format, that claims absurd
// counts or whose frames do not decode is refused whole, with one line naming the file and
// what is wrong. Files are written atomically: a crash leaves the old file or the new one.

#include "engine/input/InputRecording.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::input {

inline constexpr char kInputRecordingMagic[8] = {'H', 'A', 'T', 'R', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint32_t kInputRecordingVersion = 1;
inline constexpr std::size_t kInputRecordingHeaderBytes = 24;
/// Largest replay file read: a full recording with the largest save file and the header.
inline constexpr std::uintmax_t kMaxInputRecordingFileBytes =
    kInputRecordingHeaderBytes + 64 + kMaxRecordedDataFileBytes + kMaxRecordedFrameBytes;

std::vector<std::uint8_t> encodeInputRecording(const InputRecording& recording);
/// The recording in `bytes`; nullopt with what is wrong in `error` (without a file name).
std::optional<InputRecording> decodeInputRecording(std::span<const std::uint8_t> bytes, std::string& error);

/// Writes the file atomically; false with one error line naming the file and the failed step.
bool saveInputRecording(const std::filesystem::path& path, const InputRecording& recording);
/// Reads and checks the file; nullopt with one error line "<file>: replay refused: <why>".
std::optional<InputRecording> loadInputRecording(const std::filesystem::path& path);

}  // namespace engine::input
