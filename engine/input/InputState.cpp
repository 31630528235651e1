/*
 * Turns input events into a state that readers can sample once per frame. An event changes the
 * state at once unless that would hide a press made in the same frame; then the motion or release
 * is held back and beginFrame() applies it. touches_ and extras_ are parallel arrays, valid up to
 * touchCount_, so code that moves or fills a slot in one must do so in the other. At most one
 * touch drives the pointer, through moveMouse() and setMouseButton(). capture() and restore() copy
 * the visible state to and from a frame, without what is held back.
 */
#include "engine/input/InputState.h"

#include "engine/input/InputFrame.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace engine::input {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached by a value outside the enum. With no default label, a compiler can warn when a new
    // phase lacks a case.
    return "?";
}

namespace {
bool hasEnded(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

void InputState::beginFrame() {
    // Drop last frame's ended touches, keeping the order in which the others went down.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        if (hasEnded(touches_[i].phase)) continue;
        // With fingers 3, 5, 7 down and 3 ended, 5 moves to slot 0 and 7 to slot 1. Slots are
        // copied downward only, so none is overwritten before it is read.
        if (kept != i) {
            touches_[kept] = touches_[i];
            extras_[kept] = extras_[i];
        }
        ++kept;
    }
    touchCount_ = kept;

    // Pointer flags and delta are cleared before the touch loop below, which may end the primary
    // touch. With mousePressed_ still set, setMouseButton(false) would hold the release back again
    // and the button would go up a frame after the touch ended.
    mousePressed_ = false;
    mouseReleased_ = false;
    mouseDelta_ = glm::vec2(0.0f);
    if (mouseReleasePending_) {
        mouseReleasePending_ = false;
        mouseHeld_ = false;
        mouseReleased_ = true;
    }

    keysPressed_.reset();
    // A key tapped last frame stayed held through it; now it goes up and counts as released.
    // Assigning keysReleased_ also discards last frame's releases.
    keysHeld_ &= ~keysReleasePending_;
    keysReleased_ = keysReleasePending_;
    keysReleasePending_.reset();

    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[i];
        TouchExtra& extra = extras_[i];
        t.delta = glm::vec2(0.0f);
        // Pressed at (10, 10), then moved and lifted at (14, 10) in one frame: that frame shows
        // Began at (10, 10), this one Ended at (14, 10) with delta (4, 0).
        if (extra.endPending) {
            // Began last frame and lifted in the same frame: the end is reported now.
            endTouch(i, extra.latest, extra.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended);
        } else if (t.phase == TouchPhase::Began && extra.latest != t.position) {
            // Motion during the Began frame was held back so that Began reports the press point.
            t.delta = extra.latest - t.position;
            t.position = extra.latest;
            t.phase = TouchPhase::Moved;
            pointerFollow(t.fingerId, t.position);
        } else {
            // From here on moveTouch() writes the position directly and leaves extra.latest
            // behind, so `latest` may be read in the Began phase only.
            t.phase = TouchPhase::Stationary;
        }
    }
}

void InputState::setScreenSize(glm::ivec2 pixels) { screenSize_ = pixels; }

// Finds ended touches too, so an id stays taken until beginFrame() removes its touch.
int InputState::slotOf(int fingerId) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[i].fingerId == fingerId) return i;
    return -1;
}

bool InputState::pressTouch(int fingerId, glm::vec2 position, bool drivesPointer) {
    assert(fingerId >= 0 && "finger ids are >= 0");
    if (fingerId < 0) return false;
    if (slotOf(fingerId) >= 0) {
        log::warning("InputState: finger " + std::to_string(fingerId) + " is already down; second press ignored");
        return false;
    }
    if (touchCount_ == kMaxTouches) {
        log::warning("InputState: more than " + std::to_string(kMaxTouches) + " touches; finger " +
                     std::to_string(fingerId) + " ignored");
        return false;
    }
    touches_[touchCount_] = Touch{fingerId, TouchPhase::Began, position, glm::vec2(0.0f)};
    extras_[touchCount_] = TouchExtra{position, false, false};
    ++touchCount_;
    // A primary touch lifted in its Began frame keeps the role until the next beginFrame(), so
    // another finger pressed in between does not drive the pointer.
    if (drivesPointer && primaryFingerId_ < 0) {
        primaryFingerId_ = fingerId;
        // Moves first, so the button goes down at the touch's position. The jump counts as motion:
        // from (100, 200) to a press at (300, 200), mouseDelta_ gains (200, 0).
        moveMouse(position);
        setMouseButton(true);
    }
    return true;
}

