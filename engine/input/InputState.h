#pragma once
// The input of one frame: touches, the pointer (mouse position and button 0), the tracked keys
// and the screen size. Input sources (SdlInputSource, ScriptedInput) write into it between
// beginFrame() calls; game code reads it during the frame.
//
// Frame contract:
//   1. beginFrame()  - ages last frame's input (see there),
//   2. sources feed this frame's events,
//   3. game code reads.
// Every press stays visible for at least one frame: a touch that begins and ends between two
// beginFrame() calls is reported as Began in this frame and Ended in the next; the same holds
// for mouse button 0 and for keys. Without that, a quick tap would show its end without its
// start and per-frame readers would miss it.
//
// Coordinates are pixels with x to the right, y upward, origin in the bottom-left corner.
// Capacity is fixed (kMaxTouches); no method allocates.

#include "engine/input/Key.h"

#include <bitset>
#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

namespace engine::input {

enum class TouchPhase : std::uint8_t {
    Began,       ///< the finger went down this frame
    Moved,       ///< the finger moved this frame
    Stationary,  ///< the finger is down and did not move this frame
    Ended,       ///< the finger lifted this frame; removed at the next beginFrame()
    Canceled,    ///< the system took the touch away (focus lost); removed at the next beginFrame()
};

const char* touchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;               ///< >= 0; stable from Began to Ended, then free for reuse
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       ///< pixels, origin bottom-left
    glm::vec2 delta{0.0f};          ///< pixels moved since the previous frame; zero in Began
    bool operator==(const Touch&) const = default;
};

struct InputFrame;

class InputState {
public:
    static constexpr int kMaxTouches = 10;

    // ---- Frame step -------------------------------------------------------------------------
    /// Starts a new frame: removes Ended/Canceled touches, turns Began and Moved into Stationary,
    /// applies the ends and releases that were held back from the previous frame (see the file
    /// comment), clears the per-frame pressed/released flags and the deltas.
    void beginFrame();

    // ---- Writers (input sources) ------------------------------------------------------------
    void setScreenSize(glm::ivec2 pixels);

    /// A finger went down. `fingerId` must not be in use (see lowestFreeFingerId()); returns
    /// false and ignores the touch when it is, or when kMaxTouches touches are present.
    /// When `drivesPointer` is true and no other touch drives the pointer, this touch becomes
    /// the primary touch: the pointer follows it and button 0 goes down with it and up when it
    /// lifts (that is how a touch screen drives the pointer). Pass false for a touch that is
    /// itself made from the mouse.
    bool pressTouch(int fingerId, glm::vec2 position, bool drivesPointer = true);
    /// Moves a touch; unknown ids and touches that already ended are ignored.
    void moveTouch(int fingerId, glm::vec2 position);
    /// Lifts (or cancels) a touch; unknown ids and touches that already ended are ignored.
    void releaseTouch(int fingerId, glm::vec2 position, bool canceled = false);
    /// The smallest finger id that no present touch uses (touches ending this frame count as
    /// present); -1 when all kMaxTouches slots are taken.
    int lowestFreeFingerId() const;

    void moveMouse(glm::vec2 position);
    /// Button 0. Repeated presses or releases without a change are ignored.
    void setMouseButton(bool down);

    /// Key events. Repeats (a press of a held key) are ignored.
    void pressKey(Key key);
    void releaseKey(Key key);

    /// Focus lost: every touch is canceled, button 0 and every key are released.
    void cancelAll();

    /// Whether the game's window has the player's attention (focused and not minimised), and
    /// whether the app is in the background (a call, the home button). Sources keep them; they
    /// are not aged by beginFrame. Focused and in front until a source says otherwise.
    void setFocused(bool focused) { focused_ = focused; }
    void setInBackground(bool inBackground) { inBackground_ = inBackground; }

    // ---- Recording and playback -------------------------------------------------------------
    /// Copies what the readers report now into `frame` (its seconds and text are left alone).
    void capture(InputFrame& frame) const;
    /// Makes the readers report `frame` exactly. What sources held back for the next frame (an
    /// end or release in the frame of its press) is dropped: a restored frame stands for the
    /// whole frame, and playback restores the next one too. No touch drives the pointer
    /// afterwards; a frame with an invalid touch list (ids not unique or negative, too many) is
    /// refused by an assert and otherwise restored without its touches.
    void restore(const InputFrame& frame);

    // ---- Readers (game code) ----------------------------------------------------------------
    int touchCount() const { return touchCount_; }
    /// `index` in 0..touchCount()-1, in the order the fingers went down.
    const Touch& touch(int index) const;
    std::span<const Touch> touches() const { return {touches_, static_cast<std::size_t>(touchCount_)}; }
    /// nullptr when no present touch has this id.
    const Touch* findTouch(int fingerId) const;

    glm::vec2 mousePosition() const { return mousePosition_; }
    /// Pixels the pointer moved since the previous frame.
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    bool mouseButtonHeld() const { return mouseHeld_; }
    bool mouseButtonPressedThisFrame() const { return mousePressed_; }
    bool mouseButtonReleasedThisFrame() const { return mouseReleased_; }

    bool keyHeld(Key key) const { return keysHeld_.test(index(key)); }
    bool keyPressedThisFrame(Key key) const { return keysPressed_.test(index(key)); }
    bool keyReleasedThisFrame(Key key) const { return keysReleased_.test(index(key)); }

    glm::ivec2 screenSize() const { return screenSize_; }
    bool focused() const { return focused_; }
    bool inBackground() const { return inBackground_; }

private:
    // Bookkeeping kept beside touches_ so that touches() stays a plain contiguous span.
    struct TouchExtra {
        glm::vec2 latest{0.0f};  // newest position while the reported one is held back (Began)
        bool endPending = false;
        bool cancelPending = false;
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    int slotOf(int fingerId) const;
    void endTouch(int slot, glm::vec2 position, TouchPhase phase);
    void pointerFollow(int fingerId, glm::vec2 position);

    Touch touches_[kMaxTouches];
    TouchExtra extras_[kMaxTouches];
    int touchCount_ = 0;
    int primaryFingerId_ = -1;  // the touch that drives the pointer, -1 for none

    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    bool mouseHeld_ = false;
    bool mousePressed_ = false;
    bool mouseReleased_ = false;
    bool mouseReleasePending_ = false;

    std::bitset<kKeyCount> keysHeld_;
    std::bitset<kKeyCount> keysPressed_;
    std::bitset<kKeyCount> keysReleased_;
    std::bitset<kKeyCount> keysReleasePending_;

    glm::ivec2 screenSize_{0, 0};
    bool focused_ = true;
    bool inBackground_ = false;
};

}  // namespace engine::input
