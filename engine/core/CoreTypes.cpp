/*
 * Enters the core's own components in the type registry; the strings are the names that hooks
 * bound in data look up, independent of the C++ names.
 */
#include "engine/core/DebugLogger.h"
#include "engine/core/EventHookHolder.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerCoreTypes(TypeRegistry& registry) {
    registry.component<DebugLogger>("DebugLogger")
        .method("Info", &DebugLogger::Info)
        .method("Warning", &DebugLogger::Warning)
        .method("Error", &DebugLogger::Error);
    registry.component<EventHookHolder>("EventHookHolder").field("hook", &EventHookHolder::hook).method("Execute", &EventHookHolder::Execute);
}

}  // namespace engine
