/*
 * Turns the kind of a hook argument into a phrase with its article, ready to be set into a
 * sentence.
 */
#include "engine/core/HookArgument.h"

namespace engine {

const char* hookArgumentKindName(HookArgumentKind kind) {
    switch (kind) {
        case HookArgumentKind::None: return "nothing";
        case HookArgumentKind::Bool: return "a bool";
        case HookArgumentKind::Int: return "an integer";
        case HookArgumentKind::Float: return "a number";
        case HookArgumentKind::String: return "a string";
        case HookArgumentKind::Object: return "an object path";
    }
    // Reached when the value is none of the enumerators, as a cast can produce.
    return "?";
}

}  // namespace engine
