/*
 * Connects a text input widget to the onType event. onCreate finds the widget and subscribes to
 * its changes, each change passes through OnType to the listeners, and onDestroy takes the
 * subscription back. GetField and SetField work on the widget's own text, so no second copy is
 * kept here.
 */
#include "Arena/PlayerNameField.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiInputField.h"

std::string PlayerNameField::GetField() const {
    if (const engine::ui::UiInputField* field = playerNameField.get()) return field->text;
    engine::log::error("No text input to read in GetField of PlayerNameField on " + sceneObject().name() + ".");
    return {};
}

void PlayerNameField::SetField(std::string_view input) {
    if (engine::ui::UiInputField* field = playerNameField.get()) {
        field->setText(input);
        return;
    }
    engine::log::error("No text input to write in SetField of PlayerNameField on " + sceneObject().name() + ".");
}

void PlayerNameField::OnType(const std::string& newValue) { onType.invoke(newValue); }

void PlayerNameField::onCreate() {
    // A reference set in the editor wins; the search on this object is only the fallback.
    if (!playerNameField) playerNameField = sceneObject().getComponent<engine::ui::UiInputField>();
    engine::ui::UiInputField* field = playerNameField.get();
    if (!field) {
        engine::log::error("PlayerNameField on " + sceneObject().name() + " has no text input to listen to.");
        return;
    }
    // The widget keeps this listener, so it captures a Ref and does nothing once the component is
    // gone.
    const engine::Ref<PlayerNameField> self(this);
    typingSubscription_ = field->onValueChanged.addListener([self](const std::string& text) {
        if (PlayerNameField* nameField = self.get()) nameField->OnType(text);
    });
}

void PlayerNameField::onDestroy() {
    // The input widget may outlive this component (a field removed from its object).
    if (engine::ui::UiInputField* field = playerNameField.get()) field->onValueChanged.removeListener(typingSubscription_);
}
