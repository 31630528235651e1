#pragma once
// Marks the colliders of its object (and, with includeChildren, of its subtree) as navigation
// geometry for NavMeshSurface bakes:
//   { "type": "NavMeshSource", "navArea": "Walkable" }   a floor: its up-facing faces are walked
//   { "type": "NavMeshSource", "navObstacle": true }     carves a hole kept agentRadius clear
// The nearest source up the hierarchy wins.

#include "engine/core/Component.h"
#include "engine/navigation/NavAreas.h"

namespace engine {

class NavMeshSource : public Component {
public:
    /// Area index of the walkable faces (named in data; "Walkable" = 0 by default).
    int navArea = NavAreas::kWalkable;
    /// The geometry is an obstacle: never walked, it carves the surfaces under and around it.
    bool navObstacle = false;
    bool includeChildren = true;
};

}  // namespace engine
