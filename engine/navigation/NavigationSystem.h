#pragma once
// The navigation facility of a World: holds the baked NavMesh of the active NavMeshSurface and
// the crowd of NavMeshAgents walking it, and advances them once a frame (scaled time).
// Reach it with world.getOrAddSystem<NavigationSystem>(); the static helpers use the current
// world's system and answer "nothing" without one.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

/// The project's area names, shared by data loading and every world. Define custom areas at
/// start-up, before loading data that names them.
NavAreas& navAreas();

class NavigationSystem final : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    /// Bakes pending surfaces, advances the crowd by `dt` and moves the agents' transforms.
    void frame(float dt, float unscaledDt) override;

    /// The current mesh (empty until a surface has baked).
    const NavMesh& mesh();
    NavCrowd* crowd() { return crowd_.get(); }

    /// Nearest point of the current world's mesh within maxDistance metres on an allowed area.
    static std::optional<NavHit> samplePosition(const glm::vec3& point, float maxDistance,
                                                NavAreaMask areaMask = kNavAllAreas);
    /// Mask of the named areas; unknown names are left out (with a warning).
    static NavAreaMask areaMask(std::initializer_list<std::string_view> names);

    // Called by the components.
    void addSurface(NavMeshSurface& surface);
    void removeSurface(NavMeshSurface& surface);
    void setMesh(NavMeshSurface& surface, NavMesh mesh);
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    /// Bakes surfaces that have not baked yet.
    void ensureBaked();
    /// Gives the agent a place in the crowd if it has none and a mesh exists. Never bakes: it
    /// runs while scenes are still being placed.
    void place(NavMeshAgent& agent);

private:
    void rebuildCrowd();
    void moveTransform(NavMeshAgent& agent, float dt);

    NavMesh mesh_;
    NavMeshSurface* meshOwner_ = nullptr;
    std::unique_ptr<NavCrowd> crowd_;
    // Raw pointers are safe: components leave these lists in onDisable, before they can die.
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    bool baking_ = false;
};

}  // namespace engine
