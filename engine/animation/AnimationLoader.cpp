/*
 * Turns JSON text into animation clips, animator controllers and override controllers, checking it
 * strictly on the way. A public function goes through loadWith or parseWith, which set up a Report
 * and a parsed document and pass both to the document parser for that asset. The parsers carry on
 * after most errors, so one run can log many problems, and return null at the end if the Report
 * holds any. Small readers share the Report and leave their output at its preset default when a
 * field is absent. Controllers are read in two passes, states first and transitions afterwards,
 * because transitions name their target states.
 */
#include "engine/animation/AnimationLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ContentSource.h"
#include "engine/core/DataDocument.h"
#include "engine/core/DataMembers.h"
#include "engine/core/Log.h"

namespace engine::anim {

namespace {

using Json = nlohmann::json;

// Gathers the errors of one file; each becomes one located log line, and any error voids the
// file. Paths are JSON pointers to the object ("/layers/0/states/1"); a field given as a
// pointer ("/keys/0") names an element of a list below the path rather than a member.
class Report {
public:
    explicit Report(std::string_view source) : ctx_{std::string(source)} {}

    void error(std::string_view path, std::string_view field, std::string_view message) {
        // A leading slash marks an element: path "/layers/0" with field "/states/1" is reported at
        // the object "/layers/0/states/1" with no field, while field "weight" stays a field of
        // "/layers/0".
        const bool element = !field.empty() && field.front() == '/';
        ctx_.objectPath = std::string(path) + (element ? std::string(field) : std::string());
        ctx_.fieldPath = element ? std::string() : std::string(field);
        ctx_.error(message);
    }
    /// The context placed at the object `path`, for the shared member readers.
    LoadContext& at(std::string_view path) {
        // There is one context for the whole file, so the returned reference points at this path
        // just until the next call of at or error. Pass it straight to a reader and don't keep it.
        ctx_.objectPath = std::string(path);
        ctx_.fieldPath.clear();
        return ctx_;
    }
    // Errors are never cleared here, so a single one anywhere in the file keeps this false to the
    // end.
    bool ok() const { return !ctx_.hasErrors(); }
    LoadContext& context() { return ctx_; }

private:
    LoadContext ctx_;
};

// Builds "/layers/0/states/1" from "/layers/0", "states" and 1. With an empty path the result is
// "/states/1", the leading-slash form that Report::error takes as a list element.
std::string indexed(std::string_view path, std::string_view field, std::size_t index) {
    return std::string(path) + "/" + std::string(field) + "/" + std::to_string(index);
}

std::string member(std::string_view path, std::string_view field) { return std::string(path) + "/" + std::string(field); }

// Formats with six significant digits and no trailing zeros, so a length of 1.5 reads "1.5" in a
// message; the longest such text fits well within the buffer.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Adapters from the reader's (path, field) form to the shared member readers.
// Unknown fields are refused, so a misspelt field is not silently ignored.
void checkFields(Report& r, const Json& obj, std::string_view path, std::initializer_list<std::string_view> known) {
    rejectUnknownMembers(obj, known, r.at(path));
}

bool requireObject(Report& r, const Json& j, std::string_view path, std::string_view field) {
    if (j.is_object()) return true;
    r.error(path, field, std::string("expected an object, found ") + j.type_name());
    return false;
}

const Json* findArray(Report& r, const Json& obj, std::string_view path, std::string_view field, bool required) {
    return findListMember(obj, field, r.at(path), required ? Presence::Required : Presence::Optional);
}

// Returns true when a usable string was stored. False covers an absent optional field as well as a
// bad one; the caller need not tell them apart, since a bad one is already in the report.
bool readString(Report& r, const Json& obj, std::string_view path, std::string_view field, std::string& out,
                bool required, bool allowEmpty = false) {
    // Reading into a local keeps the caller's default in place when the field is absent or
    // refused.
    std::string value;
    if (!readMember(obj, field, value, r.at(path), required ? Presence::Required : Presence::Optional)) return false;
    if (value.empty() && !allowEmpty) {
        r.error(path, field, "must not be empty");
        return false;
    }
    out = std::move(value);
    return true;
}

bool readNumber(Report& r, const Json& obj, std::string_view path, std::string_view field, float& out, bool required) {
    return readMember(obj, field, out, r.at(path), required ? Presence::Required : Presence::Optional);
}

bool readBool(Report& r, const Json& obj, std::string_view path, std::string_view field, bool& out) {
    return readMember(obj, field, out, r.at(path));
}

bool parseDocument(Report& r, std::string_view text, Json& out) {
    if (!parseDataDocument(text, out, r.context())) return false;
    // The document parsers look members up by key, which makes sense on an object alone, so an
    // array or a bare value stops here.
    if (!out.is_object()) {
        r.error("", "", "expected a JSON object at the top level");
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    std::string why;
    std::optional<std::string> text = contentSource().read(path, why);
    if (!text) return false;
    out = std::move(*text);
    return true;
}

// Log lines carry the bare file name: "anims/run.clip.json" is labelled "run.clip.json".
std::string fileLabel(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// ---------------------------------------------------------------- clips

bool parseInterpolation(Report& r, const Json& obj, std::string_view path, Interpolation& out) {
    std::string s;
    // An absent field is no failure: out keeps what the caller put there, which is Linear for a
    // curve and the curve's own default for a key.
    if (!readString(r, obj, path, "interpolation", s, false)) return true;
    if (s == "linear") out = Interpolation::Linear;
    else if (s == "smooth") out = Interpolation::Smooth;
    else if (s == "step") out = Interpolation::Step;
    else {
        r.error(path, "interpolation", "unknown interpolation " + inQuotes(s) + " (expected linear, smooth or step)");
        return false;
    }
    return true;
}

// Splits the property text into a kind and, for the two prefixed forms, a name: "float:glow" gives
// MaterialFloat and "glow". The three transform kinds leave the name as it was, which is empty for
// a new curve.
bool parseProperty(Report& r, std::string_view text, std::string_view path, PropertyKind& kind, std::string& name) {
    auto named = [&](std::string_view prefix, PropertyKind k) {
        // A text shorter than the prefix is no problem, because substr then returns the whole text
        // and the comparison fails.
        if (text.substr(0, prefix.size()) != prefix) return false;
        kind = k;
        name = std::string(text.substr(prefix.size()));
        // The prefix did match, so the lambda still returns true; otherwise the same text would
        // also be reported as an unknown property.
        if (name.empty()) r.error(path, "property", inQuotes(text) + " needs a name after the colon");
        return true;
    };
    if (text == "localPosition") kind = PropertyKind::LocalPosition;
    else if (text == "localRotation") kind = PropertyKind::LocalRotation;
    else if (text == "localScale") kind = PropertyKind::LocalScale;
    else if (!named("float:", PropertyKind::MaterialFloat) && !named("blendShape:", PropertyKind::BlendShapeWeight)) {
        r.error(path, "property",
                "unknown property " + inQuotes(text) +
                    " (expected localPosition, localRotation, localScale, float:<name> or blendShape:<name>)");
        return false;
    }
    return true;
}

// Reads "value" in the shape the curve's kind asks for and packs it into a vec4: one number for
// floats and blend shapes, three for positions and scales, and three Euler angles turned into a
// quaternion for rotations. The kind must therefore be known before any key is read.
bool parseKeyValue(Report& r, const Json& key, std::string_view path, PropertyKind kind, glm::vec4& out) {
    auto it = key.find("value");
    if (it == key.end()) {
        r.error(path, "value", "missing");
        return false;
    }
    const bool scalar = kind == PropertyKind::MaterialFloat || kind == PropertyKind::BlendShapeWeight;
    if (scalar) {
        float value = 0.0f;
        if (!readMember(key, "value", value, r.at(path))) return false;
        out = glm::vec4(value, 0, 0, 0);
        return true;
    }
    // The shape is checked here, ahead of the shared reader, so that the message can say that
    // rotations are given as Euler angles in degrees.
    if (!it->is_array() || it->size() != 3 ||
        !std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); })) {
        r.error(path, "value", kind == PropertyKind::LocalRotation ? "expected [x, y, z] Euler angles in degrees"
                                                                   : "expected an array of 3 numbers");
        return false;
    }
    glm::vec3 v(0.0f);
    if (!readMember(key, "value", v, r.at(path))) return false;  // numbers beyond float range
    if (kind == PropertyKind::LocalRotation) {
        // Files hold degrees but curves hold quaternions, so the conversion happens once at load.
        // For example [0, 90, 0] becomes about (0, 0.707, 0, 0.707) in x, y, z, w order.
        const glm::quat q = quatFromEulerDegrees(v);
        out = glm::vec4(q.x, q.y, q.z, q.w);
    } else {
        out = glm::vec4(v, 0.0f);
    }
    return true;
}

// Keys of one curve: the object holds "interpolation" (default for its keys) and "keys".
void parseKeys(Report& r, const Json& obj, std::string_view path, AnimationCurve& curve) {
    // Each key starts from this default and may replace it with its own "interpolation".
    Interpolation defaultInterp = Interpolation::Linear;
    // The result can be ignored because an unknown name is already in the report and leaves the
    // default at Linear.
    parseInterpolation(r, obj, path, defaultInterp);
    const Json* keys = findArray(r, obj, path, "keys", true);
    if (!keys) return;
    if (keys->empty()) r.error(path, "keys", "needs at least one key");
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const std::string kp = indexed(path, "keys", i);
        const Json& k = (*keys)[i];
        // The element's path is passed as a slash-led field, so the error points at the key
        // itself. The key is skipped and the rest are still checked.
        if (!requireObject(r, k, path, indexed("", "keys", i))) continue;
        checkFields(r, k, kp, {"time", "value", "interpolation"});
        Keyframe key;
        key.interpolation = defaultInterp;
        const bool timeOk = readNumber(r, k, kp, "time", key.time, true);
        parseInterpolation(r, k, kp, key.interpolation);
        parseKeyValue(r, k, kp, curve.kind, key.value);
        // Both time checks are skipped when the time could not be read, which avoids a second,
        // misleading error about the default value.
        if (timeOk && key.time < 0.0f) r.error(kp, "time", "must be >= 0");
        // Equal times are refused as well as falling ones, which keeps key times strictly
        // increasing: 0, 0.5, 0.5 fails at the third key.
        if (timeOk && !curve.keys.empty() && key.time <= curve.keys.back().time) {
            r.error(kp, "time", "must be greater than the previous key's time");
        }
        // A key with errors is added all the same so that checking goes on; the report voids the
        // clip in the end.
        curve.keys.push_back(key);
    }
}

