/*
 * Keeps one mesh and one crowd for the world and moves the registered agents through them.
 * Surfaces deliver meshes through setMesh; each change of mesh discards the crowd and places the
 * agents again from their own fields and goals. Each frame bakes what is pending, passes on
 * transforms that game code moved, updates the crowd and then writes the positions back. An
 * agent's id_ is null while it has no place in the crowd, and lastWritten_ tells the system's own
 * moves from those of game code.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavBuildSettings.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

namespace {
// Horizontal speeds below this (m/s) leave the facing alone: at rest the velocity's direction
// is noise.
constexpr float kTurnMinSpeed = 0.05f;
}  // namespace

NavAreas& navAreas() {
    static NavAreas areas;
    return areas;
}

NavigationSystem::NavigationSystem() {
    surfaces_.reserve(4);
    agents_.reserve(32);
}

NavigationSystem::~NavigationSystem() = default;

const NavMesh& NavigationSystem::mesh() {
    ensureBaked();
    return mesh_;
}

// Works without a system at hand by going through the current world, and gives no hit if there is
// no world or system. The query may trigger the first bake, through mesh().
std::optional<NavHit> NavigationSystem::samplePosition(const glm::vec3& point, float maxDistance, NavAreaMask mask) {
    World* world = World::current();
    NavigationSystem* self = world ? world->system<NavigationSystem>() : nullptr;
    if (!self) return std::nullopt;
    return self->mesh().samplePosition(point, maxDistance, mask);
}

NavAreaMask NavigationSystem::areaMask(std::initializer_list<std::string_view> names) {
    NavAreaMask mask = 0;
    for (std::string_view n : names) mask |= navAreas().mask(n);
    return mask;
}

void NavigationSystem::addSurface(NavMeshSurface& surface) { surfaces_.push_back(&surface); }

// Removing a surface that does not own the mesh leaves mesh and crowd as they are.
void NavigationSystem::removeSurface(NavMeshSurface& surface) {
    std::erase(surfaces_, &surface);
    if (meshOwner_ != &surface) return;
    // Its mesh goes with it; agents lose their place until another surface bakes.
    meshOwner_ = nullptr;
    mesh_ = NavMesh();
    rebuildCrowd();
}

void NavigationSystem::setMesh(NavMeshSurface& surface, NavMesh mesh) {
    if (meshOwner_ && meshOwner_ != &surface)
        log::warning("NavigationSystem: the mesh of " + surface.sceneObject().name() + " replaces the mesh of " +
                     meshOwner_->sceneObject().name() + " (one surface is used at a time)");
    meshOwner_ = &surface;
    mesh_ = std::move(mesh);
    rebuildCrowd();
}

// The old ids mean nothing to a new crowd, so they are cleared first; place() also skips agents
// that still have one. Goals stay on the agents meanwhile, even while there is no mesh.
void NavigationSystem::rebuildCrowd() {
    crowd_.reset();
    for (NavMeshAgent* a : agents_) a->id_ = {};
    if (mesh_.empty()) return;
    NavCrowdSettings settings;
    settings.maxAgents = 128;
    for (NavMeshAgent* a : agents_) settings.maxAgentRadius = std::max(settings.maxAgentRadius, a->radius);
    crowd_ = std::make_unique<NavCrowd>(mesh_, settings);
    for (NavMeshAgent* a : agents_) place(*a);
}

// baking_ turns a nested call into a no-op, so a query made during a bake gets the mesh as it
// stands. If several surfaces are pending, the last one baked supplies the mesh.
void NavigationSystem::ensureBaked() {
    if (baking_) return;
    baking_ = true;
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (!surfaces_[i]->isBaked()) surfaces_[i]->bake();
    baking_ = false;
}

void NavigationSystem::addAgent(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    agent.id_ = {};
    place(agent);
}

void NavigationSystem::removeAgent(NavMeshAgent& agent) {
    if (crowd_ && !agent.id_.isNull()) crowd_->removeAgent(agent.id_);
    agent.id_ = {};
    std::erase(agents_, &agent);
}

void NavigationSystem::place(NavMeshAgent& agent) {
    if (!agent.id_.isNull() || !crowd_) return;
    NavAgentParams p;
    p.position = agent.transform().position();
    p.radius = agent.radius;
    p.height = agent.height;
    // A stopped agent joins with speed 0, so a rebuilt crowd does not set it walking again.
    p.speed = agent.stopped_ ? 0.0f : agent.speed;
    p.acceleration = agent.acceleration;
    p.stoppingDistance = agent.stoppingDistance;
    p.areaMask = agent.areaMask;
    p.avoidOthers = agent.avoidOthers;
    agent.id_ = crowd_->addAgent(p);
    if (agent.id_.isNull()) return;
    // Remembers the transform's position, not the crowd's, so the next frame does not take the
    // agent for moved.
    agent.lastWritten_ = agent.transform().position();
    // A goal the new mesh cannot serve is forgotten rather than asked for again.
    if (agent.hasGoal_ && !crowd_->setDestination(agent.id_, agent.goal_)) agent.hasGoal_ = false;
}

void NavigationSystem::frame(float dt, float) {
    ensureBaked();
    if (!crowd_) return;
    // A transform moved by game code since the last frame puts its agent there.
    for (NavMeshAgent* a : agents_) {
        if (a->id_.isNull()) continue;
        const glm::vec3 p = a->transform().position();
        if (p != a->lastWritten_) {
            crowd_->warp(a->id_, p);
            // The goal is set again after the warp, so the walk goes on from the new place.
            if (a->hasGoal_) crowd_->setDestination(a->id_, a->goal_);
        }
    }
    crowd_->update(dt);
    for (size_t i = 0; i < agents_.size(); ++i) moveTransform(*agents_[i], dt);
}

void NavigationSystem::moveTransform(NavMeshAgent& agent, float dt) {
    if (agent.id_.isNull()) return;
    Transform& t = agent.transform();
    t.setPosition(crowd_->position(agent.id_));
    // Read back from the transform because the conversion under a parent can change the last bits,
    // and frame() compares exactly; the raw crowd position could look like a move by game code.
    agent.lastWritten_ = t.position();
    if (!agent.updateRotation || dt <= 0.0f) return;
    glm::vec3 v = crowd_->velocity(agent.id_);
    v.y = 0.0f;
    const float speed = glm::length(v);
    if (speed < kTurnMinSpeed) return;
    // Forward is +Z: the yaw that turns +Z onto v.
    const glm::quat target = glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0));
    const glm::quat current = t.rotation();
    // A quaternion and its negative are the same rotation, hence the abs; the min keeps rounding
    // from pushing acos out of its domain.
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, target)));
    const float angle = 2.0f * std::acos(cosHalf);  // radians
    const float maxStep = glm::radians(std::max(0.0f, agent.angularSpeed)) * dt;
    // Turns by at most maxStep: 120 degrees per second over 1/60 s is 2 degrees, so a 90 degree
    // turn starts with a slerp factor of 2/90. A turn that fits into the step lands exactly on the
    // target.
    t.setRotation(angle <= maxStep || angle <= 1e-6f ? target : glm::slerp(current, target, maxStep / angle));
}

}  // namespace engine
