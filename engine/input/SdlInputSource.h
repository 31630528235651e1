#pragma once
// Translates SDL2 events into an InputState. The application owns the event loop: it calls
// state.beginFrame(), then handleEvent() for every polled event, then runs the frame. It sets
// the state's screen size from the window size once at start (later size changes arrive as
// events); the screen size is in the window's units, the ones SDL gives mouse positions in
// (device pixels on a phone).
//
// Touches: SDL finger ids (arbitrary 64-bit values per touch device) are mapped to small ids,
// each new finger taking the lowest id that is free, so the first finger down is finger 0 as
// game code expects. Normalised finger coordinates are turned into pixels of the screen size
// held by the state. The first finger drives the pointer (mouse position and button 0).
//
// Mouse: moves the pointer and button 0 (the left button). Mouse events that SDL synthesises
// from touches (`which == SDL_TOUCH_MOUSEID`) are ignored, because the touches already drive
// the pointer; touch events synthesised from the mouse (`touchId == SDL_MOUSE_TOUCHID`) are
// ignored too, because mouse-as-touch below is the one place that decides that.
//
// Mouse-as-touch (desktop runs): while enabled, holding the left button is also a touch, with
// the lowest free finger id (0 when no finger is down). That touch does not drive the pointer
// a second time.
//
// Keyboard: the keys of Key, by key code (layout-dependent, so "P" is the key labelled P);
// key repeats are ignored. Window size changes update the screen size; losing focus cancels
// every touch and releases the button and the keys. The state's focus follows the window (off
// when it loses focus or is minimised, on when it gets focus or is restored), its background
// flag the app (on when it goes to the background, off when it comes to the foreground).

#include "engine/input/InputState.h"

#include <cstdint>

union SDL_Event;

namespace engine::input {

class SdlInputSource {
public:
    explicit SdlInputSource(InputState& state) : state_(state) {}

    /// Turning it off while the button is held cancels the mouse's touch.
    void setMouseAsTouch(bool enabled);
    bool mouseAsTouch() const { return mouseAsTouch_; }

    /// Feeds one event. Returns true when the event was input (consumed here), false for
    /// every other event, which the caller handles (quit, lifecycle, ...).
    bool handleEvent(const SDL_Event& event);

    /// Pixels, origin bottom-left, for an SDL window position (origin top-left) and for a
    /// normalised finger position (0..1, origin top-left), given the state's screen size.
    glm::vec2 windowToScreen(int x, int y) const;
    glm::vec2 normalisedToScreen(float x, float y) const;

private:
    struct FingerMapping {
        std::int64_t touchId = 0;
        std::int64_t sdlFingerId = 0;
        int fingerId = -1;  // -1: slot unused
    };

    FingerMapping* findMapping(std::int64_t touchId, std::int64_t sdlFingerId);
    void onFinger(const SDL_Event& event);
    void releaseMouseTouch(glm::vec2 position, bool canceled);
    void cancelEverything();

    InputState& state_;
    FingerMapping fingers_[InputState::kMaxTouches];
    bool mouseAsTouch_ = false;
    int mouseTouchId_ = -1;  // finger id of the mouse's touch while the button is held
};

}  // namespace engine::input
