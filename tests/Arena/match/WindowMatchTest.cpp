// The game in a real window (the offscreen video driver: GL without a display), driven only by
// SDL events pushed onto SDL's queue, as a desktop mouse, xdotool or the window system sends
// them: the mouse alone wins the practice yard; turning away from the window pauses the match;
// a resized window lays the HUD out anew.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameSession.h"
#include "MatchDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/SdlMouse.h"

using engine::SceneObject;
using GameFramework::UI::GameCanvas;

namespace {

// Drives matches with synthetic SDL events in an offscreen window and checks what the player would
// see: canvases, positions, health, save data and control rectangles. The helpers turn screen
// points into window pixels, push events and then run frames, because an event has no effect until
// a frame takes it off the queue. Walking is built in layers: a stroke holds the stick in one
// direction, and a loop of strokes re-aims until the goal is reached. Each test opens its own game
// on the fixture's window, so the window must exist before the game starts and outlive it.
class WindowMatch : public matchtest::MatchDriver {
protected:
    // A skip here keeps the test body from running, but TearDown still runs, so it has to cope
    // with a null window.
    void SetUp() override {
        MatchDriver::SetUp();
        window = sdltest::openOffscreenWindow();
        if (!window) GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    // The order matters: the game was handed a bare pointer to the window, so the base class is
    // torn down first, and the window must be destroyed while SDL is still running.
    void TearDown() override {
        MatchDriver::TearDown();
        window.reset();
        SDL_Quit();
    }

    /// Window pixel (origin top-left) of a screen point (origin bottom-left).
    SDL_Point windowPoint(glm::vec2 screen) {
        // The height is read anew on each call, so points stay right after a resize. With a height
        // of 1280, screen y 0 becomes pixel row 1279 and y 1279 becomes row 0.
        const int height = world().getOrAddSystem<engine::input::InputSystem>().state().screenSize().y;
        return {static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y)};
    }
    // Every type other than motion goes to the button helper, so pass only motion, button down or
    // button up.
    static void push(Uint32 type, SDL_Point at) {
        if (type == SDL_MOUSEMOTION)
            sdltest::pushMouseMotion(at);
        else
            sdltest::pushMouseButton(type, at);
    }
    // The pixel is worked out once, so press and release land on the same spot even if the layout
    // changes in between. The frames between them let the press be handled before the release
    // arrives.
    void click(glm::vec2 screen) {
        const SDL_Point p = windowPoint(screen);
        push(SDL_MOUSEMOTION, p);
        push(SDL_MOUSEBUTTONDOWN, p);
        frames(3);
        push(SDL_MOUSEBUTTONUP, p);
        frames(3);
    }
    /// Presses at `from`, moves 80 px (at full window scale) towards `target` on screen over 4 frames, holds `seconds`.
    void mouseDragTowards(const glm::vec3& target, float seconds) {
        SceneObject* camera = world().findWithTag("MainCamera");
        // The way to the target is flattened to the ground and measured along the camera's
        // flattened right and forward axes, which gives the stroke's direction on screen. A target
        // straight ahead of the camera gives (0, 1), a stroke straight up. The target must not be
        // exactly above or below the player, since a zero vector cannot be normalised.
        glm::vec3 to = target - player()->transform().position();
        to.y = 0.0f;
        glm::vec3 right = camera->transform().right();
        glm::vec3 up = camera->transform().forward();
        right.y = up.y = 0.0f;
        const glm::vec2 dir = glm::normalize(glm::vec2(glm::dot(to, glm::normalize(right)), glm::dot(to, glm::normalize(up))));
        const float scale = sdltest::windowScale();
        const glm::vec2 from = glm::vec2(150.0f, 260.0f) * scale;
        push(SDL_MOUSEMOTION, windowPoint(from));
        push(SDL_MOUSEBUTTONDOWN, windowPoint(from));
        frame();
        // One step per frame, at 20, 40, 60 and 80 px for scale 1, so the stick sees a drag and
        // not a jump.
        for (int i = 1; i <= 4; ++i) {
            push(SDL_MOUSEMOTION, windowPoint(from + dir * (20.0f * scale * static_cast<float>(i))));
            frame();
        }
        runFor(seconds);
        // Released where the last step ended, so letting go adds no further movement.
        push(SDL_MOUSEBUTTONUP, windowPoint(from + dir * 80.0f * scale));
        frames(2);
    }
    /// Mouse strokes towards the object until within `within` metres of it or it is gone (a
    /// picked-up pickup); false after `timeout` seconds.
    bool mouseWalkTo(SceneObject* target, float within, float timeout) {
        // The reference is asked again before each stroke, because the object can vanish while the
        // player walks.
        const engine::Ref<SceneObject> goal(target);
        // Each stroke counts as 0.2 s however long it really takes, so the timeout is in effect a
        // stroke budget: 10 s allows about 50 strokes, 3 s about 15.
        for (float t = 0.0f; t < timeout; t += 0.2f) {
            SceneObject* g = goal.get();
            if (!g || distanceTo(*g) <= within) return true;
            // The hold shrinks near the goal to avoid overshooting: 0.25 m still to go gives 0.1
            // s, 0.5 m or more gives the full 0.2 s, and it is never shorter than one frame.
            mouseDragTowards(g->transform().position(),
                             std::min(0.2f, std::max(matchtest::kFrame, (distanceTo(*g) - within) / 2.5f)));
        }
        return false;
    }

