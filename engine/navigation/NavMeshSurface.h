#pragma once
// Bakes the scene's navigation mesh from its colliders and hands it to the NavigationSystem.
// The bake runs before the surface's first frame (or at the first navigation query or agent that
// needs the mesh, whichever comes first), and again on bake().
//
// Geometry: every enabled, non-trigger collider on an active object in `layers` (of the whole
// scene, or only below this object with collectChildrenOnly) whose nearest NavMeshSource marks it;
// unmarked colliders without a Rigidbody are obstacles when unmarkedStaticAreObstacles is set.
// Colliders with a Rigidbody (fighters, throwables) never take part unless marked.

#include "engine/core/Component.h"
#include "engine/navigation/NavBuildSettings.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class NavigationSystem;

class NavMeshSurface : public Component {
public:
    NavBuildSettings settings;
    physics::LayerMask layers = physics::LayerMask::all();
    bool collectChildrenOnly = false;
    bool unmarkedStaticAreObstacles = true;

    /// Bakes now and makes the result the system's mesh. False (the cause logged) when nothing
    /// walkable was found or the bake failed; the previous mesh is then dropped too.
    bool bake();
    bool isBaked() const { return baked_; }

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
    bool baked_ = false;
};

}  // namespace engine
