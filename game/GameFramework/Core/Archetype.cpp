/*
 * Resolves a type name given either as a bare JSON string or as an object's "type" member, and
 * accepts it only when the registry knows it.
 */
#include "GameFramework/Core/Archetype.h"

#include <nlohmann/json.hpp>

namespace GameFramework {

bool readTypeOnlyEntry(const engine::Json& j, std::type_index base, std::string& typeName, engine::LoadContext& ctx) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    const engine::TypeInfo* baseInfo = registry.find(base);
    std::string name;
    if (j.is_string())
        name = j.get<std::string>();
    else if (j.is_object() && j.contains("type") && j["type"].is_string())
        name = j["type"].get<std::string>();
    else {
        ctx.error("expected a type name");
        return false;
    }
    const engine::TypeInfo* info = registry.find(name);
    if (!info) {
        ctx.error("unknown type \"" + name + "\"");
        return false;
    }
    // With an unregistered base there is nothing to compare against, so any registered name
    // passes.
    if (baseInfo && !info->derivesFrom(*baseInfo)) {
        ctx.error("\"" + name + "\" is not a " + baseInfo->name);
        return false;
    }
    // Written only on success, so a refused entry leaves the caller's string untouched.
    typeName = name;
    return true;
}

}  // namespace GameFramework
