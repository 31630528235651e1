#pragma once
// The screen fader (FaderAnimator in data): fades a full-screen UI image in or out by tweening
// its alpha (colour kept) with a cubic ease-in, under the tween key "Fade" on its object, so a
// new fade replaces the running one. Scaled time: a paused game holds the fade.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiImage;
}

class FaderAnimator : public engine::Component {
public:
    static constexpr float kDefaultFadeSeconds = 2.0f;

    /// At the end of FadeIn / FadeOut.
    engine::EventHook<> onFadeIn;
    engine::EventHook<> onFadeOut;
    /// The image on this object, found on creation.
    engine::Ref<engine::ui::UiImage> image;

    void onCreate() override;

    /// Alpha 1 -> 0 over `time` seconds (>= 0), then onFadeIn.
    void FadeIn(float time = kDefaultFadeSeconds);
    /// Alpha 0 -> 1 over `time` seconds (>= 0), then onFadeOut.
    void FadeOut(float time = kDefaultFadeSeconds);

private:
    void Fade(float from, float to, float time, engine::EventHook<>* done);
};
