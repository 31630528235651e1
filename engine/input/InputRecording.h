#pragma once
// A recorded run: where it started (RunStart), every frame of input it ticked with, and the
// checksum of the state it ended in. InputRecorder makes one, InputPlayer plays one back,
// InputRecordingFile stores one.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::input {

/// Frames one recording holds at most (about 77 hours at 60 frames a second).
inline constexpr std::uint32_t kMaxRecordedFrames = 1u << 24;
/// Bytes of frames one recording holds at most.
inline constexpr std::uint32_t kMaxRecordedFrameBytes = 256u * 1024u * 1024u;
/// Bytes of the start-up data file (the save file) a recording keeps at most.
inline constexpr std::uint32_t kMaxRecordedDataFileBytes = 1024u * 1024u;

/// What a run needs, besides its input, to be run again the same way.
struct RunStart {
    std::uint64_t seed = 0;             ///< the world's random seed
    std::int32_t startScene = 0;        ///< build index of the first scene loaded, >= 0
    std::uint64_t contentIdentity = 0;  ///< contentIdentity() of the content folder
    glm::ivec2 screenSize{0, 0};        ///< pixels: the game's screen when the run started
    bool hadDataFile = false;           ///< false: the run started without a save file
    std::vector<std::uint8_t> dataFile; ///< the save file's bytes at the start, <= kMaxRecordedDataFileBytes
};

struct InputRecording {
    RunStart start;
    std::uint32_t frameCount = 0;         ///< <= kMaxRecordedFrames
    std::vector<std::uint8_t> frames;     ///< frameCount frames in the InputFrameCodec form
    std::uint64_t finalStateChecksum = 0; ///< the state the run ended in, as the application hashes it
};

}  // namespace engine::input
