#pragma once
// One step of an animated movement sequence, set by designers.

#include <glm/glm.hpp>

namespace GameFramework::EC {

struct InternalAnimMovement {
    enum class EffectMode { Translation = 0, Rotation = 1, Scale = 2 };

    EffectMode effectMode = EffectMode::Translation;
    /// For a translation: go to specificEffectValue; without it, to a random walkable place.
    bool specificEffect = false;
    /// Target local position (metres), local rotation (Euler degrees about x, y, z) or local scale.
    glm::vec3 specificEffectValue{0.0f};
    float randomMoveRadius = 10.0f;   ///< metres, radius of the random place
    float timeToCompleteMove = 3.0f;  ///< seconds, duration of the step
    bool lookInMovementDirection = true;  ///< a translation first faces its goal
    bool ignoreYInTranslation = false;    ///< a translation keeps the current local height
};

}  // namespace GameFramework::EC