    /// A window event for the game's window, as the window system sends it.
    void pushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The ID ties the event to the game's own window. SDL copies the event when it is pushed,
        // so a local variable is enough.
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        e.window.event = kind;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }
    static void pushAppEvent(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    void startMatchWithTheMouse(int levelsPlayed) {
        startGame(levelsPlayed, window.get());
        ASSERT_TRUE(shown(GameCanvas::Menu));
        click(screenPointOf("TapToStart"));
        runFor(0.5f);
        ASSERT_TRUE(shown(GameCanvas::HUD));
    }

    // Owned here and lent to startGame as a bare pointer; null when no window could be opened.
    std::unique_ptr<engine::render::Window> window;
};

TEST_F(WindowMatch, TheMouseAloneWinsThePracticeYardAndLoadsTheNextLevel) {
    startMatchWithTheMouse(0);
    ASSERT_EQ(activeScene(), 1);

    SceneObject* me = player();
    const glm::vec3 start = me->transform().position();
    SceneObject* practiceHat = find("Practice Hat");
    ASSERT_NE(practiceHat, nullptr);
    ASSERT_TRUE(mouseWalkTo(practiceHat, 0.2f, 10.0f));
    EXPECT_GT(matchtest::flatDistance(me->transform().position(), start), 1.0f) << "the mouse drag walked";
    runFor(1.0f);
    ASSERT_TRUE(playerWearsAHat()) << "stood on the practice hat";

    // Held by reference, unlike the player, because the dummy may be gone once it is beaten; the
    // loop below tests it before each use.
    const engine::Ref<SceneObject> dummy(find("Dummy"));
    ASSERT_TRUE(dummy);
    ASSERT_TRUE(mouseWalkTo(dummy.get(), 1.2f, 10.0f));
    runFor(1.0f);
    // Health is read just before a single click, so the drop checked afterwards belongs to that
    // one swing.
    const float full = dummy->getComponent<GameFramework::EC::LifeComponent>()->Health();
    click(screenPointOf("AttackButton"));
    runFor(1.0f);
    EXPECT_LT(dummy->getComponent<GameFramework::EC::LifeComponent>()->Health(), full) << "the HIT button struck";

    // At most 20 swings, ending early once the result screen shows. If the two have drifted more
    // than 1.2 m apart, the player walks up again first; a failed approach only uses up a round.
    for (int swing = 0; swing < 20 && !shown(GameCanvas::LevelComplete); ++swing) {
        if (dummy && matchtest::flatDistance(dummy->transform().position(), me->transform().position()) > 1.2f)
            mouseWalkTo(dummy.get(), 1.2f, 3.0f);
        click(screenPointOf("AttackButton"));
        runFor(1.0f);
    }
    runFor(2.5f);  // the session's wait, then the unlock screen fills
    ASSERT_TRUE(shown(GameCanvas::LevelComplete)) << "the dummy went down to the HIT button alone";
    click(screenPointOf("UnlockButton"));
    runFor(1.0f);
    EXPECT_EQ(savedInt("levelsPlayed"), 1) << "the next-level button counted the win";
    EXPECT_NE(activeScene(), 1) << "and loaded the next arena";
}

TEST_F(WindowMatch, TurningAwayFromTheWindowPausesTheMatchAndComingBackResumesIt) {
    startMatchWithTheMouse(0);
    struct Case {
        const char* what;
        std::function<void()> away;
        std::function<void()> back;
    };
    // The cases run one after another in the same match, so each must leave it resumed for the
    // next.
    const Case cases[] = {
        {"focus", [&] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, [&] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"minimise", [&] { pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); }, [&] { pushWindowEvent(SDL_WINDOWEVENT_RESTORED); }},
        {"background", [] { pushAppEvent(SDL_APP_WILLENTERBACKGROUND); pushAppEvent(SDL_APP_DIDENTERBACKGROUND); },
         [] { pushAppEvent(SDL_APP_WILLENTERFOREGROUND); pushAppEvent(SDL_APP_DIDENTERFOREGROUND); }},
    };
    for (const Case& c : cases) {
        c.away();
        frames(2);
        EXPECT_TRUE(GameFramework::GameManager::IsGamePaused()) << c.what;
        EXPECT_TRUE(shown(GameCanvas::Pause)) << c.what;
        // Taken once the pause has set in and compared exactly, so even a tiny drift fails.
        const glm::vec3 held = player()->transform().position();
        runFor(0.5f);
        EXPECT_EQ(player()->transform().position(), held) << c.what << ": nothing moves while away";
        c.back();
        frames(2);
        EXPECT_FALSE(GameFramework::GameManager::IsGamePaused()) << c.what;
        EXPECT_FALSE(shown(GameCanvas::Pause)) << c.what;
        EXPECT_TRUE(shown(GameCanvas::HUD)) << c.what;
    }

