#pragma once
namespace engine {

class TypeRegistry;

/// Registers NavMeshSurface, NavMeshSource and NavMeshAgent for data. Area fields take area
/// names (navAreas()); "layers" takes layer names. Safe to call again.
void registerNavigationTypes(TypeRegistry& registry);

}  // namespace engine
