#pragma once
// A single-line text field. A click (while interactable) gives it the focus: the UI system then
// feeds it the text typed each frame (InputSystem::typedText(): SDL text input, which opens the
// system keyboard on a phone, or typeText() in tests), Backspace deletes the last character, and
// Return or Escape ends the edit, as does a press anywhere else or disabling the field.
//
// characterLimit counts characters (UTF-8 code points), not bytes; 0 means no limit. Typed text
// that does not fit is cut at the limit; control characters (line breaks, tabs) are dropped.
// onValueChanged fires after each change of the text, onEndEdit once when the focus leaves.
//
// Display: `textComponent` shows the text; `placeholder` (a UiText, usually greyed) is enabled
// only while the text is empty.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiText.h"

#include <string>
#include <string_view>

namespace engine::ui {

class UiInputField : public Component, public PointerHandler {
public:
    std::string text;
    int characterLimit = 0;  ///< characters, 0 = unlimited
    bool interactable = true;
    Ref<UiText> textComponent;
    Ref<UiText> placeholder;
    EventHook<const std::string&> onValueChanged;
    EventHook<const std::string&> onEndEdit;

    /// Replaces the text (cut to the limit, control characters dropped).
    void setText(std::string_view value);
    /// Appends typed text the same way; the typing hook.
    void appendText(std::string_view typed);
    /// Removes the last character.
    void deleteBackward();

    /// Takes / gives up the focus (ending the edit).
    void activate();
    void deactivate();
    bool isFocused() const;

    void onEnable() override;
    void onDisable() override;
    void onPointerClick(PointerEvent& event) override;

private:
    friend class UiSystem;
    /// Appends the accepted part of `typed` to `text`; true when something was added.
    bool appendAccepted(std::string_view typed);
    void changed();
    void refreshDisplay();
};

/// Characters (UTF-8 code points) in `text`; each invalid byte counts as one.
int utf8Length(std::string_view text);

}  // namespace engine::ui
