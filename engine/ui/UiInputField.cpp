/*
 * Edits one line of UTF-8 text and keeps its display in step. Assigned and typed text both pass
 * through appendAccepted(), which filters and limits it, and changed() refreshes the display
 * before it tells the listeners. UiSystem holds the focus, so the field asks it for changes and
 * compares its focused field with itself.
 */
#include "engine/ui/UiInputField.h"

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

int utf8Length(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        render::decodeUtf8(text, i);
        ++count;
    }
    return count;
}

bool UiInputField::appendAccepted(std::string_view typed) {
    int length = characterLimit > 0 ? utf8Length(text) : 0;
    bool added = false;
    for (size_t i = 0; i < typed.size();) {
        // With a limit of 5 and "abcd" present, typing "xy" adds the x and stops here.
        if (characterLimit > 0 && length >= characterLimit) break;
        const size_t start = i;
        const uint32_t cp = render::decodeUtf8(typed, i);
        if (cp < 0x20 || cp == 0x7F) continue;  // single line: no breaks, tabs or other controls
        text.append(typed.substr(start, i - start));
        ++length;
        added = true;
    }
    return added;
}

void UiInputField::setText(std::string_view value) {
    const std::string before = text;
    text.clear();
    appendAccepted(value);
    // Compared after filtering, so a value that ends up equal to the old text fires no event, yet
    // the display is still refreshed.
    if (text != before) changed();
    else refreshDisplay();
}

void UiInputField::appendText(std::string_view typed) {
    if (appendAccepted(typed)) changed();
}

void UiInputField::deleteBackward() {
    if (text.empty()) return;
    // Step back over UTF-8 continuation bytes (10xxxxxx) to the start of the last character.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // For "aé" (bytes 61 C3 A9) end moves from 2 to 1, and both bytes of the é go.
    text.erase(end);
    changed();
}

void UiInputField::activate() {
    if (!isActiveAndEnabled() || !interactable) return;
    UiSystem::of(world()).setFocus(this);
}

void UiInputField::deactivate() {
    if (isFocused()) UiSystem::of(world()).setFocus(nullptr);
}

bool UiInputField::isFocused() const {
    const UiSystem* system = world().system<UiSystem>();
    return system && system->focusedInputField() == this;
}

void UiInputField::onEnable() {
    // Data may hold more than the limit allows; the field never shows what it would refuse.
    if (characterLimit > 0 && utf8Length(text) > characterLimit) {
        // The copy is needed because appendAccepted() appends to text itself. onValueChanged does
        // not fire for this cut.
        const std::string full = text;
        text.clear();
        appendAccepted(full);
    }
    refreshDisplay();
}

void UiInputField::onDisable() { deactivate(); }

void UiInputField::onPointerClick(PointerEvent&) { activate(); }

void UiInputField::changed() {
    refreshDisplay();
    onValueChanged.invoke(text);
}

void UiInputField::refreshDisplay() {
    if (UiText* shown = textComponent.get()) shown->text = text;
    if (UiText* hint = placeholder.get()) hint->setEnabled(text.empty());
}

}  // namespace engine::ui
