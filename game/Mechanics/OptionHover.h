#pragma once
// Enlarges an element while it is hovered (on a phone: while pressed; bind IncreaseScale and
// DecreaseScale to the pointer hooks). Each hover component keys its tween once with a unique
// id, so a shrink started during a grow replaces it instead of fighting it.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Mechanics {

class OptionHover : public engine::Component {
public:
    float newScale = 1.3f;        ///< factor on every axis while hovered, > 0
    float tweenTimeTaken = 0.5f;  ///< seconds, >= 0
    glm::vec3 currentScale{1.0f};
    glm::vec3 endScale{1.0f};

    void onCreate() override;
    void IncreaseScale();
    void DecreaseScale();

    /// "TweenOption <id>"
    const std::string& TweenName() const { return tweenName; }

private:
    void TweenTo(const glm::vec3& target);
    std::string tweenName;
};

/// Sets a local scale that the UI layout also sees: the transform's, and the rectangle's x and y
/// when the object has a UiRect.
void SetUiLocalScale(engine::SceneObject& object, const glm::vec3& scale);

}  // namespace Mechanics
