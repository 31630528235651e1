/*
 * Passes speech and speaker name to their text widgets and switches the bubble's visibility. Both
 * fades go through Show, which records the wanted state before it picks the animator or the object
 * switch.
 */
#include "Mechanics/SpeechBubble.h"

#include "engine/animation/Animator.h"
#include "engine/ui/UiText.h"

namespace Mechanics {

// Show decides by this cached reference, so a fade before onCreate would switch the object even if
// an animator exists.
void SpeechBubble::onCreate() { speechBubbleAnimator = getComponent<engine::anim::Animator>(); }

engine::ui::UiText* SpeechBubble::SpeakerNameText() const { return speakerNameText.get(); }

std::string SpeechBubble::Speech() const {
    const engine::ui::UiText* text = speechText.get();
    return text ? text->text : std::string();
}

// Leaves the speaker's name from an earlier call in place; without a widget the text is dropped.
void SpeechBubble::SetSpeechText(const std::string& text) {
    if (engine::ui::UiText* widget = speechText.get()) widget->setText(text);
}

void SpeechBubble::SetSpeechText(const std::string& text, const std::string& speakerName) {
    SetSpeechText(text);
    if (engine::ui::UiText* widget = speakerNameText.get()) widget->setText(speakerName);
}

void SpeechBubble::FadeInSpeech() { Show(true); }
void SpeechBubble::FadeOutSpeech() { Show(false); }

void SpeechBubble::Show(bool visible) {
    shown = visible;
    if (engine::anim::Animator* animator = speechBubbleAnimator.get()) {
        animator->setTrigger(visible ? "FadeIn" : "FadeOut");
        return;
    }
    engine::SceneObject* target = content.get();
    // Hiding its own object would also switch off this component; that is what `content` is for.
    if (!target) target = &sceneObject();
    target->setActive(visible);
}

}  // namespace Mechanics
