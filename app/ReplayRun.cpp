/*
 * Repeats a recorded run and checks that it ends in the same state. runReplay loads the file,
 * refuses it when the content differs, sets up a data directory with the recorded save, then
 * drives a headless GameSession with the recorded frames. The checksums are compared only when the
 * full number of frames was played. The data directory has to exist before the session and outlive
 * it, because the session's world reads and writes its save there.
 */
#include "ReplayRun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Arena/SessionAnalytics.h"
#include "FinalState.h"
#include "GameSession.h"
#include "engine/core/Fnv1a.h"
#include "GameFramework/SaveData.h"
#include "GameFramework/SaveFileFormat.h"
#include "GameFramework/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecordingFile.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/ContentIdentity.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/platform/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// The shipped save manager keeps the default file name.
constexpr std::string_view kSaveFileName = GameFramework::SaveManager::kDefaultSaveFileName;

/// A fresh data directory holding the recorded save file, current while it lives (the previous
/// one is current again afterwards); removed with what the replay wrote into it.
class ReplayDataDirectory {
public:
    explicit ReplayDataDirectory(const engine::input::RunStart& start)
        : previous_(engine::platform::PersistentDataDirectory::currentOverride()) {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        // create_directory returns false without an error when the directory already exists, so
        // the next number is tried; a real error ends the loop. A directory left by another run is
        // therefore not reused.
        for (int attempt = 0; !error && attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate =
                base / ("hatarena-replay-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
            if (fs::create_directory(candidate, error)) path_ = candidate;
        }
        if (path_.empty()) {
            engine::log::error("Replay: no data directory of its own could be made (" + error.message() + ")");
            return;
        }
        engine::platform::PersistentDataDirectory::setOverride(path_);
        // A run recorded without a save file gets an empty directory, so the replay starts without
        // one too. A failed write only clears ok_: the destructor still restores the previous
        // directory and removes this one.
        if (start.hadDataFile && !engine::platform::writeAllBytes(path_ / kSaveFileName, start.dataFile)) ok_ = false;
    }
    ~ReplayDataDirectory() {
        // No directory means no override was set, so there is nothing to restore.
        if (path_.empty()) return;
        SessionAnalytics::Close();  // its event file lives here
        engine::platform::PersistentDataDirectory::setOverride(previous_);
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ReplayDataDirectory(const ReplayDataDirectory&) = delete;
    ReplayDataDirectory& operator=(const ReplayDataDirectory&) = delete;
    bool ok() const { return ok_ && !path_.empty(); }

private:
    fs::path previous_;
    fs::path path_;
    bool ok_ = true;
};

/// The recording, when it was made with this content folder (refused with one line otherwise).
std::optional<engine::input::InputRecording> loadFor(const RunOptions& options) {
    auto recording = engine::input::loadInputRecording(options.replay);
    if (!recording) return std::nullopt;
    const auto identity = engine::platform::contentIdentity(options.contentDir);
    if (!identity) return std::nullopt;
    // The same input on other content could end elsewhere, so a mismatch is refused here instead
    // of showing up later as a divergence.
    if (*identity != recording->start.contentIdentity) {
        engine::log::error(options.replay + ": replay refused: recorded with other content (content " +
                           engine::hashText(recording->start.contentIdentity) + ", " + options.contentDir + " is " +
                           engine::hashText(*identity) + ")");
        return std::nullopt;
    }
    return recording;
}

/// The level counter the recorded save file starts the run at (0 without one, as the game reads it).
int startLevel(const engine::input::RunStart& start) {
    // The result only goes into the printed line. An unreadable save, a missing entry or one of
    // another type gives 0 as well.
    if (!start.hadDataFile) return 0;
    std::string error;
    const auto save = readSaveFile(start.dataFile, error);
    const SaveValue* value = save ? save->getEntry("levelsPlayed") : nullptr;
    const int32_t* level = value ? std::get_if<int32_t>(value) : nullptr;
    return level ? *level : 0;
}

// What is not set here stays at the RunOptions defaults. A level passed on, for example, would
// make GameSession redirect the data directory again, away from the recorded save.
RunOptions replayOptions(const RunOptions& options, const engine::input::RunStart& start) {
    RunOptions run;
    run.contentDir = options.contentDir;
    run.headless = true;
    run.seed = start.seed;
    run.scene = start.startScene;
    run.width = start.screenSize.x;
    run.height = start.screenSize.y;
    return run;
}

}  // namespace

int runReplay(const RunOptions& options) {
    setenv("HAT_AUDIO_OUTPUT", "silent", 0);
    auto recording = loadFor(options);
    if (!recording) return 1;
    // Copied out now, because the recording is moved into the input system before these values are
    // needed.
    const std::uint64_t recorded = recording->finalStateChecksum;
    const std::uint32_t frameCount = recording->frameCount;
    std::printf("hatarena: replaying %s: seed %llu, scene %d, saved level %d, %u frames\n", options.replay.c_str(),
                static_cast<unsigned long long>(recording->start.seed), recording->start.startScene,
                startLevel(recording->start), frameCount);
    ReplayDataDirectory data(recording->start);
    if (!data.ok()) return 1;

    // Declared after `data`, so it is destroyed first: its world is gone before the directory is
    // removed.
    GameSession session(replayOptions(options, recording->start), nullptr);
    if (!session.start()) return 1;
    auto& input = session.world().getOrAddSystem<engine::input::InputSystem>();
    input.startPlayback(std::move(*recording));
    while (input.playbackFramesLeft()) session.frame(input.nextPlaybackSeconds());

    const FinalState state = finalStateOf(session.world());
    std::printf("hatarena: replayed %u of %u frames from %s; final state %s\n", input.player()->framesPlayed(),
                frameCount, options.replay.c_str(), describe(state).c_str());
    std::fflush(stdout);
    // With 580 of 600 frames played, the state belongs to an earlier moment, so its checksum is
    // not compared.
    if (input.player()->framesPlayed() != frameCount) return 1;  // the player said why
    if (state.checksum != recorded) {
        engine::log::error(options.replay + ": the replay diverged: it ended at checksum " +
                           engine::hashText(state.checksum) + " where the recorded run ended at " +
                           engine::hashText(recorded));
        return 1;
    }
    return 0;
}
