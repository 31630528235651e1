/*
 * Turns designer JSON into typed field values and reports failures through the LoadContext. The
 * number readers narrow in steps, int and unsigned going through the long long reader and float
 * through toFloat, while enums, records and data objects look up their TypeInfo in the
 * TypeRegistry. Object paths are not resolved on the spot: they are handed to the context with a
 * callback that fills the field once the target is known. Hook calls take two stages, first
 * compiled into calls plus their path texts, then copied into a hook with their targets deferred.
 * A caller that compiles without reading must run checkHookTargets itself to have the targets
 * checked against the prototype.
 */
#include "engine/core/FieldReaders.h"

#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCompiler.h"
#include "engine/core/ObjectCompiler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
const char* jsonTypeName(const Json& j) { return j.type_name(); }

// Returns false so that a reader can report and leave in one statement. Only the JSON type of the
// value is named, so [1, 2, 3] given to a vec2 reads "expected [x, y], found array".
bool fail(LoadContext& ctx, const char* expected, const Json& j) {
    ctx.error(std::string("expected ") + expected + ", found " + jsonTypeName(j));
    return false;
}

// Writes through a pointer to the first component, so `out` must have room for `count` consecutive
// floats, as the glm vectors passed here do. The length must match exactly; a shorter list is not
// padded. Components are stored as they are converted, so a caller that needs all or nothing reads
// into a local first, as the quaternion reader does.
bool readFloats(const Json& j, float* out, size_t count, LoadContext& ctx, const char* expected) {
    if (!j.is_array() || j.size() != count) return fail(ctx, expected, j);
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return fail(ctx, expected, j);
        std::string why;
        const std::optional<float> v = toFloat(j[i], why);
        // The text in `why` is dropped for a message that also names the shape wanted. The element
        // is known to be a number here, so only the range can have failed.
        if (!v) {
            ctx.error(std::string("expected ") + expected + " within float range, found " + j[i].dump());
            return false;
        }
        out[i] = *v;
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; the caller has to test for the
// negative value before using the result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool readField(const Json& j, bool& value, LoadContext& ctx) {
    if (!j.is_boolean()) return fail(ctx, "true or false", j);
    value = j.get<bool>();
    return true;
}

std::optional<long long> toInteger(const Json& j, std::string& why) {
    // The library stores non-negative integers as unsigned, so a value above the long long maximum
    // must be caught before the conversion below, which would wrap it to a negative number.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                   std::numeric_limits<long long>::max())) {
        why = "integer " + j.dump() + " is out of range";
        return std::nullopt;
    }
    // True for unsigned integers as well, which the test above has limited to the signed range.
    if (j.is_number_integer()) return j.get<long long>();
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A float counts as an integer when it has no fraction: 3.0 gives 3, while 3.5 falls
        // through to the error. The limit of 9.0e15 is just under 2^53, below which a double holds
        // every whole number exactly, and it also keeps infinity away from the cast.
        if (d == std::floor(d) && std::abs(d) < 9.0e15) return static_cast<long long>(d);
    }
    why = std::string("expected an integer, found ") + jsonTypeName(j);
    return std::nullopt;
}

bool readField(const Json& j, long long& value, LoadContext& ctx) {
    std::string why;
    const std::optional<long long> v = toInteger(j, why);
    if (!v) {
        ctx.error(why);
        return false;
    }
    value = *v;
    return true;
}

bool readField(const Json& j, int& value, LoadContext& ctx) {
    long long v = 0;
    if (!readField(j, v, ctx)) return false;
    // The range is tested on the wide value because narrowing first would hide the overflow:
    // 3000000000 fits long long but not int. The field keeps its old value on failure.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ctx.error("integer " + std::to_string(v) + " does not fit 32 bits");
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool readField(const Json& j, unsigned& value, LoadContext& ctx) {
    long long v = 0;
    if (!readField(j, v, ctx)) return false;
    // Both sides are compared as long long, so 4294967295 is accepted and 4294967296 is refused.
    // Negative numbers are refused rather than wrapped.
    if (v < 0 || v > std::numeric_limits<unsigned>::max()) {
        ctx.error("integer " + std::to_string(v) + " is not an unsigned 32-bit value");
        return false;
    }
    value = static_cast<unsigned>(v);
    return true;
}

bool readField(const Json& j, double& value, LoadContext& ctx) {
    if (!j.is_number()) return fail(ctx, "a number", j);
    value = j.get<double>();
    return true;
}

std::optional<float> toFloat(const Json& j, std::string& why) {
    if (!j.is_number()) {
        why = std::string("expected a number, found ") + jsonTypeName(j);
        return std::nullopt;
    }
    const double d = j.get<double>();
    // Written as a negated <= so that NaN, for which every comparison is false, is refused
    // together with values such as 1e39. The test is made on the double because casting one beyond
    // float range is undefined.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) {
        why = "expected a number within float range, found " + j.dump();
        return std::nullopt;
    }
    return static_cast<float>(d);
}

