#pragma once
// Designer hooks at the start of a game. GameManager::StartGame calls every code-level
// "GameStart" first and the GameEvents components last, so a hook here sees a started game.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"

namespace GameFramework {

class GameEvents : public engine::Component {
public:
    engine::EventHook<> GameStartEvent;

    /// Invokes GameStartEvent while this component is alive.
    void GameStart();
};

}  // namespace GameFramework
