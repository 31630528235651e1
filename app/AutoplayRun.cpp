#include "AutoplayRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "Arena/SessionAnalytics.h"
#include "Arena/SessionManager.h"
#include "GameFramework/EC/Core/Entity.h"
#include "AutoplayLogSink.h"
#include "AutoplayPilot.h"
#include "GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/platform/WholeFile.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveData.h"
#include "GameFramework/SaveFileFormat.h"
#include "GameFramework/UI/GameCanvas.h"
#include "GameFramework/UI/UIManager.h"

namespace fs = std::filesystem;
using GameFramework::UI::GameCanvas;

namespace {

// Real-time bounds, in seconds of frames, on the steps around a match. Generous: each normally
// takes a fraction of a second (scene loads) or the unlock fill (about a second).
constexpr double kMenuLimitSeconds = 10.0;
constexpr double kStartLimitSeconds = 5.0;
constexpr double kNextLimitSeconds = 10.0;
// Frames the menu must stay up with the same session before the start tap: a level past the
// table's end keeps redirecting to random arenas until a draw matches the loaded one.
constexpr int kSettledFrames = 3;
constexpr double kUiTapSeconds = 0.05;

/// The process-wide state a run leaves behind (the same resets the match tests make).
void resetGameStatics() {
    GameFramework::Checkpoint::ClearActivatedCheckpoint();
    SessionAnalytics::Close();
    engine::Template::clearCache();
}

/// A fresh data directory for the run's save file and analytics, removed at the end.
class RunDataDirectory {
public:
    RunDataDirectory() {
        std::string pattern = (fs::temp_directory_path() / "hatarena-autoplay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        else engine::log::error("Autoplay could not make a data directory under " + fs::temp_directory_path().string() + ".");
        if (!path.empty()) engine::platform::PersistentDataDirectory::setOverride(path);
    }
    ~RunDataDirectory() {
        if (path.empty()) return;
        engine::platform::PersistentDataDirectory::clearOverride();
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    RunDataDirectory(const RunDataDirectory&) = delete;
    RunDataDirectory& operator=(const RunDataDirectory&) = delete;

    fs::path path;
};

/// A save that says `levelsPlayed` levels were played: the game opens that level's arena.
bool writeStartingSave(const fs::path& directory, int levelsPlayed) {
    if (levelsPlayed == 0) return true;
    SaveData save;
    save.setEntry("levelsPlayed", int32_t{levelsPlayed});
    const std::vector<uint8_t> bytes = writeSaveFile(save);
    if (engine::platform::writeAllBytes(directory / "save.dat", bytes)) return true;
    engine::log::error("Autoplay could not write the save file that starts at level " + std::to_string(levelsPlayed) + ".");
    return false;
}

class AutoplayMatches {
public:
    AutoplayMatches(GameSession& s, const RunOptions& o) : session(s), options(o) {}

    /// Plays one level; false when the run cannot go on to another (logged).
    bool play(int level, MatchRecord& record);

private:
    engine::World& world() { return session.world(); }
    engine::input::ScriptedInput& script() { return world().getOrAddSystem<engine::input::InputSystem>().script(); }
    void frame() { session.frame(options.frameSeconds); }
    int framesFor(double seconds) const { return static_cast<int>(std::ceil(seconds / options.frameSeconds)); }
    /// Runs frames until `done` holds (checked before each frame); false after `seconds`.
    bool runUntil(double seconds, const std::function<bool()>& done);
    bool shown(GameCanvas canvas);
    bool menuSettled();
    /// Taps the centre of the named active UI object and plays the tap out; false without it.
    bool tapOn(const char* name);
    void clearScript();
    void describeMatch(int level, MatchRecord& record);
    void playOut(MatchRecord& record);
    bool goToNextLevel(const MatchRecord& record);

    GameSession& session;
    const RunOptions& options;
    engine::Ref<SessionManager> settling;  // the session seen on the menu in the frames before
    int settledFrames = 0;
};

bool AutoplayMatches::runUntil(double seconds, const std::function<bool()>& done) {
    for (int i = framesFor(seconds); i > 0; --i) {
        if (done()) return true;
        frame();
    }
    return done();
}

bool AutoplayMatches::shown(GameCanvas canvas) {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::UI::UIManager* ui = level && level->HasUI() ? level->UI() : nullptr;
    engine::SceneObject* c = ui ? ui->CanvasObject(canvas) : nullptr;
    return c && c->activeInHierarchy();
}

bool AutoplayMatches::menuSettled() {
    SessionManager* current = SessionManager::Instance();
    if (!current || !shown(GameCanvas::Menu) || current != settling.get()) {
        settling = current;
        settledFrames = 0;
        return false;
    }
    return ++settledFrames >= kSettledFrames;
}

bool AutoplayMatches::tapOn(const char* name) {
    engine::SceneObject* target = world().findByName(name);
    const auto* rect = target ? target->getComponent<engine::ui::UiRect>() : nullptr;
    if (!rect) return false;
    engine::ui::UiSystem::of(world()).layout();
    script().tap(rect->screenRect().center(), script().time(), AutoplayPilot::kStickFinger, kUiTapSeconds);
    runUntil(1.0, [this] { return script().finished(); });
    frame();
    return true;
}

void AutoplayMatches::clearScript() {
    // Every event of the match has played by now: a fresh script keeps the next one small.
    runUntil(1.0, [this] { return script().finished(); });
    script().clear();
}

bool AutoplayMatches::play(int level, MatchRecord& record) {
    record.level = level;
    settling.reset();
    settledFrames = 0;
    if (!runUntil(kMenuLimitSeconds, [this] { return menuSettled(); })) {
        engine::log::error("Autoplay: the menu of level " + std::to_string(level) + " did not show within " +
                           std::to_string(static_cast<int>(kMenuLimitSeconds)) + " s; scene " +
                           std::to_string(world().scenes().activeSceneBuildIndex()) + " is loaded.");
        return false;
    }
    describeMatch(level, record);
    if (!tapOn("TapToStart") || !runUntil(kStartLimitSeconds, [this] { return shown(GameCanvas::HUD); })) {
        engine::log::error("Autoplay: a tap on the menu did not start level " + std::to_string(level) + ".");
        return false;
    }
    // The spawner has drawn the pickups: the hat set of the match is fixed now.
    if (SessionManager* s = SessionManager::Instance())
        for (const auto& [type, prefab] : s->GetHatTypesForLevel()) record.hats.emplace_back(HatTypeName(type));
    playOut(record);
    clearScript();
    // The last match's end screen stays: moving on would load a level nobody plays, and a loss
    // moves on outside the input, which a recording of the run could not replay.
    if (level >= options.lastLevel) return true;
    return goToNextLevel(record);
}

void AutoplayMatches::describeMatch(int level, MatchRecord& record) {
    record.buildIndex = world().scenes().activeSceneBuildIndex();
    record.opponents = SessionManager::GetEnemyCountAccLevel();
    const int counted = SessionManager::CurrentLevel();
    if (counted != level)
        engine::log::error("Autoplay: level " + std::to_string(level) + " was due, but the level manager counts " +
                           std::to_string(counted) + ".");
}

void AutoplayMatches::playOut(MatchRecord& record) {
    const double start = world().time().time;
    AutoplayPilot pilot(world(), options.frameSeconds);
    // Bounded by frames as well: scaled time stands still while the game is paused.
    const double frameBound = kMatchLimitSeconds / options.frameSeconds + 1.0;
    for (double frames = 0; frames < frameBound && world().time().time - start < kMatchLimitSeconds; ++frames) {
        if (shown(GameCanvas::LevelComplete)) record.result = "win";
        else if (shown(GameCanvas::GameOver)) record.result = "loss";
        if (record.result != "timeout") break;
        pilot.frame();
        frame();
    }
    record.gameSeconds = world().time().time - start;
    pilot.liftFingers();
}

bool AutoplayMatches::goToNextLevel(const MatchRecord& record) {
    if (record.result == "win") {
        // The unlock screen's button turns interactable once its picture has filled.
        const bool ready = runUntil(kNextLimitSeconds, [this] {
            engine::SceneObject* o = world().findByName("UnlockButton");
            const auto* button = o ? o->getComponent<engine::ui::UiButton>() : nullptr;
            return button && button->interactable;
        });
        if (ready && tapOn("UnlockButton")) return true;
        engine::log::error("Autoplay: the unlock screen of level " + std::to_string(record.level) +
                           " offered no next button.");
        return false;
    }
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    if (!level) {
        engine::log::error("Autoplay: no level manager to load the level after " + std::to_string(record.level) + ".");
        return false;
    }
    level->LoadNext();
    frame();
    return true;
}

}  // namespace

std::vector<MatchRecord> playAutoplay(const RunOptions& options) {
    std::vector<MatchRecord> records;
    AutoplayLogSink log;
    // The run's own lines (the data directory, the save) belong to its first match.
    records.reserve(static_cast<size_t>(options.lastLevel - options.firstLevel + 1));
    records.emplace_back().level = options.firstLevel;
    log.collectInto(&records.back());
    setenv("HAT_AUDIO_OUTPUT", "silent", 0);
    resetGameStatics();
    {
        RunDataDirectory data;
        RunOptions run = options;
        run.scene = 0;  // from the first scene, as the game starts
        run.autopilot.clear();
        if (!data.path.empty() && writeStartingSave(data.path, options.firstLevel)) {
            GameSession session(run, nullptr);
            if (session.start()) {
                AutoplayMatches matches(session, run);
                for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
                    if (level > options.firstLevel) {
                        records.emplace_back().level = level;
                        log.collectInto(&records.back());
                    }
                    const auto wallStart = std::chrono::steady_clock::now();
                    const bool goOn = matches.play(level, records.back());
                    records.back().wallMilliseconds =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
                    std::printf("%s\n", progressLine(records.back()).c_str());
                    std::fflush(stdout);
                    if (!goOn) break;
                }
            }
        }
        log.collectInto(nullptr);
    }
    resetGameStatics();
    return records;
}

int runAutoplay(const RunOptions& options) {
    const std::vector<MatchRecord> records = playAutoplay(options);
    printClosingTable(stdout, records);
    bool ok = records.size() == static_cast<size_t>(options.lastLevel - options.firstLevel + 1);
    for (const MatchRecord& m : records) ok = ok && !m.failed();
    if (!options.report.empty() &&
        !writeAutoplayReport(options.report, options.seed, options.firstLevel, options.lastLevel, records))
        ok = false;
    return ok ? 0 : 1;
}