    // The player's own pause outlasts the window's focus: only the player resumes it.
    click(screenPointOf("PauseButton"));
    ASSERT_TRUE(GameFramework::GameManager::IsGamePaused());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(2);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(2);
    EXPECT_TRUE(GameFramework::GameManager::IsGamePaused());
    EXPECT_TRUE(shown(GameCanvas::Pause));
    click(screenPointOf("ResumeButton"));
    EXPECT_FALSE(GameFramework::GameManager::IsGamePaused());
}

TEST_F(WindowMatch, GoingToTheBackgroundMidMatchSavesAndSilencesAndComingBackResumes) {
    startMatchWithTheMouse(1);
    runFor(1.0f);
    const std::filesystem::path save = dataDir / "save.dat";
    std::filesystem::remove(save);  // whatever was written before: only the background may write it now
    auto& audio = world().getOrAddSystem<engine::audio::AudioSystem>();
    // Shows that the sound was on beforehand, so the mute found later comes from going to the
    // background.
    ASSERT_FALSE(audio.groupMuted("Master"));

    pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
    pushAppEvent(SDL_APP_DIDENTERBACKGROUND);
    frames(2);
    EXPECT_TRUE(GameFramework::GameManager::IsGamePaused());
    EXPECT_TRUE(std::filesystem::exists(save)) << "a phone may end a background app without warning";
    EXPECT_TRUE(audio.groupMuted("Master"));
    const glm::vec3 held = player()->transform().position();
    runFor(1.0f);
    EXPECT_EQ(player()->transform().position(), held);

    pushAppEvent(SDL_APP_WILLENTERFOREGROUND);
    pushAppEvent(SDL_APP_DIDENTERFOREGROUND);
    frames(2);
    EXPECT_FALSE(GameFramework::GameManager::IsGamePaused());
    EXPECT_FALSE(audio.groupMuted("Master"));
    EXPECT_TRUE(shown(GameCanvas::HUD));
}

