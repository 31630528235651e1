#pragma once
// Reading the members of one object of a side data file (clips, controllers, particle settings,
// haptic clips, input scripts) with the field readers, so that every file reports a bad value
// alike: "<file>: /pointer/to/object.member: expected a number, found string".
// The caller puts the object's JSON pointer in `ctx.objectPath` ("" for the document itself).

#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/LoadContext.h"

namespace engine {

enum class Presence { Optional, Required };

/// Reads member `name` of `object` into `out`. True when present and valid; false when absent
/// (reported as "missing (expected …)" only when required) or invalid (reported). `out` keeps
/// its value unless the read succeeds.
bool readMember(const Json& object, std::string_view name, bool& out, LoadContext& ctx,
                Presence presence = Presence::Optional);
bool readMember(const Json& object, std::string_view name, int& out, LoadContext& ctx,
                Presence presence = Presence::Optional);
bool readMember(const Json& object, std::string_view name, float& out, LoadContext& ctx,
                Presence presence = Presence::Optional);
bool readMember(const Json& object, std::string_view name, double& out, LoadContext& ctx,
                Presence presence = Presence::Optional);
bool readMember(const Json& object, std::string_view name, std::string& out, LoadContext& ctx,
                Presence presence = Presence::Optional);
bool readMember(const Json& object, std::string_view name, glm::vec2& out, LoadContext& ctx,
                Presence presence = Presence::Optional);
bool readMember(const Json& object, std::string_view name, glm::vec3& out, LoadContext& ctx,
                Presence presence = Presence::Optional);

/// Member `name` of `object` when it is a list; null when absent (reported when required) or
/// not a list (reported).
const Json* findListMember(const Json& object, std::string_view name, LoadContext& ctx,
                           Presence presence = Presence::Optional);

/// Reports `message` at member `name` of the object at `ctx.objectPath`.
void reportMember(LoadContext& ctx, std::string_view name, std::string_view message);

/// Reports every member of `object` not named in `known` as "unknown field" ("comment" is
/// always allowed); true when there is none.
bool rejectUnknownMembers(const Json& object, std::initializer_list<std::string_view> known, LoadContext& ctx);

}  // namespace engine
