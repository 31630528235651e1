#pragma once
// The drink objects (ice cubes, garnish) are handled through input translation modes 0 to 3 of
// their InputTranslationComponent; the steps switch all four together. An object without the
// component, or with fewer modes, is left as it is (missing positions do nothing).

namespace engine {
class SceneObject;
}

namespace Mechanics {

inline constexpr int kDrinkInputModeCount = 4;

/// Activates (or deactivates) input translation modes 0 to 3 of `object`.
void SetDrinkInputModes(engine::SceneObject* object, bool active);

}  // namespace Mechanics