// Losing focus pauses a running match only. On the menu there is nothing to pause, and a pause
// screen would cover the start button.
TEST_F(WindowMatch, TheMenuIsNotPausedWhenTheWindowLosesFocus) {
    startGame(0, window.get());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(2);
    EXPECT_FALSE(GameFramework::GameManager::IsGamePaused());
    EXPECT_FALSE(shown(GameCanvas::Pause));
    // No frames are run in between: the queue keeps its order, so the click's own frames handle
    // the regained focus before the press.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    click(screenPointOf("TapToStart"));
    runFor(0.5f);
    EXPECT_TRUE(shown(GameCanvas::HUD)) << "the menu still starts the match";
}

TEST_F(WindowMatch, AResizedWindowLaysTheHudOutAnewInBothOrientations) {
    startMatchWithTheMouse(0);
    // Under their screens: the names alone are not unique in the scene.
    const char* controls[] = {"HUD/AttackButton", "HUD/Defeated", "HUD/Hint", "Debug/PauseButton", "Funds/Panel"};
    engine::Transform& ui = world().findWithTag("UIManager")->transform();
    // Landscape and portrait alternate, so every resize also turns the screen.
    const glm::ivec2 sizes[] = {{960, 540}, {540, 960}, {1280, 720}, {720, 1280}};
    for (const glm::ivec2 size : sizes) {
        SDL_SetWindowSize(window->sdlWindow(), size.x, size.y);
        frames(2);
        ASSERT_EQ(window->drawableSize(), size) << "the window took the new size";
        // Laid out explicitly, so the rectangles read below belong to the new size.
        engine::ui::UiSystem::of(world()).layout();
        std::vector<engine::ui::PixelRect> placed;
        for (const char* name : controls) {
            engine::Transform* control = ui.find(name);
            ASSERT_NE(control, nullptr) << name;
            const engine::ui::PixelRect r = control->sceneObject().getComponent<engine::ui::UiRect>()->screenRect();
            const std::string where = std::string(name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
            EXPECT_GE(r.min.x, 0.0f) << where;
            EXPECT_GE(r.min.y, 0.0f) << where;
            EXPECT_LE(r.max.x, static_cast<float>(size.x)) << where;
            EXPECT_LE(r.max.y, static_cast<float>(size.y)) << where;
            // Scaled to the screen, not to one of its sides: on a landscape screen a layout
            // matched on a portrait width would swell past the short side.
            const float shortSide = static_cast<float>(std::min(size.x, size.y));
            // The longer side of a control is held against the shorter side of the screen: at
            // 1280x720 the limit is 504 px, and it is the same at 720x1280.
            EXPECT_LE(std::max(r.size().x, r.size().y), 0.7f * shortSide) << where;
            // Each control is compared with those placed before it at this size, which covers
            // every pair once. The comparisons are strict, so controls that merely touch do not
            // count as overlapping.
            for (const engine::ui::PixelRect& other : placed)
                EXPECT_FALSE(r.min.x < other.max.x && other.min.x < r.max.x && r.min.y < other.max.y && other.min.y < r.max.y)
                    << where << " overlaps another control";
            placed.push_back(r);
        }
        // The mouse still finds the buttons where they now are.
        click(screenPointOf("PauseButton"));
        EXPECT_TRUE(GameFramework::GameManager::IsGamePaused()) << size.x << "x" << size.y;
        // Resuming also restores the running match that the next size starts from.
        click(screenPointOf("ResumeButton"));
        EXPECT_FALSE(GameFramework::GameManager::IsGamePaused()) << size.x << "x" << size.y;
    }
}

}  // namespace
