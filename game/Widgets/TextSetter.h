#pragma once
// Writes a text widget's text from a designer hook: SetText(newText) sets `text`'s string when
// the widget is set (nothing otherwise).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiText;
}

class TextSetter : public engine::Component {
public:
    engine::Ref<engine::ui::UiText> text;

    void SetText(std::string newText);
};
