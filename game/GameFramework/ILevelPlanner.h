#pragma once
// What the shell knows of a level's planner: the component on the object tagged "LevelPlanner"
// that runs the level's queue of sequences. The planner itself lives with the sequences it runs
// (Mechanics/LevelPlanningManager.h); the level manager only finds and hands out this base, and
// the sequence side casts back to its own type.

#include "engine/core/Component.h"

namespace GameFramework {

class ILevelPlanner : public engine::Component {
public:
    /// The game start (the broadcast reaches the concrete planner's registered method).
    virtual void GameStart() = 0;
};

}  // namespace GameFramework