// Zero for a curve without keys lets an absent root-motion curve take part in the length maximum
// without changing it.
float lastTime(const AnimationCurve& c) { return c.keys.empty() ? 0.0f : c.keys.back().time; }

void checkKeysWithin(Report& r, const AnimationCurve& c, std::string_view path, float length) {
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        // The small tolerance absorbs float rounding: with a length of 1 s a key at 1.000005
        // passes and one at 1.001 is refused.
        if (c.keys[i].time > length + 1e-5f) {
            r.error(indexed(path, "keys", i), "time", "is after the clip's length of " + number(length) + " s");
        }
    }
}

// Builds a clip in the order curves, events, root motion, length. The length is settled last
// because it may have to be inferred from the times read before it, and the checks against it need
// all keys and events in place.
std::shared_ptr<const AnimationClip> parseClipDocument(Report& r, const Json& doc) {
    auto clip = std::make_shared<AnimationClip>();
    checkFields(r, doc, "", {"name", "length", "loop", "curves", "events", "rootMotion"});
    readString(r, doc, "", "name", clip->name, true);
    // Zero means that no length is known yet. A given length that is not positive also stays here,
    // which skips the range checks further down after its one error.
    float length = 0.0f;
    const bool hasLength = readNumber(r, doc, "", "length", length, false);
    if (hasLength && length <= 0.0f) r.error("", "length", "must be > 0 seconds");
    readBool(r, doc, "", "loop", clip->loop);

    if (const Json* curves = findArray(r, doc, "", "curves", false)) {
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const std::string cp = indexed("", "curves", i);
            const Json& c = (*curves)[i];
            // The path starts with a slash, so passing it as the field makes the report point at
            // the element "/curves/0" rather than at a member.
            if (!requireObject(r, c, "", cp)) continue;
            checkFields(r, c, cp, {"path", "property", "interpolation", "keys"});
            AnimationCurve curve;
            readString(r, c, cp, "path", curve.path, false, /*allowEmpty=*/true);
            std::string property;
            // Without a known property the form of the key values is unknown too, so the curve is
            // dropped and its keys are not read.
            if (readString(r, c, cp, "property", property, true)) {
                if (!parseProperty(r, property, cp, curve.kind, curve.propertyName)) continue;
            } else {
                continue;
            }
            for (std::size_t j = 0; j < clip->curves.size(); ++j) {
                const AnimationCurve& o = clip->curves[j];
                // Two curves clash when object, kind and name all match, since both would drive
                // the same value. Two "float:" curves on one object with different names are fine.
                // The comparison runs against the curves accepted so far, so the later one gets
                // the error.
                if (o.path == curve.path && o.kind == curve.kind && o.propertyName == curve.propertyName) {
                    r.error(cp, "property",
                            "duplicates curves[" + std::to_string(j) + "] (" + property + " of " + inQuotes(curve.path) + ")");
                }
            }
            parseKeys(r, c, cp, curve);
            clip->curves.push_back(std::move(curve));
        }
    }

    if (const Json* events = findArray(r, doc, "", "events", false)) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string ep = indexed("", "events", i);
            const Json& e = (*events)[i];
            if (!requireObject(r, e, "", ep)) continue;
            checkFields(r, e, ep, {"time", "function", "int", "float", "string"});
            AnimationEvent ev;
            if (readNumber(r, e, ep, "time", ev.time, true) && ev.time < 0.0f) r.error(ep, "time", "must be >= 0");
            readString(r, e, ep, "function", ev.function, true);
            // Counts the argument fields that are present, readable or not, so an event with both
            // "int" and "float" is refused even if one of them has the wrong type.
            int arguments = 0;
            if (e.contains("int")) {
                ++arguments;
                if (readMember(e, "int", ev.intArgument, r.at(ep))) ev.argumentKind = EventArgumentKind::Integer;
            }
            if (auto it = e.find("float"); it != e.end()) {
                ++arguments;
                float f = 0.0f;
                // The argument kind is set after a successful read, so an event never claims an
                // argument that was not stored.
                if (readNumber(r, e, ep, "float", f, true)) {
                    ev.argumentKind = EventArgumentKind::Float;
                    ev.floatArgument = f;
                }
            }
            if (e.contains("string")) {
                ++arguments;
                // An empty string is a valid argument here, unlike for the function name.
                if (readString(r, e, ep, "string", ev.stringArgument, true, true)) ev.argumentKind = EventArgumentKind::String;
            }
            if (arguments > 1) r.error(ep, "", "takes at most one of int, float and string");
            clip->events.push_back(std::move(ev));
        }
    }

    if (auto it = doc.find("rootMotion"); it != doc.end()) {
        const std::string rp = "/rootMotion";
        if (requireObject(r, *it, "", rp)) {
            checkFields(r, *it, rp, {"path", "position", "rotation"});
            readString(r, *it, rp, "path", clip->rootMotion.path, false, true);
            // The kinds are fixed before parseKeys runs, because it picks the value format from
            // the curve's kind.
            clip->rootMotion.position.kind = PropertyKind::LocalPosition;
            clip->rootMotion.rotation.kind = PropertyKind::LocalRotation;
            // Both curves get a copy of the shared path, so that each is complete as an ordinary
            // curve.
            clip->rootMotion.position.path = clip->rootMotion.path;
            clip->rootMotion.rotation.path = clip->rootMotion.path;
            for (const char* field : {"position", "rotation"}) {
                auto f = it->find(field);
                // Either curve may be left out; the check after the loop asks for at least one
                // that has keys.
                if (f == it->end()) continue;
                const std::string fp = member(rp, field);
                if (!requireObject(r, *f, rp, field)) continue;
                checkFields(r, *f, fp, {"interpolation", "keys"});
                parseKeys(r, *f, fp, std::string_view(field) == "position" ? clip->rootMotion.position : clip->rootMotion.rotation);
            }
            if (!clip->rootMotion.present()) r.error(rp, "", "needs a position or a rotation curve");
            for (std::size_t j = 0; j < clip->curves.size(); ++j) {
                const AnimationCurve& c = clip->curves[j];
                // An ordinary curve clashes when it moves the same object in a way root motion
                // does too. A rotation curve on that object is allowed beside root motion that has
                // position keys alone.
                const bool clash = c.path == clip->rootMotion.path &&
                                   ((c.kind == PropertyKind::LocalPosition && !clip->rootMotion.position.keys.empty()) ||
                                    (c.kind == PropertyKind::LocalRotation && !clip->rootMotion.rotation.keys.empty()));
                if (clash) r.error(indexed("", "curves", j), "property", "animates what rootMotion already moves");
            }
        }
    }

    // Without a given length the clip ends at its latest key or event: curves ending at 1.2 s and
    // an event at 1.5 s give 1.5 s.
    if (!hasLength) {
        for (const AnimationCurve& c : clip->curves) length = std::max(length, lastTime(c));
        for (const AnimationEvent& e : clip->events) length = std::max(length, e.time);
        length = std::max({length, lastTime(clip->rootMotion.position), lastTime(clip->rootMotion.rotation)});
        // A single pose at time 0 gives no duration, so such a clip has to state its length.
        if (length <= 0.0f) r.error("", "length", "missing, and no key or event after time 0 to infer it from");
    }
    if (length > 0.0f) {
        // Reached with a positive length alone, so clip->length keeps its default rather than ever
        // taking zero or less.
        clip->length = length;
        for (std::size_t i = 0; i < clip->curves.size(); ++i) checkKeysWithin(r, clip->curves[i], indexed("", "curves", i), length);
        checkKeysWithin(r, clip->rootMotion.position, "/rootMotion/position", length);
        checkKeysWithin(r, clip->rootMotion.rotation, "/rootMotion/rotation", length);
        for (std::size_t i = 0; i < clip->events.size(); ++i) {
            if (clip->events[i].time > length + 1e-5f) {
                r.error(indexed("", "events", i), "time", "is after the clip's length of " + number(length) + " s");
            }
        }
    }
    // The errors gathered above are acted on here, so finalize works on a clip that passed all the
    // checks. It has to run before the return, after which the clip is shared as const.
    if (!r.ok()) return nullptr;
    clip->finalize();
    return clip;
}

