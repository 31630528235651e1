#include "engine/core/EventHookHolder.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerCoreTypes(TypeRegistry& registry) {
    registry.component<EventHookHolder>("EventHookHolder").field("hook", &EventHookHolder::hook).method("Execute", &EventHookHolder::Execute);
}

}  // namespace engine