void InputState::moveTouch(int fingerId, glm::vec2 position) {
    const int slot = slotOf(fingerId);
    if (slot < 0) return;
    Touch& t = touches_[slot];
    TouchExtra& extra = extras_[slot];
    if (hasEnded(t.phase) || extra.endPending) return;
    if (t.phase == TouchPhase::Began) {
        extra.latest = position;
        return;
    }
    if (position == t.position) return;
    // Adds up over the frame: moves of 3 and 4 pixels to the right give 7. Going back to the start
    // leaves Moved with a zero delta.
    t.delta += position - t.position;
    t.position = position;
    t.phase = TouchPhase::Moved;
    pointerFollow(fingerId, position);
}

void InputState::releaseTouch(int fingerId, glm::vec2 position, bool canceled) {
    const int slot = slotOf(fingerId);
    if (slot < 0) return;
    Touch& t = touches_[slot];
    TouchExtra& extra = extras_[slot];
    if (hasEnded(t.phase) || extra.endPending) return;
    // Since endTouch() is not called yet, a primary touch also keeps button 0 held for this frame.
    if (t.phase == TouchPhase::Began) {
        extra.latest = position;
        extra.endPending = true;
        extra.cancelPending = canceled;
        return;
    }
    endTouch(slot, position, canceled ? TouchPhase::Canceled : TouchPhase::Ended);
}

void InputState::endTouch(int slot, glm::vec2 position, TouchPhase phase) {
    Touch& t = touches_[slot];
    t.delta += position - t.position;
    t.position = position;
    t.phase = phase;
    // Clears the pending end, so that the next beginFrame() does not find it again.
    extras_[slot] = TouchExtra{position, false, false};
    if (primaryFingerId_ == t.fingerId) {
        // The pointer moves before the button goes up, so the release is reported where the finger
        // lifted. Clearing the primary id afterwards lets a later touch take the pointer.
        moveMouse(position);
        setMouseButton(false);
        primaryFingerId_ = -1;
    }
}

void InputState::pointerFollow(int fingerId, glm::vec2 position) {
    if (primaryFingerId_ == fingerId) moveMouse(position);
}

int InputState::lowestFreeFingerId() const {
    // A free id would be of no use here, because pressTouch() refuses a touch when the slots are
    // full.
    if (touchCount_ == kMaxTouches) return -1;
    // With at most kMaxTouches present, one of 0..kMaxTouches is always free.
    for (int id = 0; id <= kMaxTouches; ++id)
        if (slotOf(id) < 0) return id;
    return -1;
}

void InputState::moveMouse(glm::vec2 position) {
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
}

void InputState::setMouseButton(bool down) {
    if (down) {
        // The first press is still being reported, so dropping the pending release merges both
        // presses into one that stays held.
        if (mouseReleasePending_) {
            mouseReleasePending_ = false;  // pressed, released and pressed again in one frame
            return;
        }
        if (mouseHeld_) return;
        mouseHeld_ = true;
        mousePressed_ = true;
        return;
    }
    if (!mouseHeld_ || mouseReleasePending_) return;
    // Pressed and released in frame 1: frame 1 reports pressed and held, frame 2 reports released
    // and not held.
    if (mousePressed_) {
        mouseReleasePending_ = true;
        return;
    }
    mouseHeld_ = false;
    mouseReleased_ = true;
}

// Keys follow the rules of setMouseButton(), with one bit per key in each set.
void InputState::pressKey(Key key) {
    assert(key < Key::Count);
    if (key >= Key::Count) return;
    const std::size_t k = index(key);
    if (keysReleasePending_.test(k)) {
        keysReleasePending_.reset(k);
        return;
    }
    if (keysHeld_.test(k)) return;
    keysHeld_.set(k);
    keysPressed_.set(k);
}

