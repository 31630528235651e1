#pragma once
namespace engine {
class TypeRegistry;
}

namespace Mechanics {

/// Registers the queue customers and the queue's requisition and reaction steps for designer
/// data. Call once at start-up, after the sequence types (again is harmless).
void RegisterCustomerQueueTypes(engine::TypeRegistry& registry);

}  // namespace Mechanics
