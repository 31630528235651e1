/*
 * Feeds hand-made SDL events to an SdlInputSource and checks what they leave in the InputState it
 * writes to. The builders at the top fill in one event each, and the fixture pairs a state of
 * known size with a source. Positions go in with y pointing down, as fractions of the window for
 * fingers and in pixels for the mouse, and are read back in pixels with y pointing up. Press,
 * release and phase checks hold for one frame, so the longer tests call state.beginFrame() between
 * steps before they send the next events.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL_events.h>
#include <SDL_touch.h>

#include <gtest/gtest.h>

namespace engine::input {
namespace {

// Events are built by hand and fed to the translator, so no SDL subsystem is needed.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// which is 0 for an ordinary mouse; tests pass SDL_TOUCH_MOUSEID to mimic the mouse events SDL
// makes up from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Only the key code is set, not the scancode, so a lookup by physical key position would miss
// here. A nonzero repeat marks the auto-repeat of a held key.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.repeat = repeat;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

class SdlInputSourceTest : public ::testing::Test {
protected:
    // A finger at fraction f lands on f * (size - 1), so these sizes give whole numbers: 0.5
    // across is 0.5 * 1080 = 540, and 0.25 down from the top is 0.75 * 1920 = 1440 up from the
    // bottom.
    SdlInputSourceTest() { state.setScreenSize({1081, 1921}); }  // 1080 x 1920 pixel steps

    InputState state;
    // Must stay below state: members are built in the order declared, and the source takes the
    // state in its constructor.
    SdlInputSource source{state};
};

TEST_F(SdlInputSourceTest, FingerEventsBecomeATouchInPixelsFromTheBottomLeft) {
    EXPECT_TRUE(source.handleEvent(finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f)));
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).fingerId, 0);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(state.touch(0).position.x, 540.0f);
    EXPECT_FLOAT_EQ(state.touch(0).position.y, 1440.0f);
    // A lone finger also drives the pointer, so it counts as a mouse press.
    EXPECT_TRUE(state.mouseButtonPressedThisFrame());

    state.beginFrame();
    source.handleEvent(finger(SDL_FINGERMOTION, 42, 0.75f, 0.25f));
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(state.touch(0).delta.x, 270.0f);
    EXPECT_FLOAT_EQ(state.mousePosition().x, 810.0f);

    state.beginFrame();
    // The lift carries a new y, 0.0 for the top edge, and the touch must end there and not at its
    // last moved position.
    source.handleEvent(finger(SDL_FINGERUP, 42, 0.75f, 0.0f));
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(state.touch(0).position.y, 1920.0f);
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());
}

TEST_F(SdlInputSourceTest, SdlFingerIdsMapToTheLowestFreeSmallIds) {
    source.handleEvent(finger(SDL_FINGERDOWN, 7001, 0.1f, 0.1f));
    source.handleEvent(finger(SDL_FINGERDOWN, 123456789, 0.9f, 0.9f));
    source.handleEvent(finger(SDL_FINGERDOWN, 7001, 0.1f, 0.1f, /*device=*/2));  // same id, other device
    ASSERT_EQ(state.touchCount(), 3);
    EXPECT_EQ(state.touch(0).fingerId, 0);
    EXPECT_EQ(state.touch(1).fingerId, 1);
    EXPECT_EQ(state.touch(2).fingerId, 2);

    state.beginFrame();
    // No device is given, so this is device 1: touch 0 must end while touch 2, with the same SDL
    // id on device 2, stays Stationary.
    source.handleEvent(finger(SDL_FINGERUP, 7001, 0.1f, 0.1f));
    source.handleEvent(finger(SDL_FINGERMOTION, 123456789, 0.8f, 0.9f));
    EXPECT_EQ(state.findTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(state.findTouch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(state.findTouch(2)->phase, TouchPhase::Stationary);

    state.beginFrame();
    // Touch 0 ended last frame and is dropped by beginFrame, so its id is free again while 1 and 2
    // are still taken.
    source.handleEvent(finger(SDL_FINGERDOWN, 555, 0.5f, 0.5f));
    EXPECT_EQ(state.findTouch(0)->phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(state.findTouch(0)->position.x, 540.0f);
}

TEST_F(SdlInputSourceTest, MouseEventsSynthesisedFromTouchesAreNotCountedAgain) {
    // With this on, a real left press adds a touch of its own, so a synthesised one let through
    // would show as a second touch.
    source.setMouseAsTouch(true);
    source.handleEvent(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    source.handleEvent(mouseMotion(540, 960, SDL_TOUCH_MOUSEID));
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 540, 960, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(state.touchCount(), 1);
    EXPECT_TRUE(state.mouseButtonPressedThisFrame());

    state.beginFrame();
    source.handleEvent(finger(SDL_FINGERMOTION, 9, 0.25f, 0.5f));
    // (5, 5) is far from the finger on purpose: the pointer must stay at 0.25 * 1080 = 270.
    source.handleEvent(mouseMotion(5, 5, SDL_TOUCH_MOUSEID));
    EXPECT_FLOAT_EQ(state.mousePosition().x, 270.0f);

    state.beginFrame();
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(state.mouseButtonHeld());  // only the finger's lift releases the pointer
    source.handleEvent(finger(SDL_FINGERUP, 9, 0.25f, 0.5f));
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());
    EXPECT_EQ(state.touchCount(), 1);
}

TEST_F(SdlInputSourceTest, TouchesSynthesisedFromTheMouseAreIgnored) {
    source.handleEvent(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(state.touchCount(), 0);
    EXPECT_FALSE(state.mouseButtonHeld());
}

TEST_F(SdlInputSourceTest, MouseAsTouchMakesTheLeftButtonATouchThatDoesNotPressTwice) {
    source.setMouseAsTouch(true);
    source.handleEvent(mouseMotion(100, 200));
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).fingerId, 0);
    EXPECT_EQ(state.touch(0).position, glm::vec2(100, 1720));
    EXPECT_EQ(state.mousePosition(), glm::vec2(100, 1720));
    EXPECT_TRUE(state.mouseButtonPressedThisFrame());

    state.beginFrame();
    source.handleEvent(mouseMotion(130, 200));
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(state.touch(0).delta, glm::vec2(30, 0));

    state.beginFrame();
    // No motion comes before this release, so the button event's own position must move the touch:
    // 1920 - 210 = 1710.
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 130, 210));
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(state.touch(0).position, glm::vec2(130, 1710));
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());

    state.beginFrame();
    source.handleEvent(mouseMotion(300, 300));
    EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(SdlInputSourceTest, WithoutMouseAsTouchTheMouseDrivesOnlyThePointer) {
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 0, 0, SDL_BUTTON_RIGHT));
    EXPECT_EQ(state.touchCount(), 0);
    EXPECT_TRUE(state.mouseButtonPressedThisFrame());
    EXPECT_EQ(state.mousePosition(), glm::vec2(10, 1920));

    state.beginFrame();
    // The right button must not release a pointer that the left one holds.
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 10, 0, 0, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(state.mouseButtonHeld());
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 10, 0));
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());
}