bool readField(const Json& j, float& value, LoadContext& ctx) {
    std::string why;
    const std::optional<float> v = toFloat(j, why);
    if (!v) {
        ctx.error(why);
        return false;
    }
    value = *v;
    return true;
}

bool readField(const Json& j, std::string& value, LoadContext& ctx) {
    if (!j.is_string()) return fail(ctx, "a string", j);
    value = j.get<std::string>();
    return true;
}

bool readField(const Json& j, glm::vec2& value, LoadContext& ctx) {
    return readFloats(j, &value.x, 2, ctx, "[x, y]");
}

bool readField(const Json& j, glm::vec3& value, LoadContext& ctx) {
    return readFloats(j, &value.x, 3, ctx, "[x, y, z]");
}

// Accepts three spellings: a hex string, a list of three with alpha set to 1, and a list of four.
// Any other list length or JSON type reaches the last readFloats call, which reports the error.
bool readField(const Json& j, glm::vec4& value, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1, so the six-digit form is opaque.
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each pair of digits is one channel, so 7 characters give 3 rounds and 9 give 4. For
            // "#FF8000" the pairs are FF, 80 and 00, which become 1.0, 128 / 255 = about 0.502 and
            // 0.0. A bad digit only clears `ok`; the channels computed from it are never stored in
            // `value`.
            for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                const int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
                if (hi < 0 || lo < 0) ok = false;
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                value = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        ctx.error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        return false;
    }
    if (j.is_array() && j.size() == 3) {
        if (!readFloats(j, &value.x, 3, ctx, "[r, g, b] or [r, g, b, a]")) return false;
        value.w = 1.0f;
        return true;
    }
    return readFloats(j, &value.x, 4, ctx, "[r, g, b, a]");
}

// The angles go into a local first, so a malformed list leaves the rotation untouched.
bool readField(const Json& j, glm::quat& value, LoadContext& ctx) {
    glm::vec3 degrees;
    if (!readFloats(j, &degrees.x, 3, ctx, "Euler degrees [x, y, z]")) return false;
    const glm::vec3 r = glm::radians(degrees);
    // Quaternion products apply from right to left: the turn about Z comes first, then X, then Y.
    // The order matters as soon as two angles are non-zero, so changing it would alter existing
    // rotations in the data; [0, 90, 0] is a plain quarter turn about Y either way.
    value = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
            glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return true;
}

// JSON null clears the field and counts as success. A path that cannot be loaded also leaves it
// null, since the result is assigned before it is tested, but reports an error and returns false.
bool readField(const Json& j, std::shared_ptr<const Template>& value, LoadContext& ctx) {
    if (j.is_null()) {
        value.reset();
        return true;
    }
    if (!j.is_string()) return fail(ctx, "a template path", j);
    value = ctx.loadTemplate(j.get<std::string>());
    if (!value) {
        ctx.error("template \"" + j.get<std::string>() + "\" could not be loaded");
        return false;
    }
    return true;
}

// A registered enum takes one of its names or one of its listed numbers, and both must match an
// entry exactly. An enum without a TypeInfo has no names to match, so only an integer is accepted
// for it and no list limits the value.
bool readEnum(const Json& j, std::type_index type, int& value, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (info)
            for (const auto& [name, number] : info->enumValues)
                if (number == v) {
                    value = number;
                    return true;
                }
        if (!info) {
            value = static_cast<int>(v);
            return true;
        }
        ctx.error("value " + std::to_string(v) + " is not a " + info->name);
        return false;
    }
    if (j.is_string() && info) {
        const std::string s = j.get<std::string>();
        for (const auto& [name, number] : info->enumValues)
            if (name == s) {
                value = number;
                return true;
            }
        std::string options;
        // All valid names go into the message, separated by commas, so a misspelt value can be
        // corrected from the error alone.
        for (const auto& [name, number] : info->enumValues) options += (options.empty() ? "" : ", ") + name;
        ctx.error("\"" + s + "\" is not a " + info->name + " (one of: " + options + ")");
        return false;
    }
    // The temporary string behind c_str() lives until the end of this full expression, so the
    // pointer stays valid for the whole call to fail.
    return fail(ctx, info ? ("a " + info->name + " name or number").c_str() : "an integer", j);
}

