#pragma once
#include <cstdint>

namespace GameFramework::UI {

/// Keys of the standard screens under the UI manager.
enum class GameCanvas : int32_t {
    Menu = 0,
    LevelComplete = 1,
    GameOver = 2,
    Shop = 3,
    LevelNumber = 4,
    Treasure = 5,
    HUD = 6,
    Funds = 7,
    Pause = 8,
    Debug = 9,
    Background = 10,
};

/// The key's name ("LevelComplete"); "GameCanvas(<n>)" for a value outside the list.
const char* GameCanvasName(GameCanvas canvas);

}  // namespace GameFramework::UI
