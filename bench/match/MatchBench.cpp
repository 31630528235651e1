// Whole headless matches of the shipped game, run the way the executable runs them (GameSession
// at the headless frame time and a fixed seed, from the first scene into the saved arena): the
// player and three opponents, each forced to wear one of the busiest hats (kForcedHats, handed
// out in turn) and given a fresh one whenever theirs is spent. The opponents fight with their
// own brains; the player holds its attack down, as a thumb on the attack button would, and
// touches nothing else, so the input modes send their idle records every frame.
//
// BM_Match: one iteration is one match, from the start tap to its end (or kMaxMatchSeconds).
// Reported: game seconds per wall second over the match frames; the frame time median and 99th
// percentile, in wall time and in the thread's CPU time (the process pinned to one core), over
// all frames and over the steady ones; heap allocations per steady frame; the peak resident
// memory. A steady frame creates, destroys, reparents and (de)activates nothing and follows a
// frame that did not either (the world's structure version is unchanged over both, and no hat
// was handed out between them): a change settles over two frames, since new colliders get their
// bodies at the next step or query and new components start in the next frame. The scene load before the match and the harness's hat handouts
// between frames are outside every figure.
//
// BM_MatchIdleInputAndUi: on a match in progress, the frame's input and UI stage alone, run as
// the frame runs it (input frame, input modes, the player's input translation, UI layout and
// pointer pass) with no touch; "share_of_frame" is its time over the median of the whole frames
// of the same match that follow.

#include <sched.h>
#include <time.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Arena/Hat.h"
#include "Arena/HatType.h"
#include "Arena/SessionAnalytics.h"
#include "Arena/SessionManager.h"
#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/platform/WholeFile.h"
#include "engine/ui/UiSystem.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/InputFramework/InputManager.h"
#include "GameFramework/SaveData.h"
#include "GameFramework/SaveFileFormat.h"
#include "GameSession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The hats the fighters are made to wear: every handout takes the next entry, round the table
/// (the match starts with the player's). The busiest hats of the game go here; a type added to
/// the table joins the rotation. Only the Hat interface is used, so any registered type fits.
constexpr std::array kForcedHats = {HatType::FireHat, HatType::AirPushHat, HatType::BombsRollHat, HatType::ArrowsHat,
                                   HatType::BoomerangHat, HatType::PoisonBottleHat};

constexpr int kLevel = 4;                 // three opponents
constexpr float kFrame = 1.0f / 60.0f;    // seconds, the headless runner's frame
constexpr float kMaxMatchSeconds = 90.0f; // of game time, a cap for a match nobody wins
constexpr int kHandOverFrames = 6;        // the first scene hands over to the saved arena
constexpr int kSteadyFramesBeforeStage = 120;
constexpr int kWholeFramesForShare = 600;

/// CPU time of this thread: a frame's own work, without the time other processes held the core.
double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

double nanoseconds(Clock::duration d) { return double(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()); }

/// The process stays on the core it is running on, so frame times do not jump between cores.
void pinToOneCore() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof(set), &set);
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

double percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) return 0.0;
    const size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

/// One match of the shipped game in its own data directory (save file, analytics).
class MatchRun {
public:
    MatchRun() {
        dataDir_ = fs::temp_directory_path() / ("hat_bench_match_" + std::to_string(::getpid()));
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        engine::platform::PersistentDataDirectory::setOverride(dataDir_);
        GameFramework::Checkpoint::ClearActivatedCheckpoint();
        SessionAnalytics::Close();
        engine::Template::clearCache();
    }

    ~MatchRun() {
        session_.reset();
        engine::Template::clearCache();
        GameFramework::Checkpoint::ClearActivatedCheckpoint();
        SessionAnalytics::Close();
        engine::platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(dataDir_);
    }

    /// Loads the arena of kLevel, starts the match and hands out the hats; false when the
    /// scene or the session is missing.
    bool start() {
        SaveData save;
        save.setEntry("levelsPlayed", int32_t{kLevel});
        if (!engine::platform::writeAllBytes(dataDir_ / "save.dat", writeSaveFile(save))) return false;
        RunOptions options;
        options.contentDir = HAT_CONTENT_DIR;
        options.seed = 7;
        session_ = std::make_unique<GameSession>(options, nullptr);
        if (!session_->start()) return false;
        for (int i = 0; i < kHandOverFrames; ++i) frame();
        SessionManager* match = SessionManager::Instance();
        if (!match || match->Players().size() != 4) return false;
        GameFramework::GameManager::StartGame();
        startTime_ = world().time().time;
        handOutHats();
        return true;
    }

