#pragma once
// The buttons of the end and pause screens: next level, retry, unpause, and the treasure keys.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace GameFramework::UI {

class UIManager;

/// The level-complete screen.
class LevelCompleteCanvas : public engine::Component {
public:
    engine::Ref<UIManager> uIManager;
    bool overrideNextLevel = false;
    int32_t nextLevel = 0;  ///< build index loaded with overrideNextLevel

    /// All screens off; the level manager's LoadNext (or Load(nextLevel, true) with the override).
    void OnNextLevelButtonPressed();
};

/// The game-over screen.
class GameOverCanvas : public engine::Component {
public:
    engine::Ref<UIManager> uIManager;

    /// All screens off; the level manager's Reload.
    void OnRetryButtonPressed();
    /// Reviving for an advert is not offered: nothing happens.
    void OnReviveWithAddButtonPressed() {}
};

/// The pause screen.
class PauseCanvas : public engine::Component {
public:
    engine::Ref<UIManager> uIManager;

    /// All screens off; the level manager's Reload.
    void OnRetryButtonPressed();
    /// Hides this screen and resumes the game.
    void OnUnpauseButtonPressed();
};

/// The treasure screen: `numberOfKeys` picks, then the load-next button; a pick with no keys
/// left moves on to the level-complete screen.
class TreasureCanvas : public engine::Component {
public:
    engine::Ref<UIManager> uIManager;
    engine::Ref<engine::SceneObject> loadNextButton;
    int32_t numberOfKeys = 3;

    void OnTreasureSelected();
};

}  // namespace GameFramework::UI
