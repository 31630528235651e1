/*
 * Feeds JSON text to the clip, controller and override parsers and checks both the objects they
 * build and the errors they log for bad input. The data builds up in order: clips go into an
 * AnimationLibrary, a controller finds them by name through a lookup callback, and an override
 * controller looks up its base controller as well as clips. Failed parses must give a result that
 * tests false and an error made of file name, JSON path, field and reason. A LogCapture has to
 * exist before the parse whose messages a test inspects.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/core/Log.h"

namespace engine::anim {
namespace {

// Interpolation appears in three ways here: left out, set for a whole curve, and set on a single
// key. The two events are written latest first (1.5 s, then 0.5 s), so a loader that kept file
// order would fail the event checks.
constexpr const char* kWalkClip = R"({
  "name": "walk", "length": 2, "loop": true,
  "curves": [
    {"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 2, "value": [4, 1, 0]}]},
    {"path": "Body/ArmL", "property": "localRotation", "interpolation": "smooth",
     "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [-40, 0, 0]}, {"time": 2, "value": [0, 0, 0]}]},
    {"path": "Face", "property": "blendShape:Smile", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 100}]},
    {"path": "", "property": "float:_Offset", "keys": [{"time": 1, "value": 0.5, "interpolation": "step"}]}
  ],
  "events": [{"time": 1.5, "function": "PlayFootstepSound", "int": 2}, {"time": 0.5, "function": "Say", "string": "hi"}]
})";

// The indices below follow the order of the curves in kWalkClip, so reordering that text means
// changing them too.
TEST(AnimationLoader, ReadsAClipWithEveryKindOfCurveAndEvent) {
    LogCapture log;
    const auto clip = parseAnimationClip(kWalkClip, "walk.clip.json");
    ASSERT_TRUE(clip);
    // A valid clip must load without logging anything at any level, not merely without errors.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(clip->name, "walk");
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->curves.size(), 4u);
    EXPECT_EQ(clip->curves[2].kind, PropertyKind::BlendShapeWeight);
    // The part of the property after the colon becomes the name and the part before it picks the
    // kind: "blendShape:Smile" gives BlendShapeWeight and "Smile".
    EXPECT_EQ(clip->curves[2].propertyName, "Smile");
    EXPECT_EQ(clip->curves[3].kind, PropertyKind::MaterialFloat);
    EXPECT_EQ(clip->curves[3].propertyName, "_Offset");
    // This curve names no interpolation. Its x runs from 0 at 0 s to 4 at 2 s, so halfway it must
    // be 2; a step curve would still give 0.
    EXPECT_FLOAT_EQ(sampleCurve(clip->curves[0], 1.0f).x, 2.0f);
    // Events come sorted by time, arguments typed.
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].function, "Say");
    EXPECT_EQ(clip->events[0].argumentKind, EventArgumentKind::String);
    EXPECT_EQ(clip->events[0].stringArgument, "hi");
    EXPECT_EQ(clip->events[1].argumentKind, EventArgumentKind::Integer);
    EXPECT_EQ(clip->events[1].intArgument, 2);
}

// The text leaves out "length", "loop" and the curve's "path", and must still load.
TEST(AnimationLoader, ClipLengthDefaultsToItsLastKeyOrEvent) {
    const auto clip = parseAnimationClip(
        R"({"name": "c", "curves": [{"property": "localScale", "keys": [{"time": 0.5, "value": [1, 1, 1]}]}],
            "events": [{"time": 0.75, "function": "F"}]})",
        "c.clip.json");
    ASSERT_TRUE(clip);
    // The last key is at 0.5 s and the last event at 0.75 s, so the later one, 0.75, wins. Taking
    // keys alone would place the event after the clip's end, which the loader rejects.
    EXPECT_FLOAT_EQ(clip->length, 0.75f);
}

// One rejected clip text. `what` serves both as the printed description and, after clean-up, as
// the test's name suffix, so it must differ between cases.
struct BrokenCase {
    const char* what;
    const char* json;
    // Matched against the start of a logged line, so a case can stop before wording that comes
    // from the JSON parser itself, as "not json" does.
    const char* expectedError;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BrokenCase's namespace;
// without it a failure would show the struct as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenClip : public ::testing::TestWithParam<BrokenCase> {};

// Looks through error-level lines alone, so a warning with the same text does not count. A line
// shorter than the prefix is no problem: substr clamps the length and the comparison is then
// false.
bool anyLineStartsWith(const LogCapture& log, std::string_view prefix) {
    for (const std::string& line : log.texts(LogLevel::Error)) {
        if (std::string_view(line).substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

TEST_P(BrokenClip, LoadsNothingAndNamesFilePathAndField) {
    LogCapture log;
    EXPECT_FALSE(parseAnimationClip(GetParam().json, "bad.clip.json"));
    // On failure the captured errors are printed, which shows whether the message changed or was
    // never logged.
    EXPECT_TRUE(anyLineStartsWith(log, GetParam().expectedError)) << ::testing::PrintToString(log.texts(LogLevel::Error));
}

// Paths count array elements from 0 and end in the field after a dot: the key at 0.25 s that
// follows the one at 0.5 s is reported as /curves/0/keys/1.time. Fields of the root object read
// "/.length", as the root's own path prints as "/".
INSTANTIATE_TEST_SUITE_P(
    AnimationLoader, BrokenClip,
    ::testing::Values(
        BrokenCase{"not json", R"({"name": )", "bad.clip.json: /: not valid JSON: "},
        BrokenCase{"keys out of order",
                   R"({"name": "c", "length": 1, "curves": [{"path": "A", "property": "localPosition",
                      "keys": [{"time": 0.5, "value": [0,0,0]}, {"time": 0.25, "value": [0,0,0]}]}]})",
                   "bad.clip.json: /curves/0/keys/1.time: must be greater than the previous key's time"},
        BrokenCase{"unknown property",
                   R"({"name": "c", "length": 1, "curves": [{"path": "A", "property": "localPos", "keys": []}]})",
                   "bad.clip.json: /curves/0.property: unknown property \"localPos\" (expected localPosition, "
                   "localRotation, localScale, float:<name> or blendShape:<name>)"},
        BrokenCase{"rotation with two angles",
                   R"({"name": "c", "length": 1, "curves": [{"path": "A", "property": "localRotation",
                      "keys": [{"time": 0, "value": [0, 90]}]}]})",
                   "bad.clip.json: /curves/0/keys/0.value: expected [x, y, z] Euler angles in degrees"},
        BrokenCase{"event after the end", R"({"name": "c", "length": 1, "events": [{"time": 1.5, "function": "F"}]})",
                   "bad.clip.json: /events/0.time: is after the clip's length of 1 s"},
        BrokenCase{"event with two arguments",
                   R"({"name": "c", "length": 1, "events": [{"time": 0, "function": "F", "int": 1, "float": 2}]})",
                   "bad.clip.json: /events/0: takes at most one of int, float and string"},
        BrokenCase{"misspelt field", R"({"name": "c", "length": 1, "looping": true})",
                   "bad.clip.json: /.looping: unknown field"},
        BrokenCase{"zero length", R"({"name": "c", "length": 0})", "bad.clip.json: /.length: must be > 0 seconds"}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these suffixes, so "keys out of
        // order" becomes "keys_out_of_order". The cast to unsigned char is needed because isalnum
        // is undefined for negative char values.
        std::string n = info.param.what;
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// A library with clips "idle" and "attack" for controller tests.
AnimationLibrary clipLibrary() {
    AnimationLibrary lib;
    lib.addClip(parseAnimationClip(R"({"name": "idle", "length": 1, "loop": true})", "idle.clip.json"));
    lib.addClip(parseAnimationClip(R"({"name": "attack", "length": 0.5})", "attack.clip.json"));
    // "smash" is the replacement clip in the override test; the base controller text does not use
    // it unless a caller passes it as the attack clip.
    lib.addClip(parseAnimationClip(R"({"name": "smash", "length": 0.8})", "smash.clip.json"));
    return lib;
}

// `{TRANSITIONS}` of state "Idle" and `{ANY}` are filled per case.
std::string controllerText(std::string_view idleTransitions, std::string_view any = "[]", std::string_view attackClip = "attack") {
    // The first two arguments are whole JSON arrays, while the clip name goes inside quotes
    // already in the text. "Idle" is state 0 and "Attack" state 1, which the expected paths and
    // destinations rely on. Attack's own transition has no condition and is valid because it has
    // an exit time.
    std::string s = R"({"name": "hero",
      "parameters": [{"name": "Go", "type": "bool"}, {"name": "Hit", "type": "trigger"}, {"name": "Count", "type": "int", "default": 2}],
      "layers": [{"name": "Base", "defaultState": "Idle", "anyStateTransitions": {ANY}, "states": [
        {"name": "Idle", "clip": "idle", "transitions": {TRANSITIONS}},
        {"name": "Attack", "clip": "{CLIP}", "transitions": [{"to": "Idle", "hasExitTime": true}]}]}]})";
    // Replaces the first occurrence only, so each marker must appear once. A marker that is absent
    // makes find return npos, and replace then throws std::out_of_range.
    auto put = [&](std::string_view key, std::string_view value) { s.replace(s.find(key), key.size(), value); };
    put("{TRANSITIONS}", idleTransitions);
    put("{ANY}", any);
    put("{CLIP}", attackClip);
    return s;
}

TEST(AnimationLoader, ReadsAControllerWithParametersStatesAndTransitions) {
    LogCapture log;
    // The library must be filled before the controller is parsed, as the states' clip names are
    // resolved through the callback given to the parser.
    const AnimationLibrary lib = clipLibrary();
    const auto ctrl = parseAnimatorController(
        controllerText(R"([{"to": "Attack", "duration": 0.25, "durationUnit": "normalized",
                            "conditions": [{"parameter": "Hit"}, {"parameter": "Count", "mode": "greater", "threshold": 1}]}])",
                       R"([{"to": "Attack", "conditions": [{"parameter": "Go", "mode": "false"}], "canTransitionToSelf": true}])"),
        "hero.controller.json", [&](std::string_view n) { return lib.clip(n); });
    ASSERT_TRUE(ctrl);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(ctrl->parameters.size(), 3u);
    EXPECT_EQ(ctrl->parameters[2].type, ParameterType::Integer);
    EXPECT_EQ(ctrl->parameters[2].defaultInteger, 2);
    const AnimatorLayer& layer = ctrl->layers.at(0);
    EXPECT_EQ(layer.defaultState, 0);
    ASSERT_EQ(layer.states.size(), 2u);
    EXPECT_EQ(layer.states[0].clip, lib.clip("idle"));
    EXPECT_TRUE(layer.states[0].loop) << "a state loops as its clip does unless told";
    const StateTransition& t = layer.states[0].transitions.at(0);
    // Idle's transition names a state that comes later in the text, so the destination must
    // resolve forward to index 1.
    EXPECT_EQ(t.destination, 1);
    // "durationUnit": "normalized" is what clears this flag.
    EXPECT_FALSE(t.durationInSeconds);
    ASSERT_EQ(t.conditions.size(), 2u);
    EXPECT_EQ(t.conditions[1].mode, ConditionMode::Greater);
    EXPECT_FLOAT_EQ(t.conditions[1].threshold, 1.0f);
    EXPECT_TRUE(layer.anyStateTransitions.at(0).canTransitionToSelf);
    EXPECT_TRUE(layer.states[1].transitions.at(0).hasExitTime);
    // The text sets hasExitTime but gives no exitTime, so this checks the default of 1.
    EXPECT_FLOAT_EQ(layer.states[1].transitions.at(0).exitTime, 1.0f);
}

// `json` is a std::string, unlike in BrokenCase, because controllerText builds it at run time.
struct BrokenControllerCase {
    const char* what;
    std::string json;
    const char* expectedError;
};

TEST(AnimationLoader, BrokenControllerLoadsNothingAndNamesFilePathAndField) {
    const AnimationLibrary lib = clipLibrary();
    // Arguments left out fall back to controllerText's valid defaults, so the fault lies in the
    // argument a case passes. In "unknown mode" the first condition is fine and the second is
    // misspelt, hence the path ends in conditions/1.mode.
    const BrokenControllerCase cases[] = {
        {"unknown mode",
         controllerText(R"([{"to": "Attack", "conditions": [{"parameter": "Hit"}, {"parameter": "Count", "mode": "greaterr", "threshold": 1}]}])"),
         "hero.controller.json: /layers/0/states/0/transitions/0/conditions/1.mode: unknown mode \"greaterr\" "
         "(expected true, false, greater, less, equals or notEqual)"},
        {"mode that does not fit the type",
         controllerText(R"([{"to": "Attack", "conditions": [{"parameter": "Go", "mode": "less", "threshold": 1}]}])"),
         "hero.controller.json: /layers/0/states/0/transitions/0/conditions/0.mode: \"less\" does not apply to "
         "the bool parameter \"Go\""},
        {"unknown parameter",
         controllerText(R"([{"to": "Attack", "conditions": [{"parameter": "Jump"}]}])"),
         "hero.controller.json: /layers/0/states/0/transitions/0/conditions/0.parameter: unknown parameter \"Jump\""},
        {"unknown destination", controllerText(R"([{"to": "Dance", "conditions": [{"parameter": "Hit"}]}])"),
         "hero.controller.json: /layers/0/states/0/transitions/0.to: unknown state \"Dance\" in layer \"Base\""},
        {"no condition and no exit time", controllerText(R"([{"to": "Attack"}])"),
         "hero.controller.json: /layers/0/states/0/transitions/0.conditions: a transition without an exit time "
         "needs at least one condition"},
        {"any-state with exit time",
         controllerText("[]", R"([{"to": "Attack", "hasExitTime": true}])"),
         "hero.controller.json: /layers/0/anyStateTransitions/0.hasExitTime: any-state transitions have no exit time"},
        {"unknown clip", controllerText("[]", "[]", "kick"),
         "hero.controller.json: /layers/0/states/1.clip: unknown clip \"kick\""},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps an error logged by an earlier one from satisfying this
        // check.
        LogCapture log;
        EXPECT_FALSE(parseAnimatorController(c.json, "hero.controller.json", [&](std::string_view n) { return lib.clip(n); }))
            << c.what;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.expectedError))
            << c.what << ": " << ::testing::PrintToString(log.texts(LogLevel::Error));
    }
}

TEST(AnimationLoader, OverrideControllerKeepsTheStatesAndReplacesTheNamedClip) {
    AnimationLibrary lib = clipLibrary();
    // The base must be in the library first, since the override below refers to it by the name
    // "hero".
    lib.addController(parseAnimatorController(controllerText("[]"), "hero.controller.json",
                                              [&](std::string_view n) { return lib.clip(n); }));
    auto clips = [&](std::string_view n) { return lib.clip(n); };
    auto controllers = [&](std::string_view n) { return lib.controller(n); };
    // The "clips" map is keyed by the clip being replaced, not by the state: "attack" is the clip
    // of state "Attack", which keeps its name and plays "smash".
    const auto hammer = parseAnimatorOverrideController(R"({"name": "hammer", "base": "hero", "clips": {"attack": "smash"}})",
                                                        "hammer.override.json", controllers, clips);
    ASSERT_TRUE(hammer);
    EXPECT_EQ(hammer->base, lib.controller("hero"));
    ASSERT_EQ(hammer->layers[0].states.size(), 2u);
    EXPECT_EQ(hammer->layers[0].states[1].name, "Attack");
    EXPECT_EQ(hammer->layers[0].states[1].clip, lib.clip("smash"));
    // Idle's clip has no entry in the map, so it stays as in the base.
    EXPECT_EQ(hammer->layers[0].states[0].clip, lib.clip("idle"));

    // Both failures share this capture; the file names x and y tell their errors apart. The first
    // override's replacement clip exists, so its error can only concern the key "kick".
    LogCapture log;
    EXPECT_FALSE(parseAnimatorOverrideController(R"({"name": "x", "base": "hero", "clips": {"kick": "smash"}})",
                                                 "x.override.json", controllers, clips));
    EXPECT_TRUE(log.contains(LogLevel::Error, "x.override.json: /clips.kick: no state of \"hero\" plays this clip"));
    EXPECT_FALSE(parseAnimatorOverrideController(R"({"name": "y", "base": "villain", "clips": {}})", "y.override.json",
                                                 controllers, clips));
    EXPECT_TRUE(log.contains(LogLevel::Error, "y.override.json: /.base: unknown controller \"villain\""));
}

// Needs the data directory from HAT_TEST_DATA_DIR to hold a broken.clip.json whose first key has a
// bad value, and no missing.clip.json. A file that parses badly and one that cannot be read must
// both give no clip, with different errors.
TEST(AnimationLoader, FileErrorsNameTheFile) {
    LogCapture log;
    EXPECT_FALSE(loadAnimationClip(std::string(HAT_TEST_DATA_DIR) + "/data/broken.clip.json"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "broken.clip.json: /curves/0/keys/0.value: expected an array of 3 numbers"));
    const std::string missing = std::string(HAT_TEST_DATA_DIR) + "/data/missing.clip.json";
    EXPECT_FALSE(loadAnimationClip(missing));
    EXPECT_TRUE(log.contains(LogLevel::Error, missing + ": cannot read the file"));
}

}  // namespace
}  // namespace engine::anim
