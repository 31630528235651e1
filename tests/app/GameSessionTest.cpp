// A window run's input path: SDL events pushed onto SDL's own queue (as a desktop mouse or
// xdotool delivers them) are read by the session's frame and reach the UI and the input modes.
// Runs on the offscreen video driver: a real GL window without a display.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "GameFramework/CameraManager.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/SdlMouse.h"

namespace fs = std::filesystem;

namespace {

// Each test runs a whole session on a hidden window: it pushes SDL events, runs frames and reads
// the outcome from the input state, the log or the menu object. Pushed events wait in the queue
// until the next frame, so the place of each frames() call decides which events share a frame. The
// fixture owns the window, the session and a data folder named by process id, and hands the
// session a raw pointer to the window.
void resetGameStatics() {
}

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HAT_AUDIO_OUTPUT", "silent", 1);
        window = sdltest::openOffscreenWindow();
        // The skip returns from SetUp, but gtest still calls TearDown, which then meets a null
        // session and an empty dataDir.
        if (!window) GTEST_SKIP() << "no offscreen GL context on this machine";
        dataDir = fs::temp_directory_path() / ("hat_app_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // The save location has to be redirected before the session starts, or the test could read
        // and write a real player's save.
        engine::platform::PersistentDataDirectory::setOverride(dataDir);
        resetGameStatics();
        engine::Template::clearCache();
        RunOptions options;
        options.contentDir = HAT_CONTENT_DIR;
        options.width = 540;
        options.height = 960;
        session = std::make_unique<GameSession>(options, window.get());
        ASSERT_TRUE(session->start());
        frames(3);
    }
    // The session goes before the window it was given a raw pointer to, and the window before
    // SDL_Quit, since destroying it needs SDL running. The folder is deleted once no session is
    // left to write into it.
    void TearDown() override {
        session.reset();
        window.reset();
        SDL_Quit();
        engine::Template::clearCache();
        engine::platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(dataDir);
        resetGameStatics();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(1.0f / 60.0f);
    }
    // A missing level or menu object also counts as not shown, so false alone does not prove that
    // the menu closed; the click test asserts true first.
    static bool menuShown() {
        GameFramework::LevelManager* level = GameFramework::GameManager::Level();
        engine::SceneObject* menu = level ? level->UI()->CanvasObject(GameFramework::UI::GameCanvas::Menu) : nullptr;
        return menu && menu->activeInHierarchy();
    }
    engine::input::InputState& input() {
        return session->world().getOrAddSystem<engine::input::InputSystem>().state();
    }
    /// Window pixel (origin top-left) at the centre of the named UI object.
    SDL_Point windowPointOf(const char* objectName) {
        engine::SceneObject* target = session->world().findByName(objectName);
        EXPECT_NE(target, nullptr) << objectName;
        if (!target) return {0, 0};
        // Brings the rectangles up to date before one is read, without running a frame.
        engine::ui::UiSystem::of(session->world()).layout();
        const glm::vec2 c = target->getComponent<engine::ui::UiRect>()->screenRect().center();
        // UI rectangles count y up from the bottom, SDL counts it down from the top. On a 960
        // pixel high screen a centre at y = 200 becomes 960 - 1 - 200 = 759.
        return {static_cast<int>(c.x), input().screenSize().y - 1 - static_cast<int>(c.y)};
    }
    static void pushButton(Uint32 type, SDL_Point at, Uint32 which = 0) { sdltest::pushMouseButton(type, at, which); }
    static void pushMotion(SDL_Point at) { sdltest::pushMouseMotion(at); }

    fs::path dataDir;
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<GameSession> session;
};

TEST_F(WindowSession, AClickBetweenTwoFramesPressesTheStartButton) {
    engine::LogCapture log;
    ASSERT_TRUE(menuShown());
    const SDL_Point start = windowPointOf("TapToStart");
    pushMotion(start);
    // Press and release are queued before any frame runs, so a button that only sampled the held
    // state once per frame would miss this click.
    pushButton(SDL_MOUSEBUTTONDOWN, start);
    pushButton(SDL_MOUSEBUTTONUP, start);
    frames(30);
    EXPECT_EQ(log.count(engine::LogLevel::Information, "Starting Game."), 1);
    EXPECT_FALSE(menuShown());
}

TEST_F(WindowSession, HoldingTheLeftButtonIsTouchZeroAndMovesWithTheMouse) {
    pushMotion({100, 500});
    pushButton(SDL_MOUSEBUTTONDOWN, {100, 500});
    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).fingerId, 0);
    EXPECT_EQ(input().touch(0).phase, engine::input::TouchPhase::Began);
    EXPECT_TRUE(input().mouseButtonPressedThisFrame());

    pushMotion({160, 500});
    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, engine::input::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input().touch(0).position.x, 160.0f);
    EXPECT_FLOAT_EQ(input().mousePosition().x, 160.0f);

    pushButton(SDL_MOUSEBUTTONUP, {160, 500});
    // The release frame still reports the touch, as Ended; it disappears one frame later.
    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, engine::input::TouchPhase::Ended);
    EXPECT_TRUE(input().mouseButtonReleasedThisFrame());
    frames(1);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(WindowSession, MouseEventsThatSdlMadeFromATouchAddNoSecondTouch) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 1;
    // Finger positions are fractions of the window: 0.5 of 540 x 960 is (270, 480), the point of
    // the mouse event below.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    pushButton(SDL_MOUSEBUTTONDOWN, {270, 480}, SDL_TOUCH_MOUSEID);
    frames(1);
    EXPECT_EQ(input().touchCount(), 1);
    EXPECT_TRUE(input().mouseButtonHeld()) << "the touch drives the pointer";
}

}  // namespace
