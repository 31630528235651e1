#pragma once
// A scene object that walks the navigation mesh. The NavigationSystem moves the agent each frame
// (scaled time) and copies its position to the transform, turning the object towards its
// velocity at angularSpeed unless updateRotation is off. Moving the transform from game code
// warps the agent there in the next frame.
//
// The fields are read when the agent joins the crowd (enable, or the first bake); change speed,
// acceleration and stopping distance at run time through the setters.

#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavCrowd.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // top speed, m/s, >= 0
    float acceleration = 8.0f;   // m/s², >= 0
    float angularSpeed = 120.0f; // degrees per second, >= 0
    float stoppingDistance = 0.0f;  // metres, >= 0
    float radius = 0.4f;         // metres, >= 0
    float height = 1.8f;         // metres, > 0
    NavAreaMask areaMask = kNavAllAreas;
    bool updateRotation = true;
    bool avoidOthers = true;

    /// Starts a walk to the mesh point nearest `target`. False (logged) if the agent is not on a
    /// mesh or no allowed polygon is near the target; the previous walk then continues.
    bool setDestination(const glm::vec3& target);
    /// The goal, as asked (not snapped), while there is one.
    std::optional<glm::vec3> destination() const;
    /// A stopped agent brakes at its acceleration and holds still, keeping its path; a new
    /// destination does not start it again. setStopped(false) resumes the walk.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    void stop() { setStopped(true); }
    /// Drops the goal (the agent brakes and stays put).
    void resetPath();
    /// Moves the agent to the mesh point nearest `position`, at rest, without a goal.
    bool warp(const glm::vec3& position);

    /// Metres left along the path; 0 without a goal.
    float remainingDistance() const;
    /// A goal is set and its path planned.
    bool hasPath() const;
    bool pathPending() const;
    /// At most stoppingDistance from the goal along the path (stays true until a new goal).
    bool hasArrived() const;
    glm::vec3 velocity() const;
    /// The agent stands on a baked mesh (it has a place in the crowd).
    bool isOnNavMesh() const { return !id_.isNull(); }

    void setSpeed(float metresPerSecond);
    void setAcceleration(float metresPerSecondSquared);
    void setStoppingDistance(float metres);

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
    NavAgentId id_;
    bool stopped_ = false;
    bool hasGoal_ = false;
    glm::vec3 goal_{0.0f};
    glm::vec3 lastWritten_{0.0f};  // the position last copied to the transform
};

}  // namespace engine