TEST_F(SdlInputSourceTest, TurningMouseAsTouchOffCancelsTheMousesTouch) {
    source.setMouseAsTouch(true);
    source.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    state.beginFrame();
    // Takes effect at once, without waiting for an event. The touch is canceled where it was, at
    // 1920 - 10 = 1910, and later motion no longer drags it.
    source.setMouseAsTouch(false);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Canceled);
    source.handleEvent(mouseMotion(50, 50));
    EXPECT_EQ(state.touch(0).position, glm::vec2(10, 1910));
}

TEST_F(SdlInputSourceTest, KeysAreReadByKeyCodeAndRepeatsIgnored) {
    EXPECT_TRUE(source.handleEvent(key(SDL_KEYDOWN, SDLK_p)));
    source.handleEvent(key(SDL_KEYDOWN, SDLK_LEFT));
    source.handleEvent(key(SDL_KEYDOWN, SDLK_F5));
    source.handleEvent(key(SDL_KEYDOWN, SDLK_7));
    source.handleEvent(key(SDL_KEYDOWN, SDLK_CAPSLOCK));  // not tracked
    EXPECT_TRUE(state.keyPressedThisFrame(Key::P));
    EXPECT_TRUE(state.keyPressedThisFrame(Key::Left));
    EXPECT_TRUE(state.keyPressedThisFrame(Key::F5));
    EXPECT_TRUE(state.keyPressedThisFrame(Key::Num7));

    state.beginFrame();
    source.handleEvent(key(SDL_KEYUP, SDLK_p));
    // A late auto-repeat after the release must not press the key again.
    source.handleEvent(key(SDL_KEYDOWN, SDLK_p, /*repeat=*/1));
    EXPECT_TRUE(state.keyReleasedThisFrame(Key::P));
    EXPECT_FALSE(state.keyHeld(Key::P));
    EXPECT_TRUE(state.keyHeld(Key::Left));
}

