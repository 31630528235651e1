/*
 * Hands a string on to a text widget, moved rather than copied.
 */
#include "Widgets/TextSetter.h"

#include <utility>

#include "engine/ui/UiText.h"

void TextSetter::SetText(std::string newText) {
    if (engine::ui::UiText* widget = text.get()) widget->setText(std::move(newText));
}