void InputState::releaseKey(Key key) {
    assert(key < Key::Count);
    if (key >= Key::Count) return;
    const std::size_t k = index(key);
    if (!keysHeld_.test(k) || keysReleasePending_.test(k)) return;
    if (keysPressed_.test(k)) {
        keysReleasePending_.set(k);
        return;
    }
    keysHeld_.reset(k);
    keysReleased_.set(k);
}

void InputState::cancelAll() {
    // releaseTouch() changes phases or pending flags but not touchCount_, so looping over the
    // slots is sound. A touch that began this frame still shows Began now and Canceled in the next
    // frame.
    for (int i = 0; i < touchCount_; ++i) {
        const Touch& t = touches_[i];
        releaseTouch(t.fingerId, t.phase == TouchPhase::Began ? extras_[i].latest : t.position, true);
    }
    // Has an effect when the button is held without a primary touch; otherwise the loop has
    // already released it or left its release pending.
    setMouseButton(false);
    for (int k = 0; k < kKeyCount; ++k)
        if (keysHeld_.test(static_cast<std::size_t>(k))) releaseKey(static_cast<Key>(k));
}

void InputState::capture(InputFrame& frame) const {
    // Entries of frame.touches past touchCount keep their old contents, so readers must go by the
    // count.
    std::copy(touches_, touches_ + touchCount_, frame.touches.begin());
    frame.touchCount = touchCount_;
    frame.mousePosition = mousePosition_;
    frame.mouseDelta = mouseDelta_;
    frame.mouseHeld = mouseHeld_;
    frame.mousePressed = mousePressed_;
    frame.mouseReleased = mouseReleased_;
    frame.keysHeld = keysHeld_;
    frame.keysPressed = keysPressed_;
    frame.keysReleased = keysReleased_;
    frame.screenSize = screenSize_;
    frame.focused = focused_;
    frame.inBackground = inBackground_;
}

namespace {
bool validTouchList(const InputFrame& frame) {
    // The count is tested first because it bounds the indexing below. Comparing each pair is
    // cheap: 10 touches make 45 pairs.
    if (frame.touchCount < 0 || frame.touchCount > InputState::kMaxTouches) return false;
    for (int i = 0; i < frame.touchCount; ++i) {
        if (frame.touches[i].fingerId < 0) return false;
        for (int j = 0; j < i; ++j)
            if (frame.touches[j].fingerId == frame.touches[i].fingerId) return false;
    }
    return true;
}
}  // namespace

void InputState::restore(const InputFrame& frame) {
    const bool valid = validTouchList(frame);
    assert(valid && "a restored frame's touches have unique ids >= 0, at most kMaxTouches");
    touchCount_ = valid ? frame.touchCount : 0;
    for (int i = 0; i < touchCount_; ++i) {
        touches_[i] = frame.touches[i];
        // With `latest` equal to the position, a following beginFrame() sees no held-back motion
        // in a restored Began touch and makes it Stationary.
        extras_[i] = TouchExtra{frame.touches[i].position, false, false};
    }
    primaryFingerId_ = -1;
    mousePosition_ = frame.mousePosition;
    mouseDelta_ = frame.mouseDelta;
    mouseHeld_ = frame.mouseHeld;
    mousePressed_ = frame.mousePressed;
    mouseReleased_ = frame.mouseReleased;
    mouseReleasePending_ = false;
    keysHeld_ = frame.keysHeld;
    keysPressed_ = frame.keysPressed;
    keysReleased_ = frame.keysReleased;
    keysReleasePending_.reset();
    screenSize_ = frame.screenSize;
    focused_ = frame.focused;
    inBackground_ = frame.inBackground;
}

const Touch& InputState::touch(int index) const {
    assert(index >= 0 && index < touchCount_ && "touch index out of range");
    if (index < 0 || index >= touchCount_) {
        // Static, so the returned reference stays valid after the call.
        static const Touch none{};
        return none;
    }
    return touches_[index];
}

// The pointer refers to a slot, not to a finger: beginFrame() may move another touch into it, so
// it must not be kept across frames.
const Touch* InputState::findTouch(int fingerId) const {
    const int slot = slotOf(fingerId);
    return slot < 0 ? nullptr : &touches_[slot];
}

}  // namespace engine::input