// `record` is untyped, so `type` must be the exact type of the object it points at; the template
// readField guarantees this by taking both from the same T.
bool readRecord(const Json& j, std::type_index type, void* record, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || info->kind != TypeKind::Record) {
        ctx.error(std::string("the record type ") + type.name() + " is not registered");
        return false;
    }
    if (!j.is_object()) return fail(ctx, ("a " + info->name + " object").c_str(), j);
    return readFields(j, *info, record, ctx, {});
}

// The concrete class comes from the "type" key and `base` only limits the choice. JSON null gives
// nullptr with no message.
std::unique_ptr<DataObject> readDataObject(const Json& j, std::type_index base, LoadContext& ctx) {
    const TypeRegistry& registry = TypeRegistry::instance();
    const TypeInfo* baseInfo = registry.find(base);
    const std::string baseName = baseInfo ? baseInfo->name : "data object";
    if (j.is_null()) return nullptr;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.error("expected {\"type\": \"<a " + baseName + " type>\", ...fields}");
        return nullptr;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = registry.find(typeName);
    if (!info || info->kind != TypeKind::DataObject) {
        ctx.error("unknown type \"" + typeName + "\"");
        return nullptr;
    }
    // Without a TypeInfo for the base this test is skipped; the dynamic_cast in the calling
    // readField then decides whether the object fits.
    if (baseInfo && !info->derivesFrom(*baseInfo)) {
        ctx.error("\"" + typeName + "\" is not a " + baseName);
        return nullptr;
    }
    // An empty factory is how a type that cannot be instantiated is recognised.
    if (!info->createDataObject) {
        ctx.error("\"" + typeName + "\" is abstract");
        return nullptr;
    }
    std::unique_ptr<DataObject> object = info->createDataObject();
    const std::string outer = ctx.fieldPath;
    // Marks how many references were pending before the fields are read, so that a failure can
    // drop exactly those this object added and leave earlier ones alone.
    const size_t mark = ctx.pendingReferences();
    // "type" is passed along because it selects the class and is not a field of the object.
    const bool ok = readFields(j, *info, object.get(), ctx, {"type"});
    ctx.fieldPath = outer;
    if (!ok) {
        // The object dies here: references read into its fields must not be resolved later.
        ctx.dropReferencesSince(mark);
        return nullptr;
    }
    return object;
}

bool isJsonArray(const Json& j) { return j.is_array(); }
// A value that is no list has size 0, so a loop over it does nothing.
size_t jsonArraySize(const Json& j) { return j.is_array() ? j.size() : 0; }
// There is no bounds check: `j` must be an array and `index` below jsonArraySize(j).
const Json& jsonArrayAt(const Json& j, size_t index) { return j[index]; }

bool expectArray(const Json& j, LoadContext& ctx) {
    if (j.is_array()) return true;
    return fail(ctx, "a list", j);
}

bool isJsonNull(const Json& j) { return j.is_null(); }

// Null is settled at once by calling `accept` with nullptr, which for a Ref resets it. A path is
// deferred, and `accept` runs later, so whatever it points at must still exist at the same address
// by then.
void readReference(const Json& j, LoadContext& ctx, std::function<bool(SceneObject*, std::string&)> accept,
                   LoadContext::Accepts accepts) {
    if (j.is_null()) {
        std::string unused;
        accept(nullptr, unused);
        return;
    }
    if (!j.is_string()) {
        fail(ctx, "an object path", j);
        return;
    }
    ctx.deferReference(j.get<std::string>(), std::move(accept), std::move(accepts));
}

// Null is an error here, so compileValue handles it before calling. The location is stored with
// the path because the reference is resolved later, in each copy, when the context no longer
// stands at this field.
std::shared_ptr<const ReferenceSite> compileReferenceSite(const Json& j, LoadContext::Accepts accepts, LoadContext& ctx) {
    if (!j.is_string()) {
        fail(ctx, "an object path", j);
        return nullptr;
    }
    auto site = std::make_shared<ReferenceSite>(ReferenceSite{j.get<std::string>(), ctx.location()});
    ctx.checkReference(site->path, std::move(accepts));
    return site;
}

