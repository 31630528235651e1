#pragma once

namespace GameFramework::ClickerModule {

/// How an ActionButton counts presses.
enum class ActionButtonType {
    Normal = 0,  ///< every affordable press is a purchase
    Filled = 1,  ///< affordable presses fill a bar; see ActionButton::onlyPressWhenFilled
};

}  // namespace GameFramework::ClickerModule