TEST_F(SdlInputSourceTest, WindowEventsResizeTheScreenAndFocusLossCancelsInput) {
    // The size is taken, yet false is returned so the caller can handle the event too.
    EXPECT_FALSE(source.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600)));
    EXPECT_EQ(state.screenSize(), glm::ivec2(800, 600));

    source.handleEvent(finger(SDL_FINGERDOWN, 1, 1.0f, 1.0f));
    EXPECT_EQ(state.touch(0).position, glm::vec2(799, 0));
    source.handleEvent(key(SDL_KEYDOWN, SDLK_SPACE));
    state.beginFrame();
    // Focus loss reaches everything held: the touch is canceled, and the key and the pointer are
    // released in the same frame.
    EXPECT_FALSE(source.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(state.keyReleasedThisFrame(Key::Space));
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());

    // The lift of the canceled finger arrives after focus came back: it names no touch.
    state.beginFrame();
    source.handleEvent(finger(SDL_FINGERUP, 1, 1.0f, 1.0f));
    EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(SdlInputSourceTest, TheStatesFocusFollowsTheWindowAndItsBackgroundFlagTheApp) {
    auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // The member pointer lets one loop test both flags; awayValue is what the flag reads after
    // away, and its opposite is expected before away and after back.
    struct Case {
        const char* what;
        SDL_Event away, back;
        bool (InputState::*flag)() const;
        bool awayValue;
    };
    const Case cases[] = {
        {"focus", window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED), &InputState::focused, false},
        {"minimise", window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED), &InputState::focused, false},
        {"leaving the app", app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERFOREGROUND), &InputState::inBackground,
         true},
        {"in the background", app(SDL_APP_DIDENTERBACKGROUND), app(SDL_APP_DIDENTERFOREGROUND),
         &InputState::inBackground, true},
    };
    for (const Case& c : cases) {
        // The state is shared by the cases, so this also shows that the previous back event fully
        // restored the flag.
        EXPECT_EQ((state.*c.flag)(), !c.awayValue) << c.what;
        EXPECT_FALSE(source.handleEvent(c.away)) << c.what << ": still the caller's event too";
        state.beginFrame();
        EXPECT_EQ((state.*c.flag)(), c.awayValue) << c.what << ": not aged by the frame";
        source.handleEvent(c.back);
        EXPECT_EQ((state.*c.flag)(), !c.awayValue) << c.what;
    }
}

TEST_F(SdlInputSourceTest, OtherEventsAreLeftToTheCaller) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(source.handleEvent(quit));
}

}  // namespace
}  // namespace engine::input
