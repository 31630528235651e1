/*
 * Tweens an element's scale up to newScale and back to 1. IncreaseScale and DecreaseScale differ
 * only in the target they give TweenTo, which applies each step through SetUiLocalScale.
 */
#include "Mechanics/OptionHover.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiRect.h"
#include "GameFramework/GameManager.h"

namespace Mechanics {

void SetUiLocalScale(engine::SceneObject& object, const glm::vec3& scale) {
    object.transform().setLocalScale(scale);
    if (auto* rect = object.getComponent<engine::ui::UiRect>()) rect->scale = glm::vec2(scale.x, scale.y);
}

void OptionHover::onCreate() { tweenName = "TweenOption " + std::to_string(GameFramework::GameManager::GetUniqueID()); }

void OptionHover::IncreaseScale() { TweenTo(glm::vec3(newScale)); }

void OptionHover::DecreaseScale() { TweenTo(glm::vec3(1.0f)); }

void OptionHover::TweenTo(const glm::vec3& target) {
    // Starting from the live scale lets a reversal continue without a jump: if the pointer leaves
    // at 1.15 on the way to 1.3, the shrink runs from 1.15 to 1.
    currentScale = transform().localScale();
    endScale = target;
    engine::TweenSettings settings;
    settings.duration = tweenTimeTaken;
    settings.ease = engine::Ease::InCubic;
    // The object may be destroyed while the tween runs; the checked reference then turns the step
    // into a no-op.
    engine::Ref<engine::SceneObject> object(&sceneObject());
    world().getOrAddSystem<engine::TweenSystem>().tweenVec3({engine::TweenSystem::ownerOf(*this), tweenName}, currentScale,
                                                            endScale, settings, [object](const glm::vec3& s) {
                                                                if (engine::SceneObject* o = object.get()) SetUiLocalScale(*o, s);
                                                            });
}

}  // namespace Mechanics