FieldApply readAgainForEachCopy(FieldRead read, const Json& j, LoadContext& ctx) {
    // The data is copied because the returned function outlives `j`. It is held by shared_ptr so
    // that copying the function does not copy the JSON again.
    auto data = std::make_shared<const Json>(j);
    auto where = std::make_shared<const LoadContext::Location>(ctx.here());
    // The context used inside is the one passed for each copy, not the one of the compile. It is
    // moved to the stored location so that messages name the place in the data, then moved back so
    // that the steps after this one report their own place.
    return [read = std::move(read), data, where](void* self, LoadContext& ctx) {
        const LoadContext::Location outer = ctx.here();
        ctx.moveTo(*where);
        read(self, *data, ctx);
        ctx.moveTo(outer);
    };
}

// The pointer refers to text owned by the registry entry or by the type's run-time information, so
// callers must not free it. An unregistered type gives the implementation's own name, which may
// not be readable.
const char* registeredTypeName(std::type_index type) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    return info ? info->name.c_str() : type.name();
}

// ---- hook calls ----------------------------------------------------------------------------

struct CompiledHookCalls {
    struct Site {
        std::string target;
        std::optional<std::string> argumentPath;  // an object argument
        std::optional<std::string> sourceTarget;  // the target of the call answering the argument
        std::string where;
    };
    std::vector<HookCall> calls;  // bound to type, method and constant argument; no targets yet
    std::vector<Site> sites;
};

