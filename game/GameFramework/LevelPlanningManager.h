#pragma once
// The level planner: the queue of sequences a level plays. Only its place in the shell exists so
// far: the level manager finds it by the tag "LevelPlanner" and the game start reaches it.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"

namespace GameFramework {

class LevelPlanningManager : public engine::Component {
public:
    /// Invoked when the game starts (until the sequences exist, the designer's stand-in).
    engine::EventHook<> onGameStart;

    void GameStart() { onGameStart.invoke(); }
};

}  // namespace GameFramework
