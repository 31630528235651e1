#pragma once
// RIFF/WAVE reading and writing. Accepted: PCM 8-bit (unsigned) and 16-bit, IEEE float
// 32-bit, mono or stereo, in plain or WAVE_FORMAT_EXTENSIBLE form. 8-bit data becomes
// 16-bit; the other formats are kept as they are. Every chunk length is checked against the
// bytes present, so a truncated or foreign file is refused with a log line naming the file
// and the reason, never read past its end.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioClip;

/// Loads a WAV file; the clip is named after the file without folder and extension
/// ("sfx/hit.wav" -> "hit"). nullptr (and an error line) on any fault.
std::shared_ptr<AudioClip> loadWav(const std::string& path);

/// Parses WAV bytes already in memory. `sourceName` names the data in log lines;
/// `clipName` becomes the clip's name.
std::shared_ptr<AudioClip> parseWav(std::span<const uint8_t> bytes, std::string_view sourceName,
                                    std::string clipName);

/// The clip as a WAV file in its own sample format (16-bit PCM or 32-bit float).
std::vector<uint8_t> encodeWav(const AudioClip& clip);

/// Writes encodeWav(clip) to `path`; false (and an error line) when the file cannot be written.
bool writeWav(const std::string& path, const AudioClip& clip);

}  // namespace engine::audio
