/*
 * Links a scene object to its agent in the NavigationSystem's crowd. onEnable registers it and
 * onDisable withdraws it and drops the system pointer, after which queries fall back to neutral
 * values. The goal, speed and stopped flag are also held here, so they can be set or read without
 * a crowd.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

bool NavMeshAgent::setDestination(const glm::vec3& target) {
    // An enabled agent may not have a crowd slot yet, so it is baked and placed on demand. The
    // crowd is fetched afterwards to see the result.
    if (system_ && id_.isNull()) {
        system_->ensureBaked();
        system_->place(*this);
    }
    NavCrowd* crowd = system_ ? system_->crowd() : nullptr;
    if (!crowd || id_.isNull()) {
        log::warning("NavMeshAgent on " + sceneObject().name() + ": setDestination needs an agent on a navigation mesh");
        return false;
    }
    if (!crowd->setDestination(id_, target)) return false;
    // Recorded only after the crowd accepts, so a refused target keeps the old goal on both sides.
    // `goal_` is the point asked for, not the snapped one.
    hasGoal_ = true;
    goal_ = target;
    // A stopped agent accepts the goal but stands still until setStopped(false).
    crowd->setSpeed(id_, stopped_ ? 0.0f : speed);
    return true;
}

std::optional<glm::vec3> NavMeshAgent::destination() const {
    return hasGoal_ ? std::optional<glm::vec3>(goal_) : std::nullopt;
}

void NavMeshAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    // Braking by a zero top speed keeps the path, so the walk resumes where it was.
    if (NavCrowd* crowd = system_ ? system_->crowd() : nullptr; crowd && !id_.isNull())
        crowd->setSpeed(id_, stopped ? 0.0f : speed);
}

void NavMeshAgent::resetPath() {
    hasGoal_ = false;
    if (NavCrowd* crowd = system_ ? system_->crowd() : nullptr; crowd && !id_.isNull()) crowd->stop(id_);
}

bool NavMeshAgent::warp(const glm::vec3& position) {
    if (system_ && id_.isNull()) {
        system_->ensureBaked();
        system_->place(*this);
    }
    NavCrowd* crowd = system_ ? system_->crowd() : nullptr;
    if (!crowd || id_.isNull() || !crowd->warp(id_, position)) return false;
    hasGoal_ = false;
    lastWritten_ = crowd->position(id_);
    transform().setPosition(lastWritten_);
    // Read back so that `lastWritten_` equals what the transform reports, even if setting it
    // rounds the value.
    lastWritten_ = transform().position();
    return true;
}

float NavMeshAgent::remainingDistance() const {
    NavCrowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && hasGoal_ ? crowd->remainingDistance(id_) : 0.0f;
}

bool NavMeshAgent::hasPath() const { return hasGoal_ && !pathPending() && !id_.isNull(); }

bool NavMeshAgent::pathPending() const {
    NavCrowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && hasGoal_ && crowd->pathPending(id_);
}

bool NavMeshAgent::hasArrived() const {
    NavCrowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && hasGoal_ && crowd->hasArrived(id_);
}

glm::vec3 NavMeshAgent::velocity() const {
    NavCrowd* crowd = system_ ? system_->crowd() : nullptr;
    // No id check is needed: the crowd returns zero for a null or stale id.
    return crowd ? crowd->velocity(id_) : glm::vec3(0.0f);
}

void NavMeshAgent::setSpeed(float metresPerSecond) {
    speed = metresPerSecond;
    // While stopped, only the field changes. After setSpeed(5), setStopped(false) sends the 5.
    if (NavCrowd* crowd = system_ ? system_->crowd() : nullptr; crowd && !stopped_) crowd->setSpeed(id_, speed);
}

void NavMeshAgent::setAcceleration(float metresPerSecondSquared) {
    acceleration = metresPerSecondSquared;
    if (NavCrowd* crowd = system_ ? system_->crowd() : nullptr) crowd->setAcceleration(id_, acceleration);
}

void NavMeshAgent::setStoppingDistance(float metres) {
    stoppingDistance = metres;
    if (NavCrowd* crowd = system_ ? system_->crowd() : nullptr) crowd->setStoppingDistance(id_, metres);
}

void NavMeshAgent::onEnable() {
    system_ = &world().getOrAddSystem<NavigationSystem>();
    system_->addAgent(*this);
}

void NavMeshAgent::onDisable() {
    if (system_) system_->removeAgent(*this);
    // Cleared so that later calls find no crowd and do not use the withdrawn agent.
    system_ = nullptr;
}

}  // namespace engine
