#pragma once
// Shows "Level <n>" with n = the level counter + 1 each time the screen is enabled.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiText;
}

namespace GameFramework::UI {

class UIManager;

class LevelNumberCanvas : public engine::Component {
public:
    engine::Ref<UIManager> uIManager;
    engine::Ref<engine::ui::UiText> levelNumberText;

    void onEnable() override;
};

}  // namespace GameFramework::UI
