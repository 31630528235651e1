#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"

namespace engine {

/// A component holding one designer-bound hook, so other data can trigger it by reference.
class EventHookHolder : public Component {
public:
    EventHook<> hook;
    void Execute() { hook.invoke(); }
};

class TypeRegistry;
/// Registers the engine core's own components (EventHookHolder, DebugLogger).
void registerCoreTypes(TypeRegistry& registry);

}  // namespace engine