// ---------------------------------------------------------------- controllers

struct PendingTransition {
    // Borrowed from the parsed document, which must outlive this entry.
    const Json* json;
    std::string path;
    // Points into a state's or layer's transition list, so that list, and the state and layer
    // vectors around it, must not be resized until the entry has been parsed.
    StateTransition* out;
    bool fromAnyState;
    // Index of the owning layer, whose states are the possible destinations.
    std::size_t layer;
};

// Leaves out untouched on an unknown word, and leaves the error message to the caller, who knows
// the path.
bool parseParameterType(std::string_view s, ParameterType& out) {
    if (s == "bool") out = ParameterType::Bool;
    else if (s == "int") out = ParameterType::Integer;
    else if (s == "float") out = ParameterType::Float;
    else if (s == "trigger") out = ParameterType::Trigger;
    else return false;
    return true;
}

bool parseConditionMode(std::string_view s, ConditionMode& out) {
    for (ConditionMode m : {ConditionMode::True, ConditionMode::False, ConditionMode::Greater, ConditionMode::Less,
                            ConditionMode::Equals, ConditionMode::NotEqual}) {
        // Compares with the names from conditionModeName instead of keeping a second list of
        // spellings here, so reading follows any change to those names.
        if (s == conditionModeName(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

// Works in dependent steps: the parameter gives the type, the type limits the modes, and both
// decide whether a threshold belongs. A failed step returns early because the later ones would
// have nothing sound to test against. Parameters must all be in ctrl before this runs.
void parseCondition(Report& r, const Json& c, const std::string& path, const AnimatorController& ctrl,
                    TransitionCondition& out) {
    checkFields(r, c, path, {"parameter", "mode", "threshold"});
    std::string name;
    if (!readString(r, c, path, "parameter", name, true)) return;
    out.parameter = ctrl.findParameter(name);
    if (out.parameter < 0) {
        r.error(path, "parameter", "unknown parameter " + inQuotes(name));
        return;
    }
    // The cast is valid because the negative result for an unknown name has returned above.
    const ParameterType type = ctrl.parameters[static_cast<std::size_t>(out.parameter)].type;
    std::string mode;
    const bool hasMode = readString(r, c, path, "mode", mode, false);
    const bool numeric = type == ParameterType::Integer || type == ParameterType::Float;
    if (!hasMode) {
        if (numeric) {
            r.error(path, "mode", std::string("missing (a ") + parameterTypeName(type) +
                                      " condition needs greater, less, equals or notEqual)");
            return;
        }
        // Bool and trigger conditions may omit the mode, which then means "is true" or "is set";
        // numeric ones have no such natural default.
        out.mode = ConditionMode::True;
    } else if (!parseConditionMode(mode, out.mode)) {
        r.error(path, "mode", "unknown mode " + inQuotes(mode) + " (expected true, false, greater, less, equals or notEqual)");
        return;
    }
    const bool boolMode = out.mode == ConditionMode::True || out.mode == ConditionMode::False;
    // Numbers take the four comparisons, bools take true or false, and a trigger takes true alone.
    // So "greater" on a bool and "false" on a trigger are both refused.
    if ((numeric && boolMode) || (type == ParameterType::Bool && !boolMode) ||
        (type == ParameterType::Trigger && out.mode != ConditionMode::True)) {
        r.error(path, "mode", inQuotes(mode) + " does not apply to the " + parameterTypeName(type) + " parameter " + inQuotes(name));
        return;
    }
    if (numeric) {
        if (!readNumber(r, c, path, "threshold", out.threshold, true)) return;
        // Thresholds are stored as floats even for int parameters, so a fraction has to be caught
        // here: 3.0 passes and 2.5 is refused.
        if (type == ParameterType::Integer && out.threshold != std::floor(out.threshold)) {
            r.error(path, "threshold", "expected a whole number for the int parameter " + inQuotes(name));
        }
    } else if (c.contains("threshold")) {
        r.error(path, "threshold", std::string("not used by a ") + parameterTypeName(type) + " condition");
    }
}

// Fills one transition whose place in the controller already exists. The destination is looked up
// by name in the given layer alone, so a transition cannot lead into another layer.
void parseTransition(Report& r, const PendingTransition& p, const AnimatorController& ctrl, const AnimatorLayer& layer) {
    const Json& t = *p.json;
    StateTransition& out = *p.out;
    checkFields(r, t, p.path,
                {"to", "conditions", "hasExitTime", "exitTime", "duration", "durationUnit", "offset", "consumesTriggers",
                 "canTransitionToSelf"});
    std::string to;
    if (readString(r, t, p.path, "to", to, true)) {
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == to) out.destination = static_cast<int>(i);
        }
        // A destination still negative after the search means that no state has this name.
        if (out.destination < 0) r.error(p.path, "to", "unknown state " + inQuotes(to) + " in layer " + inQuotes(layer.name));
    }
    if (const Json* conds = findArray(r, t, p.path, "conditions", false)) {
        // Sized up front so that each condition is parsed in place and keeps the index it has in
        // the file.
        out.conditions.resize(conds->size());
        for (std::size_t i = 0; i < conds->size(); ++i) {
            if (!requireObject(r, (*conds)[i], p.path, indexed("", "conditions", i))) continue;
            parseCondition(r, (*conds)[i], indexed(p.path, "conditions", i), ctrl, out.conditions[i]);
        }
    }
    readBool(r, t, p.path, "hasExitTime", out.hasExitTime);
    // hasExitTime has to be read before this, since an exit time without the flag is refused
    // rather than ignored.
    if (readNumber(r, t, p.path, "exitTime", out.exitTime, false)) {
        if (!out.hasExitTime) r.error(p.path, "exitTime", "given but hasExitTime is not true");
        if (out.exitTime < 0.0f) r.error(p.path, "exitTime", "must be >= 0 (normalised time)");
    }
    if (p.fromAnyState && out.hasExitTime) r.error(p.path, "hasExitTime", "any-state transitions have no exit time");
    // The && runs the range test just when a value was read, so an absent duration keeps its
    // default without a check.
    if (readNumber(r, t, p.path, "duration", out.duration, false) && out.duration < 0.0f) {
        r.error(p.path, "duration", "must be >= 0");
    }
    std::string unit;
    if (readString(r, t, p.path, "durationUnit", unit, false)) {
        if (unit == "seconds") out.durationInSeconds = true;
        else if (unit == "normalized") out.durationInSeconds = false;
        else r.error(p.path, "durationUnit", "unknown unit " + inQuotes(unit) + " (expected seconds or normalized)");
    }
    if (readNumber(r, t, p.path, "offset", out.offset, false) && (out.offset < 0.0f || out.offset > 1.0f)) {
        r.error(p.path, "offset", "must be within 0..1 (normalised time)");
    }
    readBool(r, t, p.path, "consumesTriggers", out.consumesTriggers);
    // A true result means the field was present, so any value of it, even false, is refused
    // outside an any-state transition.
    if (readBool(r, t, p.path, "canTransitionToSelf", out.canTransitionToSelf) && !p.fromAnyState) {
        r.error(p.path, "canTransitionToSelf", "only any-state transitions take it");
    }
    // With neither an exit time nor a condition, nothing would say when the transition is to be
    // taken.
    if (!out.hasExitTime && out.conditions.empty()) {
        r.error(p.path, "conditions", "a transition without an exit time needs at least one condition");
    }
}

// First pass over a list of transitions: reserves their places and queues them, and leaves their
// members to parseTransition.
void parseTransitionList(Report& r, const Json& obj, const std::string& path, std::string_view field,
                         std::vector<StateTransition>& out, bool fromAnyState, std::size_t layer,
                         std::vector<PendingTransition>& pending) {
    const Json* list = findArray(r, obj, path, field, false);
    if (!list) return;
    // The list gets its final size before any address is taken; growing it later would leave the
    // queued pointers dangling.
    out.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!requireObject(r, (*list)[i], path, indexed("", field, i))) continue;
        pending.push_back({&(*list)[i], indexed(path, field, i), &out[i], fromAnyState, layer});
    }
}

