/*
 * Turns a timeline of touch and key actions into calls on InputState, frame by frame. The builder
 * calls and the JSON loader expand each action into timed events in events_, played in time order,
 * with applied_ holding one flag per event at the same index. spans_ records when a finger is
 * down, so that overlapping touches are refused before their events are added, and open_ tracks
 * presses still waiting for a release. update() applies the due events and moves cursor_ past the
 * finished ones; rewind() plays the same list again, while clear() also forgets the actions.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/DataDocument.h"
#include "engine/core/DataMembers.h"
#include "engine/core/Log.h"
#include "engine/platform/WholeFile.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

namespace engine::input {

namespace {

// Lets times written as multiples of the frame time land on that frame despite rounding.
constexpr double kTimeToleranceSeconds = 1e-6;

std::string seconds(double t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f s", t);
    return buffer;
}

bool validFinger(int finger) { return finger >= 0 && finger < InputState::kMaxTouches; }

// An open press's span ends here until it is released: finite, so the overlap check holds.
constexpr double kOpenEnd = std::numeric_limits<double>::max();

}  // namespace

// ---- Building ---------------------------------------------------------------------------------

std::string ScriptedInput::checkFingerAction(int finger, double time, double upTime) const {
    // Comes first because the finger indexes spans_ further down.
    if (!validFinger(finger))
        return "finger " + std::to_string(finger) + " is out of range 0.." + std::to_string(InputState::kMaxTouches - 1);
    // Written as a negated comparison so that NaN fails too; `time < 0.0` would let it through.
    if (!(time >= 0.0) || !std::isfinite(time)) return "time must be a finite number >= 0";
    if (!(upTime >= time) || !std::isfinite(upTime)) return "duration must be a finite number >= 0";
    // Half-open spans may touch (the runtime holds the second press back a frame); two presses
    // at the very same instant may not.
    const std::map<double, double>& spans = spans_[static_cast<std::size_t>(finger)];
    // Stored spans are keyed by their start and do not overlap, so only two neighbours can clash:
    // the last one starting at or before `time` and the first one starting after it. With 1.0..2.0
    // stored, a new 1.5..3.0 clashes through the first test, 0.5..1.5 through the second (1.0 <
    // 1.5), and 2.0..3.0 is free.
    const auto after = spans.upper_bound(time);
    auto busy = spans.end();
    if (after != spans.begin()) {
        const auto before = std::prev(after);
        // The equality test catches spans of no length: a tap stored as 1.0..1.0 would not stop
        // another at 1.0 by `time < end`, and the map can hold only one span per start time.
        if (time < before->second || time == before->first) busy = before;
    }
    if (busy == spans.end() && after != spans.end() && after->first < upTime) busy = after;
    if (busy != spans.end())
        return "finger " + std::to_string(finger) + " is already down from " + seconds(busy->first) +
               (busy->second == kOpenEnd ? " until released" : " to " + seconds(busy->second));
    return {};
}

// Only checks and logs. A caller that gets true must still enter the span in spans_ and insert the
// events itself.
bool ScriptedInput::addFingerAction(const char* what, int finger, double time, double upTime) {
    const std::string problem = checkFingerAction(finger, time, upTime);
    if (!problem.empty()) {
        log::error(std::string("ScriptedInput: ") + what + " at " + seconds(time) + ": " + problem + "; action ignored");
        return false;
    }
    return true;
}

void ScriptedInput::insert(const Event& event) {
    if (bulkLoading_) {  // sorted once the whole file is read
        // applied_ is not extended here; loadJson() sizes it once the events are sorted, so the
        // two arrays match again only after the load.
        events_.push_back(event);
        return;
    }
    // upper_bound keeps actions added earlier ahead of later ones at equal times.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](double t, const Event& e) { return t < e.time; });
    // The offset is taken before the insertion invalidates `at`, and it places the new flag at the
    // event's own index. An event placed before cursor_ would never be played, since update()
    // starts scanning there.
    const auto offset = at - events_.begin();
    assert(static_cast<std::size_t>(offset) >= cursor_ && "actions added while playing must lie in the future");
    events_.insert(at, event);
    applied_.insert(applied_.begin() + offset, 0);
}

// Checks nothing itself: drag() and the loader have already validated the finger, the times and
// the step count.
void ScriptedInput::addDrag(glm::vec2 from, glm::vec2 to, double time, double duration, int steps, int finger,
                            double holdAtEnd) {
    spans_[static_cast<std::size_t>(finger)].emplace(time, time + duration + holdAtEnd);
    // Key::Space is only a filler here; update() looks at the key of key events alone.
    insert({time, EventType::FingerDown, finger, Key::Space, from});
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        // Moves are spread evenly and start one step after the press: 4 steps over 0.4 s from time
        // 1.0 give moves at about 1.1, 1.2, 1.3 and 1.4. Where the last move and the release fall
        // on the same time, the order of insertion keeps the move first.
        insert({time + duration * i / steps, EventType::FingerMove, finger, Key::Space, from + (to - from) * f});
    }
    insert({time + duration + holdAtEnd, EventType::FingerUp, finger, Key::Space, to});
}

ScriptedInput& ScriptedInput::tap(glm::vec2 at, double time, int finger, double duration) {
    return hold(at, time, duration, finger);
}

ScriptedInput& ScriptedInput::hold(glm::vec2 at, double time, double duration, int finger) {
    // A negative duration is refused here as well, because it puts the release before the press.
    if (!addFingerAction("touch", finger, time, time + duration)) return *this;
    spans_[static_cast<std::size_t>(finger)].emplace(time, time + duration);
    insert({time, EventType::FingerDown, finger, Key::Space, at});
    insert({time + duration, EventType::FingerUp, finger, Key::Space, at});
    return *this;
}

ScriptedInput& ScriptedInput::drag(glm::vec2 from, glm::vec2 to, double time, double duration, int steps, int finger,
                                   double holdAtEnd) {
    if (steps < 1) {
        log::error("ScriptedInput: drag at " + seconds(time) + ": steps must be >= 1; action ignored");
        return *this;
    }
    // Needs a test of its own because a negative hold can hide in the sum below: duration 1.0 with
    // holdAtEnd -0.4 looks like a valid span of 0.6 s, yet the finger would lift before its last
    // moves.
    if (!(holdAtEnd >= 0.0)) {
        log::error("ScriptedInput: drag at " + seconds(time) + ": holdAtEnd must be >= 0; action ignored");
        return *this;
    }
    if (!addFingerAction("drag", finger, time, time + duration + holdAtEnd)) return *this;
    addDrag(from, to, time, duration, steps, finger, holdAtEnd);
    return *this;
}

ScriptedInput& ScriptedInput::swipe(glm::vec2 from, glm::vec2 to, double time, int finger) {
    return drag(from, to, time, kSwipeDurationSeconds, kSwipeSteps, finger);
}

ScriptedInput& ScriptedInput::keyPress(Key key, double time, double duration) {
    // Key::Count and values above it are refused because update() uses the key as an index into a
    // bitset of kKeyCount bits.
    if (key >= Key::Count || !(time >= 0.0) || !(duration >= 0.0)) {
        log::error("ScriptedInput: key press at " + seconds(time) + ": bad key, time or duration; action ignored");
        return *this;
    }
    insert({time, EventType::KeyDown, 0, key, {}});
    insert({time + duration, EventType::KeyUp, 0, key, {}});
    return *this;
}

ScriptedInput& ScriptedInput::press(glm::vec2 at, double time, int finger) {
    if (!addFingerAction("press", finger, time, kOpenEnd)) return *this;
    // Reserves the finger from `time` on without an end, so later touch actions on it are refused
    // until release() shortens the span.
    spans_[static_cast<std::size_t>(finger)].emplace(time, kOpenEnd);
    open_[static_cast<std::size_t>(finger)] = {time, time, at};
    insert({time, EventType::FingerDown, finger, Key::Space, at});
    return *this;
}

// Returns a pointer into open_ for the caller to update, or null after logging. A negative `since`
// marks a finger without an open press.
ScriptedInput::OpenPress* ScriptedInput::openPress(const char* what, int finger, double time) {
    if (!validFinger(finger) || open_[static_cast<std::size_t>(finger)].since < 0.0) {
        log::error(std::string("ScriptedInput: ") + what + " at " + seconds(time) + ": finger " +
                   std::to_string(finger) + " has no open press; action ignored");
        return nullptr;
    }
    OpenPress& p = open_[static_cast<std::size_t>(finger)];
    // An equal time is allowed, so a move may share the instant of the press and a release that of
    // the last move; going back in time is not.
    if (!(time >= p.last) || !std::isfinite(time)) {
        log::error(std::string("ScriptedInput: ") + what + " at " + seconds(time) + ": finger " +
                   std::to_string(finger) + " has an event at " + seconds(p.last) + " already; action ignored");
        return nullptr;
    }
    return &p;
}

ScriptedInput& ScriptedInput::moveTo(glm::vec2 to, double time, int finger) {
    OpenPress* p = openPress("move", finger, time);
    if (!p) return *this;
    p->last = time;
    p->at = to;
    insert({time, EventType::FingerMove, finger, Key::Space, to});
    return *this;
}

ScriptedInput& ScriptedInput::release(double time, int finger) {
    OpenPress* p = openPress("release", finger, time);
    if (!p) return *this;
    // Closes the reserved span in place: a press at 1.0 released at 1.8 changes from 1.0..kOpenEnd
    // to 1.0..1.8, which frees the finger from 1.8 on. `since` is the very value used as the key
    // in press(), so this finds the entry instead of adding one.
    spans_[static_cast<std::size_t>(finger)][p->since] = time;
    // The finger lifts where the last move left it, or at the press position if it never moved.
    insert({time, EventType::FingerUp, finger, Key::Space, p->at});
    *p = OpenPress{};
    return *this;
}

bool ScriptedInput::isPressed(int finger) const {
    return validFinger(finger) && open_[static_cast<std::size_t>(finger)].since >= 0.0;
}

// ---- Playing ----------------------------------------------------------------------------------

glm::vec2 ScriptedInput::resolve(glm::vec2 position, const InputState& state) const {
    if (units_ == ScriptUnits::Pixels) return position;
    // Screen positions run from the first pixel to the last, hence the size minus one: on a width
    // of 1080, 1.0 becomes 1079 and 0.5 becomes 539.5. The outer max keeps a screen of size zero
    // from giving a negative extent. Since this runs when an event is applied, the screen size of
    // that moment counts.
    const glm::vec2 extent = glm::max(glm::vec2(state.screenSize()) - glm::vec2(1.0f), glm::vec2(0.0f));
    return position * extent;
}

// Applies what is due at the current clock and only then adds dt, so the first call plays the
// events at time 0. With dt 0.1, an event at 0.1 is played by the second call.
void ScriptedInput::update(InputState& state, double dt) {
    assert(dt >= 0.0 && "frame time must not be negative");

    // Once an event has to wait, later events of the same finger or key wait with it, while other
    // fingers and keys carry on. Otherwise a release due in the same frame could overtake its own
    // press and leave the touch down.
    std::bitset<InputState::kMaxTouches> fingerWaits;
    std::bitset<kKeyCount> keyWaits;
    for (std::size_t i = cursor_; i < events_.size(); ++i) {
        const Event& e = events_[i];
        // The events are sorted, so the first one in the future ends the scan. The tolerance
        // matters because time_ is a running sum: 0.1 added ten times gives 0.9999999999999999,
        // and an event at 1.0 would otherwise slip by a frame.
        if (e.time > time_ + kTimeToleranceSeconds) break;
        if (applied_[i]) continue;
        const bool isFinger = e.type == EventType::FingerDown || e.type == EventType::FingerMove ||
                              e.type == EventType::FingerUp;
        const auto finger = static_cast<std::size_t>(e.finger);
        const auto key = static_cast<std::size_t>(e.key);
        if (isFinger ? fingerWaits.test(finger) : keyWaits.test(key)) continue;

        switch (e.type) {
            case EventType::FingerDown:
                if (state.findTouch(e.finger) != nullptr) {
                    fingerWaits.set(finger);  // the previous touch of this finger is still reported
                    // Leaves the event unmarked, so the next update() tries it again.
                    continue;
                }
                state.pressTouch(e.finger, resolve(e.position, state));
                break;
            case EventType::FingerMove: state.moveTouch(e.finger, resolve(e.position, state)); break;
            case EventType::FingerUp: state.releaseTouch(e.finger, resolve(e.position, state)); break;
            case EventType::KeyDown:
                // Held back while the previous press still shows, so each press gets a frame.
                if (state.keyHeld(e.key) || state.keyReleasedThisFrame(e.key)) {
                    keyWaits.set(key);
                    continue;
                }
                state.pressKey(e.key);
                break;
            case EventType::KeyUp: state.releaseKey(e.key); break;
        }
        // Events behind a waiting one may already be done, which a single cursor cannot express.
        // cursor_ therefore stops at the first unapplied event, and the flags keep the later ones
        // from being played twice.
        applied_[i] = 1;
    }
    while (cursor_ < events_.size() && applied_[cursor_]) ++cursor_;
    // With assertions disabled, a negative or NaN dt leaves the clock where it is.
    if (dt > 0.0) time_ += dt;
}

// Keeps the actions, their spans and the open presses. No InputState is touched, so a key or
// finger the script holds down at this point stays down there.
void ScriptedInput::rewind() {
    time_ = 0.0;
    cursor_ = 0;
    std::fill(applied_.begin(), applied_.end(), 0);
}

// Units fall back to pixels too, so a setUnits() call has to come after clear().
void ScriptedInput::clear() {
    events_.clear();
    applied_.clear();
    for (auto& spans : spans_) spans.clear();
    open_.fill(OpenPress{});
    units_ = ScriptUnits::Pixels;
    rewind();
}

// The last event is the latest one because the list is sorted. A press still open counts only up
// to its latest event, and frames lost to held back presses are not included.
double ScriptedInput::duration() const { return events_.empty() ? 0.0 : events_.back().time; }

// ---- Loading ----------------------------------------------------------------------------------

/// Reads the JSON form into a ScriptedInput; the first problem found ends the load.
class ScriptLoader {
public:
    ScriptLoader(ScriptedInput& script, std::string_view sourceName) : script_(script), ctx_{std::string(sourceName)} {}

    // On failure the script may already hold the actions read before the problem; loadJson()
    // clears them.
    bool load(std::string_view text) {
        nlohmann::json root;
        if (!parseDataDocument(text, root, ctx_)) return false;
        if (!root.is_object()) return fail("", "", "expected an object with an \"actions\" array");
        // Unknown names are errors, so a misspelled field is reported instead of being silently
        // ignored.
        for (const auto& [name, value] : root.items())
            if (name != "units" && name != "actions") return fail("", name, "unknown field");

        // Without this field the script stays in pixels, as set by the clear() in loadJson().
        if (const auto units = root.find("units"); units != root.end()) {
            if (*units == "pixels")
                script_.setUnits(ScriptUnits::Pixels);
            else if (*units == "screen")
                script_.setUnits(ScriptUnits::Screen);
            else
                return fail("", "units", "expected \"pixels\" or \"screen\"");
        }
        const auto actions = root.find("actions");
        if (actions == root.end() || !actions->is_array()) return fail("", "actions", "expected an array");
        for (std::size_t i = 0; i < actions->size(); ++i)
            if (!action((*actions)[i], "/actions/" + std::to_string(i))) return false;
        return true;
    }

private:
    using Json = nlohmann::json;

    // A member of the document itself is named by its pointer ("/units"), a member of an action
    // by the action's pointer and its name ("/actions/0.time").
    bool fail(const std::string& path, std::string_view field, const std::string& what) {
        ctx_.objectPath = path.empty() && !field.empty() ? "/" + std::string(field) : path;
        ctx_.fieldPath = path.empty() ? std::string() : std::string(field);
        ctx_.error(what);
        ctx_.fieldPath.clear();
        return false;
    }

    bool allowOnly(const Json& object, const std::string& path, std::initializer_list<std::string_view> fields) {
        ctx_.objectPath = path;
        return rejectUnknownMembers(object, fields, ctx_);
    }

    // Each reader returns false after logging; `out` keeps its default when the field is absent
    // and `required` is false.
    bool number(const Json& object, const std::string& path, const char* field, bool required, double minimum,
                double& out) {
        if (!object.contains(field) && !required) return true;
        ctx_.objectPath = path;
        // Read into a local first, so `out` keeps its default when the value is missing, malformed
        // or too small.
        double value = 0.0;
        if (!readMember(object, field, value, ctx_, Presence::Required)) return false;
        if (value < minimum) {
            char what[64];
            std::snprintf(what, sizeof what, "expected a number >= %g", minimum);
            return fail(path, field, what);
        }
        out = value;
        return true;
    }

    bool integer(const Json& object, const std::string& path, const char* field, int minimum, int maximum,
                 int& out) {
        if (!object.contains(field)) return true;
        ctx_.objectPath = path;
        int value = 0;
        if (!readMember(object, field, value, ctx_)) return false;
        if (value < minimum || value > maximum)
            return fail(path, field,
                        "expected an integer in " + std::to_string(minimum) + ".." + std::to_string(maximum));
        out = value;
        return true;
    }

    bool point(const Json& object, const std::string& path, const char* field, glm::vec2& out) {
        ctx_.objectPath = path;
        return readMember(object, field, out, ctx_, Presence::Required);
    }

    // Uses checkFingerAction() directly so that a clash is reported with the action's path in the
    // document. Spans are entered even during a bulk load, so each touch is checked against the
    // earlier ones in the document.
    bool fingerFits(const std::string& path, int finger, double time, double upTime) {
        const std::string problem = script_.checkFingerAction(finger, time, upTime);
        return problem.empty() ? true : fail(path, "", problem);
    }

    bool action(const Json& a, const std::string& path) {
        if (!a.is_object()) return fail(path, "", "expected an object");
        const auto typeIt = a.find("type");
        if (typeIt == a.end() || !typeIt->is_string())
            return fail(path, "type", "expected one of \"tap\", \"hold\", \"drag\", \"swipe\", \"key\"");
        const std::string type = typeIt->get<std::string>();

        double time = 0.0;
        if (!number(a, path, "time", true, 0.0, time)) return false;
        const int maxFinger = InputState::kMaxTouches - 1;

        if (type == "tap" || type == "hold") {
            if (!allowOnly(a, path, {"type", "time", "at", "finger", "duration"})) return false;
            glm::vec2 at;
            int finger = 0;
            double duration = 0.0;
            // A hold must state its duration, while a tap may omit it. The tap's press and release
            // then share one time and are normally applied in the same update(). The finger and
            // duration are read before fingerFits() uses them.
            if (!point(a, path, "at", at) || !integer(a, path, "finger", 0, maxFinger, finger) ||
                !number(a, path, "duration", type == "hold", 0.0, duration) ||
                !fingerFits(path, finger, time, time + duration))
                return false;
            script_.hold(at, time, duration, finger);
            return true;
        }
        if (type == "drag" || type == "swipe") {
            const bool isSwipe = type == "swipe";
            // holdAtEnd is accepted for a drag only, so it stays 0 for a swipe; direction and
            // distance are accepted for a swipe only.
            if (!allowOnly(a, path,
                           isSwipe ? std::initializer_list<std::string_view>{"type", "time", "from", "to", "direction",
                                                                             "distance", "duration", "steps", "finger"}
                                   : std::initializer_list<std::string_view>{"type", "time", "from", "to", "duration",
                                                                             "steps", "finger", "holdAtEnd"}))
                return false;
            glm::vec2 from, to;
            int finger = 0;
            int steps = isSwipe ? ScriptedInput::kSwipeSteps : 10;
            double duration = isSwipe ? ScriptedInput::kSwipeDurationSeconds : 0.0;
            double holdAtEnd = 0.0;
            if (!point(a, path, "from", from)) return false;
            // A swipe names its end either as a point or as a direction with a distance; both
            // branches fill `to` before the shared checks below.
            if (isSwipe && a.contains("direction")) {
                if (a.contains("to")) return fail(path, "to", "give either \"to\" or \"direction\", not both");
                if (!direction(a, path, from, to)) return false;
            } else if (!point(a, path, "to", to)) {
                return false;
            }
            if (!number(a, path, "duration", !isSwipe, 0.0, duration) ||
                !integer(a, path, "steps", 1, 10000, steps) || !integer(a, path, "finger", 0, maxFinger, finger) ||
                !number(a, path, "holdAtEnd", false, 0.0, holdAtEnd) ||
                !fingerFits(path, finger, time, time + duration + holdAtEnd))
                return false;
            // Goes straight to addDrag() because the conditions above have already made the checks
            // that drag() would repeat.
            script_.addDrag(from, to, time, duration, steps, finger, holdAtEnd);
            return true;
        }
        if (type == "key") {
            if (!allowOnly(a, path, {"type", "time", "key", "duration"})) return false;
            const auto keyIt = a.find("key");
            if (keyIt == a.end() || !keyIt->is_string()) return fail(path, "key", "expected a key name such as \"Left\"");
            const std::optional<Key> key = keyFromName(keyIt->get<std::string>());
            if (!key) return fail(path, "key", "unknown key \"" + keyIt->get<std::string>() + "\"");
            double duration = 0.0;
            if (!number(a, path, "duration", false, 0.0, duration)) return false;
            // The key is known and both numbers are at least 0 by now, so keyPress() has no reason
            // to refuse the action and the load cannot lose it unnoticed.
            script_.keyPress(*key, time, duration);
            return true;
        }
        return fail(path, "type", "unknown action type \"" + type + "\"");
    }

    // Computes the end point in the script's own units, with y growing upwards: from (100, 200),
    // "left" with distance 50 ends at (50, 200), and "up" at (100, 250).
    bool direction(const Json& a, const std::string& path, glm::vec2 from, glm::vec2& to) {
        // The object is const, so operator[] cannot add a missing member and requires it to exist;
        // the caller has tested for it.
        const auto& d = a["direction"];
        glm::vec2 unit{0.0f};
        if (d == "left")
            unit = {-1.0f, 0.0f};
        else if (d == "right")
            unit = {1.0f, 0.0f};
        else if (d == "up")
            unit = {0.0f, 1.0f};
        else if (d == "down")
            unit = {0.0f, -1.0f};
        else
            return fail(path, "direction", "expected \"left\", \"right\", \"up\" or \"down\"");
        double distance = 0.0;
        if (!number(a, path, "distance", true, 0.0, distance)) return false;
        to = from + unit * static_cast<float>(distance);
        return true;
    }

    ScriptedInput& script_;
    LoadContext ctx_;
};

bool ScriptedInput::loadJson(std::string_view text, std::string_view sourceName) {
    // The previous script is gone from here on, even if the new text turns out to be unusable.
    clear();
    ScriptLoader loader(*this, sourceName);
    // One sort at the end instead of a sorted insert per event: loading stays O(n log n) in any
    // order of actions. The stable sort keeps actions listed earlier ahead at equal times.
    bulkLoading_ = true;
    const bool loaded = loader.load(text);
    bulkLoading_ = false;
    if (!loaded) {
        // Drops the actions read before the problem, so a failed load leaves an empty script and
        // not the first half of one.
        clear();
        return false;
    }
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    applied_.assign(events_.size(), 0);
    return true;
}

bool ScriptedInput::loadFile(const std::string& path) {
    // The part after the last slash only labels messages: "scripts/menu.json" is reported as
    // "menu.json". A path without a slash is used whole.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const platform::BoundedRead read = platform::readFileAtMost(path, kMaxFileBytes);
    if (!read) {
        // Matches loadJson(): a file that cannot be read also leaves an empty script, not the
        // previous one.
        clear();
        switch (read.failure) {
            case platform::ReadFailure::NotAFile: log::error(name + ": " + path + " is not a regular file"); break;
            case platform::ReadFailure::TooLarge:
                log::error(name + ": the input script is larger than " + std::to_string(kMaxFileBytes) + " bytes");
                break;
            default: log::error(name + ": cannot open input script " + path); break;
        }
        return false;
    }
    // The view borrows the bytes owned by `read`, which lives until the load has returned.
    return loadJson(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()), name);
}

}  // namespace engine::input
