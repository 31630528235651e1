#pragma once
namespace engine {
class TypeRegistry;
}

namespace Splines {

/// Binds the spline components, the spline movement mode (base "MovementMode") with its info
/// record and the traversal enumeration for designer data. Needs the movement types registered.
void RegisterSplineTypes(engine::TypeRegistry& registry);

}  // namespace Splines