// Reads parameters, then layers with their states, then the queued transitions, then the default
// states. Conditions need the parameters, and transitions and default states need the finished
// state lists, so the order matters.
std::shared_ptr<const AnimatorController> parseControllerDocument(Report& r, const Json& doc, const ClipResolver& clips) {
    auto ctrl = std::make_shared<AnimatorController>();
    checkFields(r, doc, "", {"name", "parameters", "layers"});
    readString(r, doc, "", "name", ctrl->name, true);

    if (const Json* params = findArray(r, doc, "", "parameters", false)) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string pp = indexed("", "parameters", i);
            const Json& p = (*params)[i];
            if (!requireObject(r, p, "", pp)) continue;
            checkFields(r, p, pp, {"name", "type", "default"});
            ParameterDefinition def;
            // The new parameter is not in the list yet, so a hit means that an earlier one has the
            // same name.
            if (readString(r, p, pp, "name", def.name, true) && ctrl->findParameter(def.name) >= 0) {
                r.error(pp, "name", "duplicate parameter " + inQuotes(def.name));
            }
            std::string type;
            if (readString(r, p, pp, "type", type, true) && !parseParameterType(type, def.type)) {
                r.error(pp, "type", "unknown type " + inQuotes(type) + " (expected bool, int, float or trigger)");
            }
            if (p.contains("default")) {
                // The type decides how "default" is read and where it is stored, which is why it
                // is parsed first.
                switch (def.type) {
                    case ParameterType::Bool: readBool(r, p, pp, "default", def.defaultBool); break;
                    case ParameterType::Integer: readMember(p, "default", def.defaultInteger, r.at(pp)); break;
                    case ParameterType::Float: readNumber(r, p, pp, "default", def.defaultFloat, true); break;
                    case ParameterType::Trigger: r.error(pp, "default", "triggers always start unset"); break;
                }
            }
            ctrl->parameters.push_back(std::move(def));
        }
    }

    const Json* layers = findArray(r, doc, "", "layers", true);
    if (layers && layers->empty()) r.error("", "layers", "needs at least one layer");
    std::vector<PendingTransition> pending;
    // Holds the default state's name per layer until the states can be searched; an empty string
    // means that none was given.
    std::vector<std::string> defaultStates;
    if (layers) {
        // Layers, and the states below, are sized once and filled by index. Queued transitions
        // point into them, so neither vector may grow while the queue is in use.
        ctrl->layers.resize(layers->size());
        defaultStates.resize(layers->size());
        for (std::size_t li = 0; li < layers->size(); ++li) {
            const std::string lp = indexed("", "layers", li);
            const Json& l = (*layers)[li];
            AnimatorLayer& layer = ctrl->layers[li];
            if (!requireObject(r, l, "", lp)) continue;
            checkFields(r, l, lp, {"name", "weight", "defaultState", "states", "anyStateTransitions"});
            // A layer without a name is called after its index, such as "Layer 0"; readString
            // replaces this when a name is given.
            layer.name = "Layer " + std::to_string(li);
            readString(r, l, lp, "name", layer.name, false);
            if (readNumber(r, l, lp, "weight", layer.weight, false) && (layer.weight < 0.0f || layer.weight > 1.0f)) {
                r.error(lp, "weight", "must be within 0..1");
            }
            readString(r, l, lp, "defaultState", defaultStates[li], false);
            const Json* states = findArray(r, l, lp, "states", true);
            if (states && states->empty()) r.error(lp, "states", "needs at least one state");
            if (!states) continue;
            layer.states.resize(states->size());
            for (std::size_t si = 0; si < states->size(); ++si) {
                const std::string sp = indexed(lp, "states", si);
                const Json& s = (*states)[si];
                AnimatorStateDefinition& state = layer.states[si];
                if (!requireObject(r, s, lp, indexed("", "states", si))) continue;
                checkFields(r, s, sp, {"name", "clip", "speed", "loop", "acceptsAnyState", "transitions"});
                if (readString(r, s, sp, "name", state.name, true)) {
                    // Compares with the earlier states of this layer, so the same name may be used
                    // again in another layer.
                    for (std::size_t o = 0; o < si; ++o) {
                        if (layer.states[o].name == state.name) r.error(sp, "name", "duplicate state " + inQuotes(state.name));
                    }
                }
                // The clip is optional, and a state without one is accepted. A clip that is named
                // but not found is an error.
                if (readString(r, s, sp, "clip", state.clipName, false)) {
                    // An empty resolver finds nothing, so any clip name is then reported as
                    // unknown.
                    state.clip = clips ? clips(state.clipName) : nullptr;
                    if (!state.clip) r.error(sp, "clip", "unknown clip " + inQuotes(state.clipName));
                }
                readNumber(r, s, sp, "speed", state.speed, false);
                // A state loops as its clip does unless the state's own "loop" says otherwise, so
                // this line has to come before the read. Without a clip the default is false.
                state.loop = state.clip ? state.clip->loop : false;
                readBool(r, s, sp, "loop", state.loop);
                readBool(r, s, sp, "acceptsAnyState", state.acceptsAnyStateTransitions);
                parseTransitionList(r, s, sp, "transitions", state.transitions, false, li, pending);
            }
            parseTransitionList(r, l, lp, "anyStateTransitions", layer.anyStateTransitions, true, li, pending);
        }
    }
    // Transitions refer to states by name, so they are read once every state of the layer is known.
    for (const PendingTransition& p : pending) parseTransition(r, p, *ctrl, ctrl->layers[p.layer]);
    for (std::size_t li = 0; li < ctrl->layers.size(); ++li) {
        AnimatorLayer& layer = ctrl->layers[li];
        // With no name given, the layer keeps the default state it was constructed with.
        if (defaultStates[li].empty()) continue;
        // Cleared first so that a failed search shows as a negative index instead of leaving the
        // old value.
        layer.defaultState = -1;
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == defaultStates[li]) layer.defaultState = static_cast<int>(i);
        }
        if (layer.defaultState < 0) {
            r.error(indexed("", "layers", li), "defaultState", "unknown state " + inQuotes(defaultStates[li]));
        }
    }
    // The first layer has full weight whatever the file says; a weight given for it is still
    // checked for range above.
    if (!ctrl->layers.empty()) ctrl->layers[0].weight = 1.0f;
    if (!r.ok()) return nullptr;
    return ctrl;
}

