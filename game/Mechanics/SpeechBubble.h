#pragma once
// The speech bubble of the HUD (a HUD child named "SpeechBubble"): the text and the speaker's
// name, faded in and out by its animator's triggers "FadeIn" and "FadeOut". A bubble without an
// animator shows and hides by switching its `content` object (its own object when unset) on
// and off.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class UiText;
}

namespace Mechanics {

class SpeechBubble : public engine::Component {
public:
    engine::Ref<engine::ui::UiText> speechText;
    engine::Ref<engine::ui::UiText> speakerNameText;
    /// What shows and hides without an animator; none: this object.
    engine::Ref<engine::SceneObject> content;

    void onCreate() override;

    std::string Speech() const;
    void SetSpeech(const std::string& text) { SetSpeechText(text); }
    void SetSpeechText(const std::string& text);
    void SetSpeechText(const std::string& text, const std::string& speakerName);
    void FadeInSpeech();
    void FadeOutSpeech();

    engine::ui::UiText* SpeakerNameText() const;
    /// Whether the last fade was a fade in.
    bool IsShown() const { return shown; }

private:
    void Show(bool visible);

    engine::Ref<engine::anim::Animator> speechBubbleAnimator;
    bool shown = false;
};

}  // namespace Mechanics
