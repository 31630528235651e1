/*
 * Turns a type into a readable name, preferring the registry's entry and otherwise demangling the
 * C++ name.
 */
#include "GameFramework/Core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/TypeRegistry.h"

namespace GameFramework {

namespace {
std::string demangled(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If demangling
    // fails, the raw name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

std::string TypeName(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::instance().find(type)) return info->name;
    std::string full = demangled(type);
    // For "game::ui::Panel" the last "::" is at 8, so the text from 10 on, "Panel", remains.
    const size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string TypeFullName(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::instance().find(type)) return info->fullName;
    const std::string full = demangled(type);
    std::string dotted;
    dotted.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        // The extra increment skips the second colon, so "a::b" becomes "a.b" while a lone colon
        // is copied.
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += full[i];
        }
    }
    return dotted;
}

}  // namespace GameFramework
