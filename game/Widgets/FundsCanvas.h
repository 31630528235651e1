#pragma once
// The funds screen: the player controller writes the funds it shows (animated towards the
// current amount) into its text.

#include <string>
#include <string_view>

#include "GameFramework/FundsDisplay.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiText;
}

class FundsCanvas : public engine::Component, public GameFramework::IFundsDisplay {
public:
    engine::Ref<engine::ui::UiText> fundsText;  ///< editor-set

    /// Write-only property FundsText; ignored (logged once) without a text widget.
    void SetFundsText(std::string_view text) override;

private:
    bool reportedMissingText_ = false;
};
