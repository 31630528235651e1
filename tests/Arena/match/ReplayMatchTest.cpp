// A recorded run plays back to the state it ended in: a seeded level with three opponents and
// twenty seconds of a scripted player (steering to a hat, chasing the nearest opponent,
// swinging, and after a match its result screen's button and the next start), recorded at the
// input system and replayed headless from its file, twice; and a match in a window, played with
// SDL mouse events at uneven frame times, paused a while by the window's lost focus and turned
// to landscape, replayed headless at the recorded times.

#include <cstdint>
#include <memory>
#include <set>
#include <limits>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "Arena/SessionManager.h"
#include "FinalState.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/UI/GameCanvas.h"
#include "GameSession.h"
#include "MatchDriver.h"
#include "ReplayRun.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputFrameCodec.h"
#include "engine/input/InputRecordingFile.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Window.h"
#include "tests/common/SdlMouse.h"

using engine::SceneObject;
using GameFramework::EC::LifeComponent;
using matchtest::MatchDriver;

namespace {

constexpr int kLevelWithThreeOpponents = 4;
constexpr float kPlaySeconds = 20.0f;

class ReplayedMatch : public MatchDriver {
protected:
    /// The nearest opponent still standing, or null.
    SceneObject* nearestOpponent() {
        SceneObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const auto& fighter : SessionManager::Instance()->Players()) {
            if (!fighter || &fighter->sceneObject() == player()) continue;
            const float d = distanceTo(fighter->sceneObject());
            if (d < bestDistance) {
                bestDistance = d;
                best = &fighter->sceneObject();
            }
        }
        return best;
    }

    /// One match from its start tap until it is over, or until `until` (game seconds).
    void playMatch(double until) {
        tapOn("TapToStart");
        if (SceneObject* pickup = nearestPickup()) walkTo(pickup, 0.2f, 6.0f);
        while (world().time().time < until && !SessionManager::Instance()->IsMatchEnding()) {
            SceneObject* foe = nearestOpponent();
            if (!foe) break;
            if (distanceTo(*foe) > 1.2f)
                steerTowards(foe->transform().position(), 0.25f);
            else
                tapGround();
        }
        matches += 1;
    }

    /// Matches one after another, each ended through its result screen, for `seconds`.
    void play(float seconds) {
        const double until = world().time().time + seconds;
        while (world().time().time < until) {
            if (shown(GameFramework::UI::GameCanvas::Menu)) {
                playMatch(until);
            } else if (shown(GameFramework::UI::GameCanvas::LevelComplete)) {
                runFor(1.5f);  // the unlock picture fills before its button takes taps
                tapOn("UnlockButton");
            } else if (shown(GameFramework::UI::GameCanvas::GameOver)) {
                tapOn("RetryButton");
            } else {
                runFor(0.25f);
            }
        }
    }

    /// How many fighters were hurt or knocked out: the recorded match was a fight.
    int hurtFighters() {
        int hurt = 0;
        for (auto* life : world().findObjectsOfType<LifeComponent>(true))
            if (!life->IsAlive() || life->Health() < life->MaximumHealth()) ++hurt;
        return hurt;
    }

    int matches = 0;

    /// The replay run as the command line starts it, in a world of its own; nothing of the
    /// recorded run's process state is reset first, and none is needed.
    int replay() {
        RunOptions options;
        options.contentDir = HAT_CONTENT_DIR;
        options.replay = recordTo;
        return runReplay(options);
    }
};

TEST_F(ReplayedMatch, ARecordedMatchWithOpponentsReplaysToTheSameStateEveryTime) {
    recordTo = (dataDir / "match.rpl").string();
    startGame(kLevelWithThreeOpponents);
    ASSERT_NE(find("HatEnemy 2"), nullptr) << "level 4 has three opponents";
    play(kPlaySeconds);
    const FinalState recorded = finalStateOf(world());
    EXPECT_GE(matches, 2) << "a match, its result screen and the next one";
    EXPECT_GE(recorded.entities, 3);
    EXPECT_GE(hurtFighters(), 1) << "the recorded match had hits in it";
    ASSERT_TRUE(session->finishRecording());
    session.reset();

    const auto file = engine::input::loadInputRecording(recordTo);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->finalStateChecksum, recorded.checksum);
    EXPECT_GE(file->frameCount, static_cast<std::uint32_t>(kPlaySeconds * 60.0f)) << "about 20 s of frames";
    EXPECT_EQ(file->start.seed, 7u);
    EXPECT_TRUE(file->start.hadDataFile) << "the save that opens level 4";

    // runReplay ends in 0 only when the replayed state's checksum is the recorded one.
    EXPECT_EQ(replay(), 0);
    EXPECT_EQ(replay(), 0) << "the same replay again";

    // The same input under another seed ends elsewhere: the replay says so and fails.
    auto reseeded = *file;
    reseeded.start.seed = 8;
    ASSERT_TRUE(engine::input::saveInputRecording(recordTo, reseeded));
    engine::LogCapture log;
    EXPECT_EQ(replay(), 1);
    const auto errors = log.texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind(recordTo + ": the replay diverged: it ended at checksum ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("where the recorded run ended at " + engine::hashText(recorded.checksum)),
              std::string::npos)
        << errors[0];
}