// Reads a base controller's name and a map from original to replacement clip names, then has
// makeOverrideController build the result. The base must already be known to the resolver.
std::shared_ptr<const AnimatorController> parseOverrideDocument(Report& r, const Json& doc,
                                                                const ControllerResolver& controllers,
                                                                const ClipResolver& clips) {
    checkFields(r, doc, "", {"name", "base", "clips"});
    std::string name, baseName;
    readString(r, doc, "", "name", name, true);
    std::shared_ptr<const AnimatorController> base;
    if (readString(r, doc, "", "base", baseName, true)) {
        base = controllers ? controllers(baseName) : nullptr;
        if (!base) r.error("", "base", "unknown controller " + inQuotes(baseName));
    }
    std::vector<ClipOverride> overrides;
    auto it = doc.find("clips");
    if (it == doc.end()) {
        r.error("", "clips", "missing (expected an object of original clip name to replacement clip name)");
    } else if (!it->is_object()) {
        r.error("", "clips", "expected an object of original clip name to replacement clip name");
    } else {
        for (auto c = it->begin(); c != it->end(); ++c) {
            ClipOverride o;
            o.originalClip = c.key();
            // With no base there are no states to compare with, and the missing base has been
            // reported already.
            if (base) {
                bool used = false;
                for (const AnimatorLayer& l : base->layers) {
                    // Matching goes by the clip name stored in the base's states, so a misspelt
                    // original, or a clip that no state uses, is an error rather than an override
                    // without effect.
                    for (const AnimatorStateDefinition& s : l.states) used = used || s.clipName == o.originalClip;
                }
                if (!used) r.error("/clips", c.key(), "no state of " + inQuotes(baseName) + " plays this clip");
            }
            if (c->is_string()) {
                o.replacement = clips ? clips(c->get<std::string>()) : nullptr;
                if (!o.replacement) r.error("/clips", c.key(), "unknown clip " + inQuotes(c->get<std::string>()));
            } else if (!c->is_null()) {
                r.error("/clips", c.key(), "expected a clip name or null");
            }
            overrides.push_back(std::move(o));
        }
    }
    if (!r.ok()) return nullptr;
    // The base cannot be null here, because a missing or unknown one has put an error in the
    // report.
    return makeOverrideController(base, name, overrides);
}

