#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::POI {

/// Registers points of interest, their trigger kinds, actions and per-entry records for designer
/// data.
void RegisterPOITypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::POI
