/*
 * Brackets a recorded run. At the start it gathers the seed, scene, screen size, content identity
 * and save bytes into one value, giving up as a whole if the identity or the save cannot be had,
 * so a replay never begins from half a start. At the end it closes the input recording, stamps it
 * with the final state's checksum and hands it to the file writer.
 */
#include "RunRecording.h"

#include <cstdio>
#include <cstring>

#include "GameFramework/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputRecordingFile.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/ContentIdentity.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/platform/WholeFile.h"

namespace {
// The shipped save manager keeps the default file name.
constexpr std::string_view kSaveFileName = GameFramework::SaveManager::kDefaultSaveFileName;

/// The save file as the run finds it; false when it exists but cannot be kept whole.
bool keepSaveFile(engine::input::RunStart& start) {
    const auto path = engine::platform::PersistentDataDirectory::file(kSaveFileName);
    engine::platform::BoundedRead read =
        engine::platform::readFileAtMost(path, engine::input::kMaxRecordedDataFileBytes);
    // No save yet is a valid start: `start` is left untouched and the run goes on.
    if (read.failure == engine::platform::ReadFailure::Missing) return true;
    if (!read) {
        const std::string why = read.failure == engine::platform::ReadFailure::TooLarge
                                    ? "larger than the " + std::to_string(engine::input::kMaxRecordedDataFileBytes) +
                                          " bytes a replay keeps"
                                    : std::string("unreadable: ") + std::strerror(read.error);
        engine::log::error(path.string() + ": the save file cannot be kept for the replay (" + why + ")");
        return false;
    }
    // Tells an empty save file from none at all, since `dataFile` holds no bytes in either case.
    start.hadDataFile = true;
    start.dataFile = std::move(read.bytes);
    return true;
}
}  // namespace

std::optional<engine::input::RunStart> captureRunStart(const RunOptions& options, glm::ivec2 screenSize) {
    engine::input::RunStart start;
    start.seed = options.seed;
    start.startScene = options.scene;
    start.screenSize = screenSize;
    const auto identity = engine::platform::contentIdentity(options.contentDir);
    // The identity is checked first, so the save file is not read when the content is unknown.
    if (!identity || !keepSaveFile(start)) {
        engine::log::error("Recording to " + options.record + " refused; the run stops before its first frame.");
        return std::nullopt;
    }
    start.contentIdentity = *identity;
    return start;
}

bool finishRunRecording(engine::World& world, const RunOptions& options) {
    auto& input = world.getOrAddSystem<engine::input::InputSystem>();
    engine::input::InputRecording recording = input.finishRecording();
    const FinalState state = finalStateOf(world);
    // Must be set before the save below, which writes `recording` as it stands.
    recording.finalStateChecksum = state.checksum;
    std::printf("hatarena: recorded %u frames to %s; final state %s\n", recording.frameCount, options.record.c_str(),
                describe(state).c_str());
    std::fflush(stdout);
    return engine::input::saveInputRecording(options.record, recording);
}
