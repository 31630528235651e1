/*
 * Fades a UI image by tweening its alpha between 0 and 1. FadeIn and FadeOut pick the direction
 * and the hook, and Fade hands the tween system one callback that writes the alpha and one that
 * invokes the hook at the end.
 */
#include "GameFramework/UI/ScreenFader.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiImage.h"

void FaderAnimator::onCreate() { image = getComponent<engine::ui::UiImage>(); }

void FaderAnimator::FadeIn(float time) { Fade(1.0f, 0.0f, time, &onFadeIn); }

void FaderAnimator::FadeOut(float time) { Fade(0.0f, 1.0f, time, &onFadeOut); }

void FaderAnimator::Fade(float from, float to, float time, engine::EventHook<>* done) {
    engine::TweenSettings settings;
    settings.duration = std::max(0.0f, time);
    // Progress is the cube of the elapsed share: halfway through, FadeIn has covered 0.125 and the
    // alpha is 0.875.
    settings.ease = engine::Ease::InCubic;
    engine::Ref<FaderAnimator> self(this);
    // The hook lives in this component; the tween ends with it (its owner), so `done` is alive
    // whenever the completion runs.
    settings.onComplete = [self, done] {
        if (self) done->invoke();
    };
    world().getOrAddSystem<engine::TweenSystem>().tweenFloat(
        {engine::TweenSystem::ownerOf(sceneObject()), "Fade"}, from, to, std::move(settings), [self](float alpha) {
            FaderAnimator* fader = self.get();
            // Without an image the steps do nothing, but the completion hook still fires.
            if (engine::ui::UiImage* img = fader ? fader->image.get() : nullptr) img->setAlpha(alpha);
        });
}
