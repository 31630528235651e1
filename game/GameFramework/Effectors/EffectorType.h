#pragma once

namespace GameFramework::Effectors {

/// The direction of an effect: PositiveEffect strengthens or protects the target,
/// NegativeEffect weakens it.
enum class EffectorType { PositiveEffect = 0, NegativeEffect = 1 };

}  // namespace GameFramework::Effectors