namespace {
// The component type and method of a call; the wanted argument kind, or nullopt after an error.
std::optional<HookArgumentKind> compileHookMethod(const Json& c, HookCall& call, LoadContext& ctx) {
    // With no "component" the call goes to the scene object itself. componentType and method then
    // stay unset, and the later steps take a null componentType to mean that any object will do as
    // target.
    std::string typeName = "SceneObject";
    if (auto it = c.find("component"); it != c.end()) {
        if (!ctx.atField("component", [&] { return it->is_string() || fail(ctx, "a component type name", *it); })) return std::nullopt;
        typeName = it->get<std::string>();
    }
    // Both callers have checked that "method" exists and is a string; indexing a const JSON object
    // with a missing key is undefined.
    const std::string method = c["method"].get<std::string>();
    if (typeName == "SceneObject") {
        if (method == "SetActive") return HookArgumentKind::Bool;
        ctx.error("a scene object has no method \"" + method + "\" (only SetActive)");
        return std::nullopt;
    }
    const TypeInfo* info = TypeRegistry::instance().find(typeName);
    if (!info) {
        ctx.error("unknown component type \"" + typeName + "\"");
        return std::nullopt;
    }
    const MethodInfo* found = info->findMethod(method);
    if (!found) {
        ctx.error(typeName + " has no method \"" + method + "\" callable from data");
        return std::nullopt;
    }
    call.componentType = info;
    // The call holds the method by shared pointer to its own const copy, separate from the entry
    // found in the registry.
    call.method = std::make_shared<const MethodInfo>(*found);
    return found->argument;
}

// Returns false without a message; the caller reports it with the method name. The match is
// stricter than for fields: an Int argument written as 3.0 is refused, while a Float argument may
// be written as 3. An object path is only stored in `site`, since its id is not known until the
// path is resolved, and null leaves the path unset so nothing is resolved.
bool compileHookArgument(const Json* arg, HookArgumentKind wanted, HookCall& call, CompiledHookCalls::Site& site) {
    switch (wanted) {
        case HookArgumentKind::None: return !arg || arg->is_null();
        case HookArgumentKind::Bool: if (!arg || !arg->is_boolean()) return false; call.argument = arg->get<bool>(); return true;
        case HookArgumentKind::Int: if (!arg || !arg->is_number_integer()) return false; call.argument = arg->get<int>(); return true;
        case HookArgumentKind::Float: if (!arg || !arg->is_number()) return false; call.argument = arg->get<float>(); return true;
        case HookArgumentKind::String: if (!arg || !arg->is_string()) return false; call.argument = arg->get<std::string>(); return true;
        case HookArgumentKind::Object:
            if (!arg || !(arg->is_string() || arg->is_null())) return false;
            if (arg->is_string()) site.argumentPath = arg->get<std::string>();
            return true;
    }
    return false;
}

// {"resultOf": {"target": path, "component": type, "method": name}}: a method of no parameter
// whose answer fits the argument the call takes.
bool compileArgumentSource(const Json& arg, HookArgumentKind wanted, HookCall& call, CompiledHookCalls::Site& site,
                           LoadContext& ctx) {
    const auto it = arg.find("resultOf");
    const Json* c = it != arg.end() ? &*it : nullptr;
    // The order of the tests matters, as each one makes the next access valid. A size other than 1
    // refuses extra keys beside "resultOf", and an "argument" inside it is allowed only when null.
    if (arg.size() != 1 || !c || !c->is_object() || !c->contains("target") || !(*c)["target"].is_string() ||
        !c->contains("method") || !(*c)["method"].is_string() || (c->contains("argument") && !(*c)["argument"].is_null())) {
        ctx.error("\"argument\" must be a value or {\"resultOf\": {\"target\": path, \"component\": type, "
                  "\"method\": name}} with no argument of its own");
        return false;
    }
    HookCall source;
    if (!compileHookMethod(*c, source, ctx)) return false;
    // SetActive on a scene object leaves the method unset, so it is refused here as well.
    if (!source.method || !source.method->answer) {
        ctx.error(source.componentTypeName() + "." + source.methodName() + " answers nothing, so it cannot give " +
                  call.methodName() + " its argument");
        return false;
    }
    const HookArgumentKind answer = source.method->result;
    // The kinds must be equal, with one widening allowed: an Int answer may feed a Float argument,
    // but a Float answer may not feed an Int.
    if (answer != wanted && !(wanted == HookArgumentKind::Float && answer == HookArgumentKind::Int)) {
        ctx.error(source.componentTypeName() + "." + source.methodName() + " answers " + hookArgumentKindName(answer) +
                  " but " + call.methodName() + " takes " + hookArgumentKindName(wanted));
        return false;
    }
    // The path and the source call are stored together. Later code relies on this pairing: when
    // sourceTarget is set, argumentSource.front() exists.
    site.sourceTarget = (*c)["target"].get<std::string>();
    call.argumentSource.push_back(std::move(source));
    return true;
}

bool compileHookCall(const Json& c, HookCall& call, CompiledHookCalls::Site& site, LoadContext& ctx) {
    // {"target": "/UI", "component": "UIManager", "method": "ShowCanvas", "argument": 3}
    if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c["method"].is_string()) {
        ctx.error("expected {\"target\": path, \"component\": type, \"method\": name, \"argument\": value}");
        return false;
    }
    const std::optional<HookArgumentKind> wanted = compileHookMethod(c, call, ctx);
    if (!wanted) return false;
    // A bad argument does not end the function, so a bad target in the same call is reported in
    // the same pass.
    bool ok = true;
    const Json* arg = c.contains("argument") ? &c["argument"] : nullptr;
    // An object is read as a "resultOf" source only when the method takes an argument. For a
    // method that takes none it goes to compileHookArgument, which refuses it.
    if (arg && arg->is_object() && *wanted != HookArgumentKind::None) {
        ok = compileArgumentSource(*arg, *wanted, call, site, ctx);
    } else if (!compileHookArgument(arg, *wanted, call, site)) {
        ctx.error(std::string("\"argument\" must be ") + hookArgumentKindName(*wanted) + " for " + call.methodName());
        ok = false;
    }
    if (!c["target"].is_string()) {
        ctx.error("\"target\" must be an object path");
        return false;
    }
    site.target = c["target"].get<std::string>();
    site.where = ctx.location();
    return ok;
}

// A null type stands for a call on the scene object itself, which every prototype satisfies.
bool acceptsHookTarget(const TypeInfo* type, const ObjectPrototype& target, std::string& whyNot) {
    return !type || target.hasComponent(*type, whyNot);
}
}  // namespace

std::shared_ptr<const CompiledHookCalls> compileHookCalls(const Json& j, LoadContext& ctx) {
    if (!expectArray(j, ctx)) return nullptr;
    auto compiled = std::make_shared<CompiledHookCalls>();
    // An empty list gives a result with no calls, which is valid and distinct from the nullptr of
    // a failure.
    compiled->calls.resize(j.size());
    compiled->sites.resize(j.size());
    const std::string outer = ctx.fieldPath;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.fieldPath = outer + "[" + std::to_string(i) + "]";
        // The call stands to the left of && so that it still runs after an earlier failure and
        // every malformed entry is reported. With the path "onClick", the second entry reports at
        // "onClick[1]".
        ok = compileHookCall(j[i], compiled->calls[i], compiled->sites[i], ctx) && ok;
    }
    ctx.fieldPath = outer;
    if (!ok) return nullptr;
    return compiled;
}

