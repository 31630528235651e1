/*
 * Looks up single members of a JSON object, converts them with the field readers and reports
 * problems at the member's own path. The typed readMember overloads share one template, which
 * separates absent from invalid and stores the value only after a successful read. The list lookup
 * and the unknown-field check report through the same context, so a caller can go on after a bad
 * member and gather several errors.
 */
#include "engine/core/DataMembers.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/FieldReaders.h"

namespace engine {

namespace {

// What each field type is called in a "missing" report.
const char* expectedOf(const bool&) { return "true or false"; }
// The argument only selects the overload; its value is never read.
const char* expectedOf(const int&) { return "an integer"; }
const char* expectedOf(const float&) { return "a number"; }
const char* expectedOf(const double&) { return "a number"; }
const char* expectedOf(const std::string&) { return "a string"; }
const char* expectedOf(const glm::vec2&) { return "[x, y]"; }
const char* expectedOf(const glm::vec3&) { return "[x, y, z]"; }

template <class T>
bool readMemberAs(const Json& object, std::string_view name, T& out, LoadContext& ctx, Presence presence) {
    const auto it = object.find(name);
    // A member that is present but null is not absent: it goes on to the field reader.
    if (it == object.end()) {
        if (presence == Presence::Required) reportMember(ctx, name, std::string("missing (expected ") + expectedOf(out) + ")");
        return false;
    }
    // Reading into a copy keeps `out` intact even if a reader fails partway, say after taking x
    // from [1, "a"].
    T value = out;
    if (!ctx.atField(std::string(name), [&] { return readField(*it, value, ctx); })) return false;
    out = std::move(value);
    return true;
}

}  // namespace

bool readMember(const Json& object, std::string_view name, bool& out, LoadContext& ctx, Presence presence) {
    return readMemberAs(object, name, out, ctx, presence);
}
bool readMember(const Json& object, std::string_view name, int& out, LoadContext& ctx, Presence presence) {
    return readMemberAs(object, name, out, ctx, presence);
}
bool readMember(const Json& object, std::string_view name, float& out, LoadContext& ctx, Presence presence) {
    return readMemberAs(object, name, out, ctx, presence);
}
bool readMember(const Json& object, std::string_view name, double& out, LoadContext& ctx, Presence presence) {
    return readMemberAs(object, name, out, ctx, presence);
}
bool readMember(const Json& object, std::string_view name, std::string& out, LoadContext& ctx, Presence presence) {
    return readMemberAs(object, name, out, ctx, presence);
}
bool readMember(const Json& object, std::string_view name, glm::vec2& out, LoadContext& ctx, Presence presence) {
    return readMemberAs(object, name, out, ctx, presence);
}
bool readMember(const Json& object, std::string_view name, glm::vec3& out, LoadContext& ctx, Presence presence) {
    return readMemberAs(object, name, out, ctx, presence);
}

const Json* findListMember(const Json& object, std::string_view name, LoadContext& ctx, Presence presence) {
    const auto it = object.find(name);
    if (it == object.end()) {
        if (presence == Presence::Required) reportMember(ctx, name, "missing (expected a list)");
        return nullptr;
    }
    if (!ctx.atField(std::string(name), [&] { return expectArray(*it, ctx); })) return nullptr;
    // Points into `object`, so it is valid only while `object` lives and stays unmodified.
    return &*it;
}

void reportMember(LoadContext& ctx, std::string_view name, std::string_view message) {
    ctx.atField(std::string(name), [&] {
        ctx.error(message);
        return false;
    });
}

bool rejectUnknownMembers(const Json& object, std::initializer_list<std::string_view> known, LoadContext& ctx) {
    bool ok = true;
    // Goes on after a hit so that one pass reports every stray member: with `known` {"time"}, the
    // members "time", "comment" and "tiem" give one report and false. `object` must not be a list
    // with elements, since key() throws on those.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "comment" || std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
        reportMember(ctx, it.key(), "unknown field");
        ok = false;
    }
    return ok;
}

}  // namespace engine