    void frame() { session_->frame(kFrame); }

    /// The match has ended (a result was given) or ran past its cap.
    bool over() {
        SessionManager* match = SessionManager::Instance();
        if (!match || world().time().time - startTime_ > kMaxMatchSeconds) return true;
        if (!match->IsMatchEnding()) {
            endingSince_ = -1.0f;
            return false;
        }
        if (endingSince_ < 0.0f) endingSince_ = world().time().time;
        return world().time().time - endingSince_ > SessionManager::kEndOfMatchDelay + 0.1f;
    }

    /// Gives every fighter without a hat its forced hat; the player keeps its attack held. True
    /// when a hat was made: the next frame starts it, so that frame is not a steady one.
    bool handOutHats() {
        SessionManager* match = SessionManager::Instance();
        if (!match) return false;
        bool made = false;
        const auto& fighters = match->Players();
        for (size_t i = 0; i < fighters.size(); ++i) {
            GameFramework::EC::Entity* fighter = fighters[i].get();
            auto* props = fighter ? fighter->GetEntityComponent<GameFramework::EC::PropComponent>() : nullptr;
            if (!props) continue;
            const bool isPlayer = fighter->sceneObject().tag() == "Player";
            if (!props->GetProp()) {
                const HatType type = kForcedHats[hatTurn_++ % kForcedHats.size()];
                const auto prefab = match->GetHatPrefabPair(type).second;
                engine::SceneObject* hatObject = prefab ? world().instantiate(*prefab) : nullptr;
                if (auto* hat = hatObject ? hatObject->getComponent<Hat>() : nullptr) props->EquipProp(hat, true);
                if (isPlayer && props->GetProp()) props->UseProp();
                made = made || hatObject != nullptr;
            }
        }
        return made;
    }

    engine::World& world() { return session_->world(); }
    float matchSeconds() { return world().time().time - startTime_; }

private:
    fs::path dataDir_;
    std::unique_ptr<GameSession> session_;
    float startTime_ = 0.0f;
    float endingSince_ = -1.0f;
    size_t hatTurn_ = 0;
};

/// Frame figures gathered over all matches of a run.
struct FrameStats {
    std::vector<double> frameNs;
    std::vector<double> steadyFrameNs;
    std::vector<double> frameCpuNs;
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    long long steadyFrames = 0;
    long long steadyAllocations = 0;
    long long otherFrames = 0;
    long long otherAllocations = 0;
};

void playMatch(MatchRun& run, FrameStats& stats) {
    bool handedOut = true;  // start() has just handed out the first hats
    bool settled = false;   // the previous frame changed nothing either
    while (!run.over()) {
        const uint64_t structure = run.world().structureVersion();
        const long long allocationsBefore = bench::allocations();
        const double cpuBegin = threadCpuNs();
        const auto begin = Clock::now();
        run.frame();
        const auto end = Clock::now();
        stats.frameCpuNs.push_back(threadCpuNs() - cpuBegin);
        const long long made = bench::allocations() - allocationsBefore;
        stats.frameNs.push_back(nanoseconds(end - begin));
        stats.wallSeconds += nanoseconds(end - begin) * 1e-9;
        const bool unchanged = run.world().structureVersion() == structure;
        const bool steady = !handedOut && settled && unchanged;
        settled = unchanged;
        if (steady) {
            stats.steadyFrameNs.push_back(nanoseconds(end - begin));
            ++stats.steadyFrames;
            stats.steadyAllocations += made;
        } else {
            ++stats.otherFrames;
            stats.otherAllocations += made;
        }
        handedOut = run.handOutHats();  // the harness, between frames
    }
    stats.gameSeconds += run.matchSeconds();
}

