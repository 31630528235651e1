#pragma once
// Vibrates (the game's default vibration, when vibration is on) whenever the button on this
// object is clicked. The click listener is added at creation and removed at destruction.

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiButton;
}

class PlayHapticsOnPress : public engine::Component {
public:
    void onCreate() override;
    void onDestroy() override;

private:
    engine::Ref<engine::ui::UiButton> button;
    engine::SubscriptionId listener = 0;
};