// Shared frame of the text parsers. The report and the document live just for this call, so what
// parse returns must not point into either.
template <class T, class Parse>
std::shared_ptr<const T> parseWith(std::string_view text, std::string_view source, Parse&& parse) {
    Report r(source);
    Json doc;
    if (!parseDocument(r, text, doc)) return nullptr;
    return parse(r, doc);
}

// Reads the file and then follows the same path as text from memory. A file that cannot be read is
// logged directly, with its full path, since no Report exists yet.
template <class T, class Parse>
std::shared_ptr<const T> loadWith(const std::string& path, Parse&& parse) {
    std::string text;
    if (!readFile(path, text)) {
        log::error(path + ": cannot read the file");
        return nullptr;
    }
    return parseWith<T>(text, fileLabel(path), parse);
}

}  // namespace

// The text need not come from a file; sourceName is the label that its log lines carry.
std::shared_ptr<const AnimationClip> parseAnimationClip(std::string_view jsonText, std::string_view sourceName) {
    return parseWith<AnimationClip>(jsonText, sourceName, [](Report& r, const Json& d) { return parseClipDocument(r, d); });
}

std::shared_ptr<const AnimationClip> loadAnimationClip(const std::string& path) {
    return loadWith<AnimationClip>(path, [](Report& r, const Json& d) { return parseClipDocument(r, d); });
}

