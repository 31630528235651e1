#pragma once
// A script of timed input actions (taps, holds, drags, swipes, key presses) that feeds an
// InputState the way a touch screen would. Used by tests and by the headless autopilot.
//
// Deterministic: the script's clock advances only by the frame times given to update(). The
// first frame is at time 0 and each update() moves the clock on by its frame time, so frame k
// is at the sum of the frame times before it; a frame applies every event whose time it has
// reached (with 1 microsecond of tolerance, so times written as multiples of the frame time
// land on that frame despite rounding). Events with equal times apply in the order the actions
// were added.
//
// Fingers: each finger action names a finger (0..InputState::kMaxTouches-1, default 0); the
// touch gets exactly that id, so several fingers at once are several actions on different
// fingers. Actions on one finger must not overlap in time. The first finger down drives the
// pointer as on a touch screen. A press that arrives while the same finger's previous touch is
// still being reported (it ended this frame) waits for the next frame; later events of that
// finger wait with it, so their order is kept. A key press waits the same way while the key's
// previous press is held or released this frame.
//
// JSON form (positions as [x, y]):
//   { "units": "pixels",            // or "screen": fractions 0..1 of the screen size, origin
//                                   // bottom-left, resolved when the event is applied
//     "actions": [
//       { "type": "tap",   "time": 0.5, "at": [540, 960], "finger": 0, "duration": 0 },
//       { "type": "hold",  "time": 1.0, "at": [540, 960], "duration": 0.8 },
//       { "type": "drag",  "time": 2.0, "from": [500, 500], "to": [700, 500],
//                          "duration": 0.5, "steps": 10, "holdAtEnd": 0 },
//       { "type": "swipe", "time": 3.0, "from": [540, 800], "direction": "up", "distance": 200 },
//       { "type": "swipe", "time": 3.5, "from": [540, 800], "to": [300, 800] },
//       { "type": "key",   "time": 4.0, "key": "Escape", "duration": 0 } ] }
// Loading reports the first problem as "<file>: <path>.<field>: <what is wrong>".

#include "engine/input/InputState.h"
#include "engine/input/Key.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::input {

enum class ScriptUnits : std::uint8_t {
    Pixels,  ///< positions are pixels, origin bottom-left
    Screen,  ///< positions are fractions 0..1 of the screen size, origin bottom-left
};

class ScriptedInput {
public:
    /// Default swipe timing: a quick stroke that crosses its distance in a few frames.
    static constexpr double kSwipeDurationSeconds = 0.1;
    static constexpr int kSwipeSteps = 4;

    // ---- Building in code. Times and durations in seconds from the start of the script. ------
    // An action that overlaps an earlier one on the same finger, or has bad arguments, is
    // reported as an error and not added (the call returns *this either way).

    /// Down at `at`, up `duration` seconds later (0: up in the same frame, reported next frame).
    ScriptedInput& tap(glm::vec2 at, double time, int finger = 0, double duration = 0.0);
    /// Down at `at` for `duration` seconds without moving.
    ScriptedInput& hold(glm::vec2 at, double time, double duration, int finger = 0);
    /// Down at `from`, `steps` (>= 1) evenly timed moves over `duration` ending at `to`, up
    /// `holdAtEnd` seconds after the last move.
    ScriptedInput& drag(glm::vec2 from, glm::vec2 to, double time, double duration, int steps, int finger = 0,
                        double holdAtEnd = 0.0);
    /// A drag with the default swipe timing.
    ScriptedInput& swipe(glm::vec2 from, glm::vec2 to, double time, int finger = 0);
    /// Key down at `time`, up `duration` seconds later.
    ScriptedInput& keyPress(Key key, double time, double duration = 0.0);

    // ---- Building as it plays: a finger whose lift is not known when it goes down (a player
    // that decides frame by frame, such as the headless autoplay). The press holds its finger
    // until release(); any other action on that finger meanwhile is refused. Times must not lie
    // before the press's previous event.

    /// Down at `at`; the lift is left open.
    ScriptedInput& press(glm::vec2 at, double time, int finger = 0);
    /// Moves the open press of `finger` to `to` at `time`.
    ScriptedInput& moveTo(glm::vec2 to, double time, int finger = 0);
    /// Lifts the open press of `finger` at `time`, where it was last moved.
    ScriptedInput& release(double time, int finger = 0);
    /// Whether `finger` has an open press (added, not released yet; it may not have played yet).
    bool isPressed(int finger) const;

    void setUnits(ScriptUnits units) { units_ = units; }
    ScriptUnits units() const { return units_; }

    // ---- Loading. On failure the error is logged, the script is left empty, result false. ----
    /// Input scripts larger than this are refused unread (a script of 100,000 actions is ~5 MB).
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
    bool loadFile(const std::string& path);
    bool loadJson(std::string_view text, std::string_view sourceName);

    // ---- Playing ------------------------------------------------------------------------------
    /// One frame, after state.beginFrame(): applies every event due by time(), then moves the
    /// clock on by this frame's time `dt` (seconds, >= 0) for the next frame.
    void update(InputState& state, double dt);
    /// Rewinds the clock to 0; the actions stay.
    void rewind();
    /// Removes every action and rewinds.
    void clear();

    /// Script time of the next frame, seconds.
    double time() const { return time_; }
    /// Time of the last event, seconds.
    double duration() const;
    /// True once every event has been applied.
    bool finished() const { return cursor_ == events_.size(); }
    bool empty() const { return events_.empty(); }

private:
    enum class EventType : std::uint8_t { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp };
    struct Event {
        double time = 0.0;
        EventType type = EventType::FingerDown;
        int finger = 0;
        Key key = Key::Space;
        glm::vec2 position{0.0f};
    };

    friend class ScriptLoader;

    /// Empty when the finger action can be added, otherwise what is wrong with it.
    std::string checkFingerAction(int finger, double time, double upTime) const;
    bool addFingerAction(const char* what, int finger, double time, double upTime);
    void addDrag(glm::vec2 from, glm::vec2 to, double time, double duration, int steps, int finger, double holdAtEnd);
    void insert(const Event& event);
    glm::vec2 resolve(glm::vec2 position, const InputState& state) const;

    std::vector<Event> events_;         // sorted by time; equal times in insertion order
    std::vector<std::uint8_t> applied_; // per event, for events held back by a busy finger
    // Per finger, the presses so far (down time -> up time), for the overlap check. Accepted
    // presses never overlap, so a new one needs comparing only with its two neighbours.
    std::array<std::map<double, double>, InputState::kMaxTouches> spans_;
    // Per finger, the open press: when it went down (< 0: none), its latest event's time and
    // position (the lift happens there).
    struct OpenPress {
        double since = -1.0;
        double last = 0.0;
        glm::vec2 at{0.0f};
    };
    std::array<OpenPress, InputState::kMaxTouches> open_{};
    /// The open press of `finger`, or null (logged with `what` as the refused action).
    OpenPress* openPress(const char* what, int finger, double time);
    bool bulkLoading_ = false;          // loading a file: events are appended, sorted once at the end
    std::size_t cursor_ = 0;            // every event before it has been applied
    double time_ = 0.0;
    ScriptUnits units_ = ScriptUnits::Pixels;
};

}  // namespace engine::input