class WindowReplayedMatch : public ReplayedMatch {
protected:
    void SetUp() override {
        ReplayedMatch::SetUp();
        window = sdltest::openOffscreenWindow();
        if (!window) GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    void TearDown() override {
        ReplayedMatch::TearDown();
        window.reset();
        SDL_Quit();
    }
    /// A window's frames: never two alike for long, up to the 0.1 s the window run allows.
    void unevenFrames(int n) {
        static constexpr float kTimes[] = {1.0f / 60.0f, 1.0f / 45.0f, 1.0f / 30.0f, 0.05f, 1.0f / 60.0f, 0.1f};
        for (int i = 0; i < n; ++i) session->frame(kTimes[framesRun++ % std::size(kTimes)]);
    }
    SDL_Point windowPoint(glm::vec2 screen) {
        const int height = world().getOrAddSystem<engine::input::InputSystem>().state().screenSize().y;
        return {static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y)};
    }
    void click(glm::vec2 screen) {
        sdltest::pushMouseMotion(windowPoint(screen));
        sdltest::pushMouseButton(SDL_MOUSEBUTTONDOWN, windowPoint(screen));
        unevenFrames(2);
        sdltest::pushMouseButton(SDL_MOUSEBUTTONUP, windowPoint(screen));
        unevenFrames(2);
    }
    /// A mouse stroke on the stick in direction `angle` (radians), held for `frames` frames.
    void stroke(float angle, int frames) {
        const float scale = sdltest::windowScale();
        const glm::vec2 base = glm::vec2(150.0f, 260.0f) * scale;
        const glm::vec2 step = 20.0f * scale * glm::vec2(std::cos(angle), std::sin(angle));
        sdltest::pushMouseMotion(windowPoint(base));
        sdltest::pushMouseButton(SDL_MOUSEBUTTONDOWN, windowPoint(base));
        unevenFrames(1);
        for (int i = 1; i <= 4; ++i) {
            sdltest::pushMouseMotion(windowPoint(base + static_cast<float>(i) * step));
            unevenFrames(1);
        }
        unevenFrames(frames);
        sdltest::pushMouseButton(SDL_MOUSEBUTTONUP, windowPoint(base + 4.0f * step));
        unevenFrames(1);
    }

    /// The window loses its focus for a while (the match pauses by itself) and gets it back.
    void awayAndBack() {
        pushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
        unevenFrames(30);
        EXPECT_TRUE(session->awayFromWindow());
        pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
        unevenFrames(3);
        EXPECT_FALSE(session->awayFromWindow());
    }
    void pushFocus(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        SDL_PushEvent(&e);
    }

    std::unique_ptr<engine::render::Window> window;
    int framesRun = 0;
};

TEST_F(WindowReplayedMatch, AMouseMatchAtUnevenFrameTimesWithAFocusPauseReplaysHeadlessAtTheRecordedTimes) {
    recordTo = (dataDir / "window.rpl").string();
    startGame(kLevelWithThreeOpponents, window.get());
    click(screenPointOf("TapToStart"));
    unevenFrames(20);
    const glm::vec3 start = player()->transform().position();
    for (int i = 0; i < 12; ++i) {
        stroke(0.8f * static_cast<float>(i), 10);
        click(screenPointOf("AttackButton"));
        if (i == 5) awayAndBack();
        if (i == 8) SDL_SetWindowSize(window->sdlWindow(), sdltest::scaled(960), sdltest::scaled(540));  // the phone turned
    }
    EXPECT_GT(matchtest::flatDistance(player()->transform().position(), start), 0.5f) << "the strokes walked";
    const FinalState recorded = finalStateOf(world());
    ASSERT_TRUE(session->finishRecording());
    session.reset();

    const auto file = engine::input::loadInputRecording(recordTo);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->finalStateChecksum, recorded.checksum);
    std::set<float> times;
    engine::input::InputFrameDecoder decoder(file->frames);
    for (engine::input::InputFrame f; decoder.next(f);) times.insert(f.seconds);
    EXPECT_EQ(times.size(), 5u) << "the window's own frame times are kept";
    EXPECT_EQ(replay(), 0);
}

}  // namespace
