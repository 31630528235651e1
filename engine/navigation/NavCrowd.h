#pragma once
// Agents walking a NavMesh: each has a destination, a speed limit and an acceleration limit,
// steers around the others and reports arrival. Advance with update(dt) once a frame, then
// read positions.
//
// Agents are named by NavAgentId {index, generation}. Removing an agent bumps its slot's
// generation, so old ids go stale: reads of a stale id return neutral values (zero vectors,
// false) and writes are ignored, never touching the agent that reuses the slot.
//
// The crowd shares the baked data of the NavMesh it was made from: the NavMesh may be
// destroyed or replaced while the crowd runs. A crowd made from an empty NavMesh refuses
// every agent.

#include "engine/navigation/NavAreas.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class NavMesh;

struct NavAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 = never valid
    bool isNull() const { return generation == 0; }
    bool operator==(const NavAgentId&) const = default;
};

struct NavCrowdSettings {
    /// Slots allocated up front; addAgent fails beyond this. [1, 1024]
    int maxAgents = 32;
    /// Largest agent radius the neighbour search is sized for, metres, > 0.
    float maxAgentRadius = 1.0f;
};

struct NavAgentParams {
    glm::vec3 position{0.0f};  ///< world metres; snapped to the mesh within the bake's queryHalfExtents
    float radius = 0.4f;       ///< metres, >= 0
    float height = 1.8f;       ///< metres, > 0
    float speed = 3.5f;        ///< top speed, metres per second, >= 0
    float acceleration = 8.0f;  ///< metres per second squared, >= 0
    /// The agent counts as arrived (and stops steering) this far short of its destination
    /// along the path, metres, >= 0.
    float stoppingDistance = 0.0f;
    NavAreaMask areaMask = kNavAllAreas;
    /// Steer around other agents and keep apart from them.
    bool avoidOthers = true;
};

class NavCrowd {
public:
    /// Arrival is declared this much beyond the stopping distance, metres: the crowd slows an
    /// agent in proportion to the distance left inside two radii of the goal, so the last
    /// centimetres would otherwise take unbounded time.
    static constexpr float kArrivalTolerance = 0.05f;
    /// update() splits longer frames into steps of at most this, seconds, so a hitch does not
    /// fling agents past their goal.
    static constexpr float kMaxStep = 0.1f;
    /// At most this many steps per update: a longer frame (an app resumed after minutes in
    /// the background) only advances kMaxStep * kMaxSteps seconds.
    static constexpr int kMaxSteps = 10;
    /// Within this distance of its goal, metres, an agent stops steering around and away from
    /// others and walks straight in (agents still never overlap); see NavCrowd.cpp for why.
    /// Two agents sent to the same point jostle there and at most one arrives.
    static constexpr float kStraightApproach = 2.0f;

    explicit NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// A null id (and a warning) if the crowd is full, the mesh is empty, or no allowed
    /// polygon is near `params.position`.
    NavAgentId addAgent(const NavAgentParams& params);
    void removeAgent(NavAgentId id);
    bool contains(NavAgentId id) const;
    int agentCount() const;

    /// Starts a walk to the mesh point nearest `target`. False (with a warning) if no allowed
    /// polygon is near it; the agent then keeps its previous goal. When the goal cannot be
    /// reached (another island, a forbidden area between) the agent walks as near as its path
    /// gets and arrives there.
    bool setDestination(NavAgentId id, const glm::vec3& target);
    /// Drops the goal; the agent brakes at its acceleration limit and stays put.
    void stop(NavAgentId id);
    /// Moves the agent to the mesh point nearest `position` at rest, with no goal.
    bool warp(NavAgentId id, const glm::vec3& position);

    void setSpeed(NavAgentId id, float metresPerSecond);
    void setAcceleration(NavAgentId id, float metresPerSecondSquared);
    void setStoppingDistance(NavAgentId id, float metres);

    glm::vec3 position(NavAgentId id) const;
    glm::vec3 velocity(NavAgentId id) const;
    float speed(NavAgentId id) const;  ///< the top speed set, not the current one
    /// The snapped goal, if the agent has one (also after arriving).
    std::optional<glm::vec3> destination(NavAgentId id) const;
    /// A path to the goal was requested and is not planned yet.
    bool pathPending(NavAgentId id) const;
    /// Distance left along the path, metres; 0 without a goal. Beyond the next few corners
    /// the rest of the way is counted as a straight line, so this can be an underestimate.
    float remainingDistance(NavAgentId id) const;
    /// The goal is planned and at most stoppingDistance (+ kArrivalTolerance) away along the
    /// path. Stays true until the next setDestination, stop or warp.
    bool hasArrived(NavAgentId id) const;

    /// Advances every agent by `dt` seconds (<= 0 does nothing). Allocates nothing.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
