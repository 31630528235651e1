#pragma once
namespace engine {
class TypeRegistry;
}

namespace Splines {

/// Registers the spline input translation mode (base "InputTranslationMode") for designer data.
/// Needs the input types registered.
void RegisterSplineInputTypes(engine::TypeRegistry& registry);

}  // namespace Splines
