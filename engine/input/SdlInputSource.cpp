/*
 * Turns SDL events into calls on one InputState, with handleEvent() as the way in. Finger events
 * go through onFinger() and the fingers_ table; mouse events drive the pointer and, when enabled,
 * one touch remembered in mouseTouchId_. Both kinds of touch take their ids from the state's
 * lowestFreeFingerId(), so they share one id space. Positions are converted with the state's
 * current screen size, which therefore has to be set before the first position arrives. Cancelling
 * clears the state and the local id records together.
 */
#include "engine/input/SdlInputSource.h"

#include "engine/core/Log.h"

#include <SDL_events.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>
#include <string>
#include <optional>

namespace engine::input {

namespace {

// The three range conversions add an offset to the first Key of the range, so Key has to list
// A..Z, Num0..Num9 and F1..F12 without gaps and in SDL's order: SDLK_c is SDLK_a + 2 and becomes
// Key::A + 2.
std::optional<Key> keyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // the Android back button arrives as this key
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        default: break;
    }
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    return std::nullopt;
}

}  // namespace

// Both conversions map onto 0..size-1 in each axis, so a finger at the top-left corner and the
// mouse at window pixel (0, 0) land on the same screen position (0, height - 1).
glm::vec2 SdlInputSource::windowToScreen(int x, int y) const {
    // Only the height is needed, for the flip: at height 1080, window y 0 gives 1079 and y 1079
    // gives 0. Nothing is clamped, so a position outside the window stays outside.
    const int height = state_.screenSize().y;
    return {static_cast<float>(x), static_cast<float>(std::max(height - 1, 0) - y)};
}

glm::vec2 SdlInputSource::normalisedToScreen(float x, float y) const {
    const glm::ivec2 size = state_.screenSize();
    const float w = static_cast<float>(std::max(size.x - 1, 0));
    const float h = static_cast<float>(std::max(size.y - 1, 0));
    // Out-of-range input is pinned to the edge before scaling. With a width of 1081, x 0.5 gives
    // 540 and x 1.2 gives 1080.
    return {std::clamp(x, 0.0f, 1.0f) * w, (1.0f - std::clamp(y, 0.0f, 1.0f)) * h};
}

void SdlInputSource::setMouseAsTouch(bool enabled) {
    // No event supplies a position here, so the touch ends where the pointer last was. Turning the
    // mode on starts no touch for a button already held; that takes the next button down.
    if (!enabled && mouseTouchId_ >= 0) releaseMouseTouch(state_.mousePosition(), true);
    mouseAsTouch_ = enabled;
}

void SdlInputSource::releaseMouseTouch(glm::vec2 position, bool canceled) {
    if (mouseTouchId_ < 0) return;
    state_.releaseTouch(mouseTouchId_, position, canceled);
    mouseTouchId_ = -1;
}

SdlInputSource::FingerMapping* SdlInputSource::findMapping(std::int64_t touchId, std::int64_t sdlFingerId) {
    // Freed slots keep their old SDL ids, so the fingerId test is what stops a lifted finger from
    // being found again.
    for (FingerMapping& m : fingers_)
        if (m.fingerId >= 0 && m.touchId == touchId && m.sdlFingerId == sdlFingerId) return &m;
    return nullptr;
}

void SdlInputSource::onFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& e = event.tfinger;
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    const glm::vec2 position = normalisedToScreen(e.x, e.y);
    FingerMapping* mapping = findMapping(e.touchId, e.fingerId);

    if (e.type == SDL_FINGERDOWN) {
        if (mapping) return;  // a second down for a finger already down: keep the first
        FingerMapping* freeSlot = nullptr;
        for (FingerMapping& m : fingers_)
            if (m.fingerId < 0) {
                freeSlot = &m;
                break;
            }
        // A free slot does not guarantee a free id, because the mouse's touch holds an id without
        // using a slot.
        const int id = state_.lowestFreeFingerId();
        if (!freeSlot || id < 0) {
            log::warning("SdlInputSource: more than " + std::to_string(InputState::kMaxTouches) +
                         " fingers down; the new finger is ignored");
            return;
        }
        // The mapping is stored only after the state took the press; a refused finger stays
        // unmapped and its later events are dropped.
        if (!state_.pressTouch(id, position)) return;
        *freeSlot = FingerMapping{e.touchId, e.fingerId, id};
        return;
    }
    if (!mapping) return;  // motion or lift of a finger we never saw go down (or ignored)
    if (e.type == SDL_FINGERMOTION) {
        state_.moveTouch(mapping->fingerId, position);
    } else {
        state_.releaseTouch(mapping->fingerId, position);
        mapping->fingerId = -1;
    }
}

bool SdlInputSource::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            onFinger(event);
            return true;

        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            const glm::vec2 position = windowToScreen(event.motion.x, event.motion.y);
            state_.moveMouse(position);
            if (mouseTouchId_ >= 0) state_.moveTouch(mouseTouchId_, position);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& e = event.button;
            if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return true;
            const glm::vec2 position = windowToScreen(e.x, e.y);
            state_.moveMouse(position);
            // The click can lie elsewhere than the last motion event, so pointer and touch are
            // moved before the button changes.
            if (mouseTouchId_ >= 0) state_.moveTouch(mouseTouchId_, position);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                state_.setMouseButton(true);
                if (mouseAsTouch_ && mouseTouchId_ < 0) {
                    const int id = state_.lowestFreeFingerId();
                    if (id >= 0 && state_.pressTouch(id, position, /*drivesPointer=*/false)) mouseTouchId_ = id;
                }
            } else {
                state_.setMouseButton(false);
                releaseMouseTouch(position, false);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) return true;
            const std::optional<Key> key = keyFromSdl(event.key.keysym.sym);
            // Keys without a mapping still count as input, so the caller does not get them back as
            // unhandled.
            if (!key) return true;
            if (event.type == SDL_KEYDOWN)
                state_.pressKey(*key);
            else
                state_.releaseKey(*key);
            return true;
        }

        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: state_.setScreenSize({event.window.data1, event.window.data2}); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The lifts and key releases may never arrive once another window has the
                    // focus, so everything held is ended here.
                    cancelEverything();
                    state_.setFocused(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: state_.setFocused(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: state_.setFocused(true); break;
                default: break;
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            cancelEverything();
            state_.setInBackground(true);
            return false;
        case SDL_APP_DIDENTERBACKGROUND: state_.setInBackground(true); return false;
        case SDL_APP_DIDENTERFOREGROUND: state_.setInBackground(false); return false;
        default:
            return false;
    }
}

void SdlInputSource::cancelEverything() {
    state_.cancelAll();
    // Dropping the mappings too means that a finger still on the glass is ignored until it goes
    // down again: its next motion or lift finds no mapping.
    for (FingerMapping& m : fingers_) m.fingerId = -1;
    mouseTouchId_ = -1;
}

}  // namespace engine::input
