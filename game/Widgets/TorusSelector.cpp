/*
 * Turns a click or a requested angle into one yaw tween, with movementInProgress raised by clicks
 * and lowered on completion.
 */
#include "Widgets/TorusSelector.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

void TorusSelector::OnClickNext() {
    if (movementInProgress) return;
    // Raised before the hook runs, so a click made from inside an onNext handler is ignored.
    movementInProgress = true;
    onNext.invoke();
    TurnTo(transform().localEulerAngles().y + targetAngle);
}

void TorusSelector::OnClickPrevious() {
    if (movementInProgress) return;
    movementInProgress = true;
    onPrevious.invoke();
    TurnTo(transform().localEulerAngles().y - targetAngle);
}

void TorusSelector::OnSet(float setValue) {
    if (setValue == 90.0f) onSetNinety.invoke();
    if (setValue == 0.0f) onSetZero.invoke();
    TurnTo(setValue);
}

// The yaws are plain numbers and are not wrapped here: OnSet(0) from yaw 270 sweeps back through
// 270 degrees, not forward through 90.
void TorusSelector::TurnTo(float endYaw) {
    const float startYaw = transform().localEulerAngles().y;
    engine::TweenSettings settings;
    settings.duration = kTurnSeconds;
    settings.ease = engine::Ease::InOutCubic;
    // The callbacks run after this function has returned, so they hold a Ref and test it instead
    // of capturing `this`.
    engine::Ref<TorusSelector> self(this);
    settings.onComplete = [self] {
        if (TorusSelector* s = self.get()) s->movementInProgress = false;
    };
    world().getOrAddSystem<engine::TweenSystem>().tweenFloat(
        {engine::TweenSystem::ownerOf(sceneObject()), kTweenKey}, startYaw, endYaw, std::move(settings),
        [self](float yaw) {
            TorusSelector* s = self.get();
            if (!s) return;
            glm::vec3 euler = s->transform().localEulerAngles();
            euler.y = yaw;
            s->transform().setLocalEulerAngles(euler);
        });
}