void checkHookTargets(const CompiledHookCalls& compiled, LoadContext& ctx) {
    for (size_t i = 0; i < compiled.calls.size(); ++i) {
        const CompiledHookCalls::Site& site = compiled.sites[i];
        const TypeInfo* type = compiled.calls[i].componentType;
        // The stored location is passed because the context has already left the individual call.
        // The callback keeps only the type pointer, not the compiled call.
        ctx.checkReference(site.target, [type](const ObjectPrototype& target, std::string& whyNot) {
            return acceptsHookTarget(type, target, whyNot);
        }, site.where);
        // The empty check means that any object is accepted as an argument.
        if (site.argumentPath) ctx.checkReference(*site.argumentPath, {}, site.where);
        if (site.sourceTarget) {
            // The object asked for the argument needs the source's component type, which can
            // differ from that of the call it feeds.
            const TypeInfo* asked = compiled.calls[i].argumentSource.front().componentType;
            ctx.checkReference(*site.sourceTarget, [asked](const ObjectPrototype& target, std::string& whyNot) {
                return acceptsHookTarget(asked, target, whyNot);
            }, site.where);
        }
    }
}

namespace {
// The returned function keeps a raw pointer to the call, so the call must not move before the
// reference is resolved. A null object clears the target and succeeds, and a call without a
// component type needs only the target; otherwise bindHookCall has to find the component on the
// object.
LoadContext::Assign assignHookTarget(HookCall* call) {
    return [call](SceneObject* o, std::string& whyNot) {
        call->target = Ref<SceneObject>(o);
        if (!o || !call->componentType || bindHookCall(*call, *o)) return true;
        whyNot = "has no " + call->componentType->name;
        return false;
    };
}
}  // namespace

void bindHookCalls(const CompiledHookCalls& compiled, std::vector<HookCall>& calls, LoadContext& ctx,
                   bool compiledOutlivesLoad) {
    // Replaces whatever the hook held. From here until the deferred references are resolved, this
    // vector must not be resized, because the callbacks below point at its elements.
    calls = compiled.calls;
    for (size_t i = 0; i < calls.size(); ++i) {
        HookCall* call = &calls[i];
        const CompiledHookCalls::Site& site = compiled.sites[i];
        // An object argument is stored as an id, and a null object gives a default ObjectId.
        LoadContext::Assign argument = [call](SceneObject* o, std::string&) {
            call->argument = o ? o->id() : ObjectId{};
            return true;
        };
        // The source lives inside the call, and `calls` is not resized again: both pointers hold.
        HookCall* source = site.sourceTarget ? &call->argumentSource.front() : nullptr;
        // Here the paths are borrowed, so the caller must keep `compiled` alive until they are
        // resolved; compileValue does so by capturing the shared pointer in its FieldApply. No
        // checks are passed, as checkHookTargets has already recorded them.
        if (compiledOutlivesLoad) {
            ctx.deferCompiledReference(site.target, site.where, assignHookTarget(call));
            if (site.argumentPath) ctx.deferCompiledReference(*site.argumentPath, site.where, std::move(argument));
            if (source) ctx.deferCompiledReference(*site.sourceTarget, site.where, assignHookTarget(source));
            continue;
        }
        auto accepts = [](const TypeInfo* type) {
            return [type](const ObjectPrototype& t, std::string& whyNot) { return acceptsHookTarget(type, t, whyNot); };
        };
        // On this path the checks have not been recorded yet, so they are passed along with each
        // reference.
        ctx.deferReferenceAt(site.target, site.where, assignHookTarget(call), accepts(call->componentType));
        if (site.argumentPath) ctx.deferReferenceAt(*site.argumentPath, site.where, std::move(argument));
        if (source) ctx.deferReferenceAt(*site.sourceTarget, site.where, assignHookTarget(source), accepts(source->componentType));
    }
}

bool readHookCalls(const Json& j, std::vector<HookCall>& calls, LoadContext& ctx) {
    std::shared_ptr<const CompiledHookCalls> compiled = compileHookCalls(j, ctx);
    if (!compiled) {
        // One malformed call empties the whole list, so a hook never keeps part of its calls or
        // those it had before.
        calls.clear();
        return false;
    }
    // `compiled` is released when this function returns, so its paths must not be borrowed; hence
    // false.
    bindHookCalls(*compiled, calls, ctx, false);
    return true;
}

}  // namespace engine
