/*
 * Plays scripts of timed touches and keys into an InputState and compares what each frame shows.
 * Scripts are built in code, extended while they play, or loaded from JSON. For every frame
 * beginFrame() comes first and update() then applies the actions that are due, the first frame
 * being at time 0. Most playing cases turn each frame into a line of text, so phases, positions,
 * order and pointer flags are checked together. The rest cover refusals: overlapping actions, bad
 * JSON and unsuitable files are reported in the log, and a failed load leaves the script empty.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace engine::input {
namespace {

// Action times below are given as multiples of this, so they name the frame in which an action is
// due.
constexpr double kFrame = 1.0 / 60.0;

// Writes one frame as text: touches in the state's order, then the pointer's press and release,
// then keys, for example "0:Began(100,200) press". Held keys and a held button are left out, so a
// frame without touches or changes gives an empty string.
std::string describe(const InputState& state) {
    std::string out;
    char buffer[96];
    for (const Touch& t : state.touches()) {
        std::snprintf(buffer, sizeof buffer, "%d:%s(%g,%g) ", t.fingerId, touchPhaseName(t.phase),
                      static_cast<double>(t.position.x), static_cast<double>(t.position.y));
        out += buffer;
    }
    if (state.mouseButtonPressedThisFrame()) out += "press ";
    if (state.mouseButtonReleasedThisFrame()) out += "release ";
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        if (state.keyPressedThisFrame(key)) out += std::string(keyName(key)) + "-down ";
        if (state.keyReleasedThisFrame(key)) out += std::string(keyName(key)) + "-up ";
    }
    // Each part ends with a space and the last one is removed here. The check matters because
    // pop_back() on an empty string is undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

/// One line per frame, frames at 0, kFrame, 2 kFrame, ...
std::vector<std::string> play(ScriptedInput& script, InputState& state, int frames) {
    std::vector<std::string> trace;
    for (int i = 0; i < frames; ++i) {
        // The order counts: calling beginFrame() after update() would clear the flags of the new
        // frame before describe() could read them.
        state.beginFrame();
        script.update(state, kFrame);
        trace.push_back(describe(state));
    }
    return trace;
}

TEST(ScriptedInput, TapBeginsThenEndsAtItsPositionAndPressesThePointer) {
    ScriptedInput script;
    script.tap({100, 200}, 2 * kFrame);
    InputState state;
    EXPECT_EQ(play(script, state, 5), (std::vector<std::string>{
                                          "",
                                          "",
                                          "0:Began(100,200) press",
                                          "0:Ended(100,200) release",
                                          "",
                                      }));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(state.mousePosition(), glm::vec2(100, 200));
}

TEST(ScriptedInput, DragPassesEvenlySpacedPositionsWithMatchingDeltas) {
    ScriptedInput script;
    // Four steps over four frames: each moves by (120 / 4, 60 / 4) = (30, 15). The last step
    // arrives together with the lift, so it appears as Ended with a delta of its own.
    script.drag({0, 0}, {120, 60}, 0.0, 4 * kFrame, 4);
    InputState state;
    std::vector<glm::vec2> positions, deltas;
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 6; ++i) {
        state.beginFrame();
        script.update(state, kFrame);
        // Once the drag has ended there is no touch, and touch(0) must not be read.
        if (state.touchCount() == 0) continue;
        positions.push_back(state.touch(0).position);
        deltas.push_back(state.touch(0).delta);
        phases.push_back(state.touch(0).phase);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                               TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(positions, (std::vector<glm::vec2>{{0, 0}, {30, 15}, {60, 30}, {90, 45}, {120, 60}}));
    EXPECT_EQ(deltas, (std::vector<glm::vec2>{{0, 0}, {30, 15}, {30, 15}, {30, 15}, {30, 15}}));
    EXPECT_EQ(state.mousePosition(), glm::vec2(120, 60));
}

TEST(ScriptedInput, TwoFingersKeepTheirOwnIdsAndOnlyTheFirstDrivesThePointer) {
    ScriptedInput script;
    script.hold({100, 100}, 0.0, 4 * kFrame, 0);
    // Finger 1 is down from frame 1 to frame 3 and takes two steps of 20 pixels, all while finger
    // 0 is held. Only finger 0 adds "press" and "release" to the trace.
    script.drag({500, 500}, {540, 500}, kFrame, 2 * kFrame, 2, 1);
    InputState state;
    EXPECT_EQ(play(script, state, 6), (std::vector<std::string>{
                                          "0:Began(100,100) press",
                                          "0:Stationary(100,100) 1:Began(500,500)",
                                          "0:Stationary(100,100) 1:Moved(520,500)",
                                          "0:Stationary(100,100) 1:Ended(540,500)",
                                          "0:Ended(100,100) release",
                                          "",
                                      }));
    EXPECT_EQ(state.mousePosition(), glm::vec2(100, 100));
}

TEST(ScriptedInput, APressRightAfterTheSameFingerLiftsWaitsAFrameSoBothTapsShow) {
    ScriptedInput script;
    // The first tap lifts in frame 1, just when the second is due on the same finger, so the
    // second begins in frame 2. Escape does the same: its release falls in frame 2, where the next
    // press is due, and that press moves to frame 3.
    script.tap({10, 10}, 0.0).tap({20, 20}, kFrame).keyPress(Key::Escape, kFrame).keyPress(Key::Escape, kFrame * 2);
    InputState state;
    EXPECT_EQ(play(script, state, 5), (std::vector<std::string>{
                                          "0:Began(10,10) press",
                                          "0:Ended(10,10) release Escape-down",
                                          "0:Began(20,20) press Escape-up",
                                          "0:Ended(20,20) release Escape-down",
                                          "Escape-up",
                                      }));
}

TEST(ScriptedInput, OverlappingActionsOnOneFingerAreRefused) {
    LogCapture log;
    ScriptedInput script;
    // The hold covers 1.0 s to 2.0 s on finger 0, so the tap at 1.5 s is refused. The tap at 2.0 s
    // is on finger 1 and is accepted; overlap is judged per finger.
    script.hold({0, 0}, 1.0, 1.0).tap({5, 5}, 1.5).tap({5, 5}, 2.0, 1);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "ScriptedInput: touch at 1.500 s: finger 0 is already down from 1.000 s to 2.000 s; action ignored"}));
    EXPECT_DOUBLE_EQ(script.duration(), 2.0);
}

TEST(ScriptedInput, AnOpenPressAddedWhilePlayingStaysDownThroughItsMovesUntilReleased) {
    // A player deciding frame by frame: each decision is added at the next frame's time.
    ScriptedInput script;
    InputState state;
    std::vector<std::string> trace;
    // Does one round of what play() does, because here actions are added between the frames.
    auto frame = [&] {
        state.beginFrame();
        script.update(state, kFrame);
        trace.push_back(describe(state));
    };
    script.press({100, 100}, script.time());
    frame();
    frame();
    // isPressed() answers for the script's own schedule, not for the InputState. That is why it
    // turns false below as soon as the release is added, before the frame that plays it.
    EXPECT_TRUE(script.isPressed(0));
    script.moveTo({140, 100}, script.time());
    frame();
    script.press({500, 200}, script.time(), 1);  // a second finger while the first is held
    frame();
    script.release(script.time(), 1);
    // Finger 1's lift and finger 0's move are due at the same time and both show in the fifth
    // frame.
    script.moveTo({100, 160}, script.time());
    frame();
    script.release(script.time());
    EXPECT_FALSE(script.isPressed(0));
    frame();
    frame();
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "0:Began(100,100) press",
                         "0:Stationary(100,100)",
                         "0:Moved(140,100)",
                         "0:Stationary(140,100) 1:Began(500,200)",
                         "0:Moved(100,160) 1:Ended(500,200)",
                         "0:Ended(100,160) release",
                         "",
                     }));
    EXPECT_TRUE(script.finished());
}

TEST(ScriptedInput, AnOpenPressRefusesOverlapsAndMovesOrLiftsWithoutAPressOrBackInTime) {
    LogCapture log;
    ScriptedInput script;
    script.hold({0, 0}, 2.0, 0.5);
    // An open press has no end yet, so it would run into any later action on its finger. This one
    // starts a full second before the hold and is refused all the same.
    script.press({0, 0}, 1.0);     // would still be down at the hold
    script.press({0, 0}, 3.0);
    script.tap({5, 5}, 4.0);       // the open press holds the finger
    script.moveTo({9, 9}, 2.5);    // before the press
    script.release(3.5, 1);        // nothing pressed on finger 1
    script.release(3.5);
    script.press({0, 0}, 3.6);     // the finger is free again after the release
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "ScriptedInput: press at 1.000 s: finger 0 is already down from 2.000 s to 2.500 s; action ignored",
                  "ScriptedInput: touch at 4.000 s: finger 0 is already down from 3.000 s until released; action ignored",
                  "ScriptedInput: move at 2.500 s: finger 0 has an event at 3.000 s already; action ignored",
                  "ScriptedInput: release at 3.500 s: finger 1 has no open press; action ignored"}));
    // Neither refused actions nor the earlier release stand in the way of the press at 3.6 s,
    // which is still open.
    EXPECT_TRUE(script.isPressed(0));
}

TEST(ScriptedInput, ScreenUnitsAreFractionsOfTheScreenResolvedWhenApplied) {
    ScriptedInput script;
    script.setUnits(ScriptUnits::Screen);
    // The script is built before the screen size is known, so the fractions are kept until the tap
    // plays. On 1081 x 1921 they give 540.5 and 480.25, reported as the whole pixels 540 and 480.
    script.tap({0.5f, 0.25f}, 0.0);
    InputState state;
    state.setScreenSize({1081, 1921});
    EXPECT_EQ(play(script, state, 1), (std::vector<std::string>{"0:Began(540,480) press"}));
}

TEST(ScriptedInput, JsonScriptPlaysLikeTheSameScriptBuiltInCode) {
    // This chain and the JSON file loaded below describe the same actions; a change to one needs
    // the same change in the other.
    ScriptedInput fromCode;
    fromCode.tap({100, 200}, 0.0)
        .drag({0, 0}, {90, 0}, 2 * kFrame, 3 * kFrame, 3, 1, kFrame)
        .swipe({500, 500}, {500, 700}, 8 * kFrame)
        .keyPress(Key::P, 3 * kFrame, kFrame);

    ScriptedInput fromJson;
    ASSERT_TRUE(fromJson.loadFile(HAT_TEST_DATA_DIR "/tap_drag_swipe_key.json"));

    // Each script gets a state of its own, so nothing left over from the first run can affect the
    // second.
    InputState a, b;
    const auto expected = play(fromCode, a, 20);
    EXPECT_EQ(play(fromJson, b, 20), expected);
    // Two empty traces would be equal too. The swipe due in frame 8 shows that something was
    // really played.
    EXPECT_EQ(expected[8], "0:Began(500,500) press");
    EXPECT_TRUE(fromJson.finished());
}

TEST(ScriptedInput, RewindPlaysTheScriptAgain) {
    ScriptedInput script;
    script.tap({1, 2}, kFrame);
    InputState state;
    // Four frames are enough for the tap to begin in frame 1, end in frame 2 and be gone in frame
    // 3. The state is then free of touches and can be used again after rewind().
    const auto first = play(script, state, 4);
    script.rewind();
    EXPECT_EQ(play(script, state, 4), first);
}

// One malformed script. The name becomes part of the test's name, so it has to be unique and made
// of letters and digits; the error is the expected start of the logged message.
struct BadScript {
    const char* name;
    const char* json;
    const char* error;
};

class ScriptedInputBadJson : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptedInputBadJson, ReportsFilePathAndFieldAndLeavesTheScriptEmpty) {
    LogCapture log;
    ScriptedInput script;
    // Gives the script an action beforehand, so that empty() after the failed load proves the old
    // content was dropped.
    script.tap({1, 1}, 0.0);
    EXPECT_FALSE(script.loadJson(GetParam().json, "autopilot.json"));
    EXPECT_TRUE(script.empty());
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the start is compared, which leaves room for details a message may add after it, such
    // as the JSON parser's own explanation.
    EXPECT_EQ(errors[0].substr(0, std::string(GetParam().error).size()), GetParam().error);
}

// Messages name the place as a path into the document, with actions counted from 0: the overlap is
// reported at /actions/1, the second of the two. In the truncated case the text has 13 characters,
// so the parser fails at column 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedInputBadJson,
    ::testing::Values(
        BadScript{"TruncatedJson", R"({"actions": [)", "autopilot.json: /: not valid JSON: parse error at line 1, column 14"},
        BadScript{"RootNotObject", R"([1, 2])", R"(autopilot.json: /: expected an object with an "actions" array)"},
        BadScript{"ActionsNotArray", R"({"actions": 3})", "autopilot.json: /actions: expected an array"},
        BadScript{"UnknownUnits", R"({"units": "inches", "actions": []})", R"(autopilot.json: /units: expected "pixels" or "screen")"},
        BadScript{"UnknownRootField", R"({"action": []})", "autopilot.json: /action: unknown field"},
        BadScript{"MissingTime", R"({"actions": [{"type": "tap", "at": [1, 2]}]})", "autopilot.json: /actions/0.time: missing"},
        BadScript{"NegativeTime", R"({"actions": [{"type": "tap", "time": -1, "at": [1, 2]}]})",
                  "autopilot.json: /actions/0.time: expected a number >= 0"},
        BadScript{"PointWithOneNumber", R"({"actions": [{"type": "tap", "time": 0, "at": [1]}]})",
                  "autopilot.json: /actions/0.at: expected [x, y], found array"},
        BadScript{"FingerOutOfRange", R"({"actions": [{"type": "tap", "time": 0, "at": [1, 2], "finger": 10}]})",
                  "autopilot.json: /actions/0.finger: expected an integer in 0..9"},
        BadScript{"MisspelledField", R"({"actions": [{"type": "tap", "time": 0, "postion": [1, 2]}]})",
                  "autopilot.json: /actions/0.postion: unknown field"},
        BadScript{"HoldWithoutDuration", R"({"actions": [{"type": "hold", "time": 0, "at": [1, 2]}]})",
                  "autopilot.json: /actions/0.duration: missing"},
        BadScript{"ZeroSteps", R"({"actions": [{"type": "drag", "time": 0, "from": [0, 0], "to": [1, 1], "duration": 1, "steps": 0}]})",
                  "autopilot.json: /actions/0.steps: expected an integer in 1..10000"},
        BadScript{"UnknownSwipeDirection", R"({"actions": [{"type": "swipe", "time": 0, "from": [0, 0], "direction": "sideways", "distance": 5}]})",
                  R"(autopilot.json: /actions/0.direction: expected "left", "right", "up" or "down")"},
        BadScript{"SwipeWithoutDistance", R"({"actions": [{"type": "swipe", "time": 0, "from": [0, 0], "direction": "up"}]})",
                  "autopilot.json: /actions/0.distance: missing"},
        BadScript{"UnknownKey", R"({"actions": [{"type": "key", "time": 0, "key": "Shift"}]})",
                  R"(autopilot.json: /actions/0.key: unknown key "Shift")"},
        BadScript{"UnknownActionType", R"({"actions": [{"type": "pinch", "time": 0}]})",
                  R"(autopilot.json: /actions/0.type: unknown action type "pinch")"},
        BadScript{"MissingType", R"({"actions": [{"time": 0}]})",
                  R"(autopilot.json: /actions/0.type: expected one of "tap", "hold", "drag", "swipe", "key")"},
        BadScript{"OverlapOnOneFinger", R"({"actions": [{"type": "hold", "time": 0, "at": [0, 0], "duration": 1},
                                  {"type": "tap", "time": 0.5, "at": [0, 0]}]})",
                  "autopilot.json: /actions/1: finger 0 is already down from 0.000 s to 1.000 s"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(ScriptedInput, MissingScriptFileIsReportedWithItsPath) {
    LogCapture log;
    ScriptedInput script;
    EXPECT_FALSE(script.loadFile("/nonexistent/autopilot.json"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "autopilot.json: cannot open input script /nonexistent/autopilot.json"));
}

TEST(ScriptedInput, FoldersDevicesAndOversizedFilesAreRefusedUnread) {
    // The process id keeps test runs that share the temporary folder out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("hat-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder.json");
    // A sparse file past the limit: refused by its size, so none of it is read.
    { std::ofstream(dir / "huge.json"); }
    // One byte over the limit, the smallest size that has to be refused.
    std::filesystem::resize_file(dir / "huge.json", ScriptedInput::kMaxFileBytes + 1);
    // /dev/zero never ends, so a loader that read first and checked later would not come back from
    // it. The expected messages are complete here, not just their beginnings.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"/dev/zero", "zero: /dev/zero is not a regular file"},
        {(dir / "folder.json").string(), "folder.json: " + (dir / "folder.json").string() + " is not a regular file"},
        {(dir / "huge.json").string(),
         "huge.json: the input script is larger than " + std::to_string(ScriptedInput::kMaxFileBytes) + " bytes"},
    };
    for (const auto& c : cases) {
        // A new capture and script for each file, so exactly one error is expected per case.
        LogCapture log;
        ScriptedInput script;
        script.tap({1, 1}, 0.0);
        EXPECT_FALSE(script.loadFile(c.path));
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.error});
        EXPECT_TRUE(script.empty());
    }
    std::filesystem::remove_all(dir);
}

TEST(ScriptedInput, ActionsListedOutOfOrderPlayInTimeOrderAndTiesKeepTheirListing) {
    ScriptedInput inOrder;
    // The two taps at 2 * kFrame are on different fingers. Since touches are reported in the order
    // they were pressed, the trace shows whether the tie kept its listing.
    inOrder.tap({1, 1}, 0.0).tap({2, 2}, 2 * kFrame, 1).tap({3, 3}, 2 * kFrame, 2).tap({4, 4}, 4 * kFrame);
    ScriptedInput reversed;
    // The times are rounded: 0.0666667 is slightly later than 4 / 60, yet the tap must still play
    // in frame 4, so a due time needs a little tolerance. The 0.0333333 entries fall just before 2
    // / 60 and play in frame 2.
    ASSERT_TRUE(reversed.loadJson(R"({"actions": [
        {"type": "tap", "time": 0.0666667, "at": [4, 4]},
        {"type": "tap", "time": 0.0333333, "at": [2, 2], "finger": 1},
        {"type": "tap", "time": 0.0333333, "at": [3, 3], "finger": 2},
        {"type": "tap", "time": 0, "at": [1, 1]}]})",
                                  "reversed.json"));
    InputState a, b;
    EXPECT_EQ(play(reversed, b, 8), play(inOrder, a, 8));
}

}  // namespace
}  // namespace engine::input