std::shared_ptr<const AnimatorController> parseAnimatorController(std::string_view jsonText, std::string_view sourceName,
                                                                  const ClipResolver& clips) {
    return parseWith<AnimatorController>(jsonText, sourceName,
                                         [&](Report& r, const Json& d) { return parseControllerDocument(r, d, clips); });
}

std::shared_ptr<const AnimatorController> loadAnimatorController(const std::string& path, const ClipResolver& clips) {
    // The clips that the states name must be resolvable during this call; there is no later step
    // that fills them in.
    return loadWith<AnimatorController>(path, [&](Report& r, const Json& d) { return parseControllerDocument(r, d, clips); });
}

// The result has the same type as an ordinary controller, so callers can store and use the two
// alike.
std::shared_ptr<const AnimatorController> parseAnimatorOverrideController(std::string_view jsonText,
                                                                          std::string_view sourceName,
                                                                          const ControllerResolver& controllers,
                                                                          const ClipResolver& clips) {
    return parseWith<AnimatorController>(
        jsonText, sourceName, [&](Report& r, const Json& d) { return parseOverrideDocument(r, d, controllers, clips); });
}

std::shared_ptr<const AnimatorController> loadAnimatorOverrideController(const std::string& path,
                                                                         const ControllerResolver& controllers,
                                                                         const ClipResolver& clips) {
    // Both resolvers are called while the document is parsed: one for the base, the other once for
    // each replacement given as a string.
    return loadWith<AnimatorController>(
        path, [&](Report& r, const Json& d) { return parseOverrideDocument(r, d, controllers, clips); });
}

}  // namespace engine::anim