void BM_Match(benchmark::State& state) {
    engine::log::setMinimumLevel(engine::LogLevel::Warning);
    pinToOneCore();
    FrameStats stats;
    stats.frameNs.reserve(size_t(kMaxMatchSeconds / kFrame) * 8);
    stats.steadyFrameNs.reserve(stats.frameNs.capacity());
    stats.frameCpuNs.reserve(stats.frameNs.capacity());
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<MatchRun>();
        if (!run->start()) {
            state.SkipWithError("the arena or its session did not start");
            break;
        }
        state.ResumeTiming();
        playMatch(*run, stats);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    engine::log::setMinimumLevel(engine::LogLevel::Information);
    if (stats.frameNs.empty()) return;
    const double frames = double(stats.frameNs.size());
    const double median = percentile(stats.frameNs, 0.5);
    const double p99 = percentile(stats.frameNs, 0.99);
    state.counters["game_s_per_wall_s"] = stats.gameSeconds / stats.wallSeconds;
    state.counters["frame_median_us"] = median * 1e-3;
    state.counters["frame_p99_us"] = p99 * 1e-3;
    state.counters["p99_over_median"] = p99 / median;
    // The same in thread CPU time: on a shared machine, the frame's own work.
    state.counters["frame_cpu_median_us"] = percentile(stats.frameCpuNs, 0.5) * 1e-3;
    state.counters["frame_cpu_p99_us"] = percentile(stats.frameCpuNs, 0.99) * 1e-3;
    // The same over the steady frames alone: what is left of the tail without spawns and deaths.
    state.counters["steady_median_us"] = percentile(stats.steadyFrameNs, 0.5) * 1e-3;
    state.counters["steady_p99_us"] = percentile(stats.steadyFrameNs, 0.99) * 1e-3;
    state.counters["frames"] = frames;
    state.counters["steady_frames"] = double(stats.steadyFrames);
    state.counters["allocs_per_steady_frame"] =
        stats.steadyFrames ? double(stats.steadyAllocations) / double(stats.steadyFrames) : 0.0;
    state.counters["allocs_per_other_frame"] =
        stats.otherFrames ? double(stats.otherAllocations) / double(stats.otherFrames) : 0.0;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    if (stats.steadyAllocations != 0) state.SkipWithError("a steady match frame allocated on the heap");
}
BENCHMARK(BM_Match)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MatchIdleInputAndUi(benchmark::State& state) {
    engine::log::setMinimumLevel(engine::LogLevel::Warning);
    pinToOneCore();
    {
        MatchRun run;
        if (!run.start()) {
            state.SkipWithError("the arena or its session did not start");
            return;
        }
        for (int i = 0; i < kSteadyFramesBeforeStage; ++i) {
            run.frame();
            run.handOutHats();
        }
        engine::World& world = run.world();
        auto& input = world.getOrAddSystem<engine::input::InputSystem>();
        engine::ui::UiSystem& ui = engine::ui::UiSystem::of(world);
        const std::vector<GameFramework::InputFramework::InputManager*> managers =
            world.findObjectsOfType<GameFramework::InputFramework::InputManager>();
        const std::vector<GameFramework::EC::InputTranslationComponent*> translations =
            world.findObjectsOfType<GameFramework::EC::InputTranslationComponent>();
        if (managers.empty() || translations.empty()) {
            state.SkipWithError("the arena has no input manager or input translation");
            return;
        }
        auto stage = [&] {
            input.advance(kFrame);
            for (auto* manager : managers) manager->onFrame();
            for (auto* translation : translations) translation->onFrame();
            ui.frame(kFrame, kFrame);
        };
        stage();
        bench::AllocationCount allocations;
        const auto begin = Clock::now();
        for (auto _ : state) stage();
        const double stageNs = nanoseconds(Clock::now() - begin) / double(std::max<int64_t>(1, state.iterations()));
        bench::reportFrameAllocations(state, allocations.count());
        // The whole frame of the same match, for the share.
        std::vector<double> frameNs;
        frameNs.reserve(kWholeFramesForShare);
        for (int i = 0; i < kWholeFramesForShare && !run.over(); ++i) {
            const auto frameBegin = Clock::now();
            run.frame();
            frameNs.push_back(nanoseconds(Clock::now() - frameBegin));
            run.handOutHats();
        }
        const double frameMedian = percentile(frameNs, 0.5);
        state.counters["frame_median_us"] = frameMedian * 1e-3;
        state.counters["share_of_frame"] = frameMedian > 0.0 ? stageNs / frameMedian : 0.0;
    }
    engine::log::setMinimumLevel(engine::LogLevel::Information);
}
BENCHMARK(BM_MatchIdleInputAndUi);

}  // namespace
