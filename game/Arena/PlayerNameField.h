#pragma once
// The text input in which the player edits the name kept in the save file. Every edit invokes
// onType with the whole new text; the player's controller fills the field from the save file
// and stores each change.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiInputField;
}

class PlayerNameField : public engine::Component {
public:
    engine::Ref<engine::ui::UiInputField> playerNameField;  ///< editor-set; this object's field when unset
    engine::EventHook<const std::string&> onType;

    /// The field's text; empty (logged) without a field.
    std::string GetField() const;
    /// Replaces the field's text (which notifies onType when it changes).
    void SetField(std::string_view input);
    /// Invokes onType with the new text.
    void OnType(const std::string& newValue);

    void onCreate() override;
    void onDestroy() override;

private:
    engine::SubscriptionId typingSubscription_ = 0;
};
