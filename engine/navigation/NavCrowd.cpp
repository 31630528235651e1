/*
 * Runs agents over a navmesh with Detour's dtCrowd and adds what it lacks: ids that go stale on
 * removal, area filters shared by mask, and arrival detection. Each agent is a dtCrowd agent plus
 * a Slot at the same index, and the two have to change together. setDestination() only requests a
 * path; update() then steps the crowd and lets checkArrivals() move the slot from Moving to
 * Arrived, or to Idle when no path exists. On an empty navmesh there is no crowd and no slot, so
 * lookups by id find nothing and adding agents is refused.
 */
#include "engine/navigation/NavCrowd.h"

#include "engine/core/Log.h"
#include "engine/navigation/detail/NavMeshImpl.h"

#include <recastnavigation/DetourCrowd.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr const char* kPrefix = "NavCrowd: ";
constexpr int kMaxCrowdAgents = 1024;
// Filter slot 0 always allows every area; the others are handed out per distinct mask.
constexpr int kAllAreasFilter = 0;

// The crowd comes from dtAllocCrowd(), which uses Detour's own allocator, so it has to go back
// through dtFreeCrowd() and not through delete.
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// Idle has no goal. Moving covers a path that is still being planned as well as one being walked.
// In Arrived the crowd's target is already dropped, but the destination is still reported.
enum class Phase : unsigned char { Idle, Moving, Arrived };

struct Slot {
    // Generation 0 is never handed out: counting starts at 1 and removeAgent() skips 0 when the
    // counter wraps.
    std::uint32_t generation = 1;
    bool live = false;
    Phase phase = Phase::Idle;
    int filter = kAllAreasFilter;
    float stoppingDistance = 0.0f;  // metres
    bool avoidOthers = true;        // as asked for in NavAgentParams
    bool steering = true;           // avoidance and separation flags currently set
    glm::vec3 destination{0.0f};
    glm::vec3 pathEnd{0.0f};  // where the planned path ended, set on arrival (nearer than
                              // `destination` when that was unreachable)
};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Negative, NaN and infinite values all become 0, so bad parameters make an agent slow or small
// but do not reach Detour.
float nonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// Distance left along the corridor: through the known corners, then straight to the end.
float remainingAlongCorners(const dtCrowdAgent& agent) {
    glm::vec3 at = detail::vec(agent.npos);
    float sum = 0.0f;
    for (int i = 0; i < agent.ncorners; ++i) {
        const glm::vec3 corner = detail::vec(&agent.cornerVerts[3 * i]);
        sum += glm::distance(at, corner);
        at = corner;
    }
    // Detour keeps only the next few corners, so the last one may not be the goal. With corners
    // after 3 m and another 4 m and the goal 5 m beyond, the result is 12 m; if the last corner is
    // flagged as the end, it is 7 m. Past the known corners the straight line can only
    // underestimate the walk. With no corners it is the straight line from the agent.
    const bool endKnown = agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!endKnown) sum += glm::distance(at, detail::vec(agent.corridor.getTarget()));
    return sum;
}

// True from the request until the planner answers; a failed, valid or absent target is not
// pending.
bool isPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavCrowd::Impl {
    std::shared_ptr<const detail::NavMeshData> data;  // outlives `crowd`: declared first
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    std::vector<Slot> slots;
    struct FilterUse {
        NavAreaMask mask = kNavAllAreas;
        int users = 0;
    };
    // Reference counts for the crowd's query filters, by filter index. An entry with no users is
    // free whatever mask it still holds.
    std::array<FilterUse, DT_CROWD_MAX_QUERY_FILTER_TYPE> filters{};
    int live = 0;

    Slot* find(NavAgentId id) {
        // With no crowd the slots are empty, so this fails for every id and callers that go
        // through it need no crowd check of their own.
        if (id.isNull() || id.index >= slots.size()) return nullptr;
        Slot& slot = slots[id.index];
        return (slot.live && slot.generation == id.generation) ? &slot : nullptr;
    }
    const dtCrowdAgent* agent(NavAgentId id) {
        return find(id) ? crowd->getAgent(static_cast<int>(id.index)) : nullptr;
    }

    int acquireFilter(NavAreaMask mask) {
        // Reducing the mask to the bits stored on polygons first lets masks that differ only in
        // ignored bits share one filter.
        mask = detail::polyFlagsOf(mask);
        if (mask == detail::polyFlagsOf(kNavAllAreas)) return kAllAreasFilter;
        int unused = -1;
        for (int i = 1; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i) {
            if (filters[i].users > 0 && filters[i].mask == mask) {
                ++filters[i].users;
                return i;
            }
            // One pass both looks for a filter with the same mask and remembers the first free one
            // as a fallback.
            if (filters[i].users == 0 && unused < 0) unused = i;
        }
        if (unused < 0) {
            log::warning(std::string(kPrefix) + "more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE - 1) +
                         " distinct area masks in use: the agent walks every area");
            return kAllAreasFilter;
        }
        filters[unused] = {mask, 1};
        // Only a filter without users is rewritten, since changing one in use would change where
        // its other agents may walk.
        dtQueryFilter* filter = crowd->getEditableFilter(unused);
        filter->setIncludeFlags(static_cast<unsigned short>(mask));
        filter->setExcludeFlags(0);
        return unused;
    }
    void releaseFilter(int index) {
        if (index != kAllAreasFilter && filters[index].users > 0) --filters[index].users;
    }

    // Finds the nearest mesh point the slot's filter allows, within the box of half size
    // queryHalfExtents around `point`. On failure `onMesh` is left unset.
    bool snap(const Slot& slot, const glm::vec3& point, dtPolyRef& ref, glm::vec3& onMesh) const {
        ref = 0;
        if (!finite(point)) return false;
        float nearest[3];
        const dtStatus status =
            crowd->getNavMeshQuery()->findNearestPoly(detail::ptr(point), detail::ptr(data->settings.queryHalfExtents),
                                                      crowd->getFilter(slot.filter), &ref, nearest);
        // Detour reports success with a zero reference when the box holds no allowed polygon, so
        // the status alone is not enough.
        if (dtStatusFailed(status) || ref == 0) return false;
        onMesh = detail::vec(nearest);
        return true;
    }

    // Close to its goal an agent stops steering around others and walks straight in; the
    // crowd's overlap resolution still keeps agents from passing through each other. Both
    // steering terms otherwise keep it from ever arriving:
    // - avoidance also scores the mesh border as an obstacle, so a goal on or near a border
    //   (a wall, the nearest point of an unreachable goal) makes every velocity towards it
    //   look like a collision and the agent creeps the last metres for seconds;
    // - separation pushes away from every agent within collisionQueryRange (12 radii), and
    //   near the goal, where the path speed shrinks with the distance left, that push holds
    //   the agent still some centimetres short.
    static constexpr unsigned char kSteeringFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    void setSteering(int index, Slot& slot, bool on) {
        // Called for moving agents after every step, so an unchanged setting returns before any
        // parameters are copied.
        if (slot.steering == on) return;
        slot.steering = on;
        // updateAgentParameters() replaces the whole set, so the current values are copied and
        // only the two flags change.
        dtCrowdAgentParams p = crowd->getAgent(index)->params;
        if (on) p.updateFlags |= kSteeringFlags;
        else p.updateFlags &= static_cast<unsigned char>(~kSteeringFlags);
        crowd->updateAgentParameters(index, &p);
    }

    // Has to run after the crowd's update, which is what brings target states and corners up to
    // date. Slots that are not Moving are skipped, so each arrival or failure is handled once.
    void checkArrivals() {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            Slot& slot = slots[i];
            if (!slot.live || slot.phase != Phase::Moving) continue;
            const int index = static_cast<int>(i);
            const dtCrowdAgent& ag = *crowd->getAgent(index);
            if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
                log::warning(std::string(kPrefix) + "no path for agent " + std::to_string(index) +
                             " to its destination; it stays where it is");
                // Clearing the failed target ends the request; with the slot Idle the warning is
                // not repeated on the next step.
                crowd->resetMoveTarget(index);
                slot.phase = Phase::Idle;
            } else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
                const float remaining = remainingAlongCorners(ag);
                if (remaining <= slot.stoppingDistance + kArrivalTolerance) {
                    // Dropping the target makes the crowd brake the agent instead of creeping on.
                    slot.pathEnd = detail::vec(ag.corridor.getTarget());
                    // pathEnd is saved before this because remainingDistance() measures to it once
                    // the target is gone.
                    crowd->resetMoveTarget(index);
                    slot.phase = Phase::Arrived;
                    // Steering goes back to what the agent asked for, so an arrived agent makes
                    // way for others again.
                    setSteering(index, slot, slot.avoidOthers);
                } else {
                    // Decided anew on each step: if a replanned path turns out longer than
                    // kStraightApproach, steering comes back on.
                    setSteering(index, slot, slot.avoidOthers && remaining > kStraightApproach);
                }
            }
        }
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings) : impl_(std::make_unique<Impl>()) {
    // Returning here leaves crowd and slots empty, the state that the other methods treat as
    // having no agents.
    if (mesh.empty()) {
        log::warning(std::string(kPrefix) + "created on an empty navmesh: agents cannot be added");
        return;
    }
    int maxAgents = settings.maxAgents;
    if (maxAgents < 1 || maxAgents > kMaxCrowdAgents) {
        log::warning(std::string(kPrefix) + "maxAgents " + std::to_string(maxAgents) + " is outside 1.." +
                     std::to_string(kMaxCrowdAgents) + "; clamped");
        maxAgents = std::clamp(maxAgents, 1, kMaxCrowdAgents);
    }
    float maxRadius = settings.maxAgentRadius;
    // The negated comparison also catches NaN, which would pass a plain `<= 0` test.
    if (!(maxRadius > 0.0f) || !std::isfinite(maxRadius)) {
        log::warning(std::string(kPrefix) + "maxAgentRadius must be > 0 metres; using 1");
        maxRadius = 1.0f;
    }
    // Sharing the mesh data keeps it alive for the crowd, which holds a raw pointer to the Detour
    // mesh.
    impl_->data = mesh.impl_->data;
    impl_->crowd.reset(dtAllocCrowd());
    if (!impl_->crowd || !impl_->crowd->init(maxAgents, maxRadius, impl_->data->mesh)) {
        log::error(std::string(kPrefix) + "could not allocate a crowd of " + std::to_string(maxAgents) + " agents");
        impl_->crowd.reset();
        impl_->data.reset();
        return;
    }
    // One slot per possible crowd agent, so the index dtCrowd returns can be used here directly.
    impl_->slots.resize(static_cast<std::size_t>(maxAgents));
}

NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::addAgent(const NavAgentParams& params) {
    Impl& impl = *impl_;
    if (!impl.crowd) {
        log::warning(std::string(kPrefix) + "cannot add an agent: the navmesh is empty");
        return {};
    }
    if (impl.live >= static_cast<int>(impl.slots.size())) {
        log::warning(std::string(kPrefix) + "cannot add an agent: all " + std::to_string(impl.slots.size()) +
                     " slots are in use (raise maxAgents)");
        return {};
    }
    // The real slot is unknown until the crowd accepts the agent, so a temporary one carries the
    // filter into snap(). The filter has to come first because it decides which polygons count,
    // and each later failure gives it back.
    Slot probe;
    probe.filter = impl.acquireFilter(params.areaMask);
    dtPolyRef ref = 0;
    glm::vec3 start;
    if (!impl.snap(probe, params.position, ref, start)) {
        impl.releaseFilter(probe.filter);
        log::warning(std::string(kPrefix) + "cannot add an agent: no allowed navmesh polygon near (" +
                     std::to_string(params.position.x) + ", " + std::to_string(params.position.y) + ", " +
                     std::to_string(params.position.z) + ")");
        return {};
    }

    dtCrowdAgentParams p{};
    p.radius = nonNegative(params.radius);
    p.height = params.height > 0.0f && std::isfinite(params.height) ? params.height : 1.8f;
    p.maxAcceleration = nonNegative(params.acceleration);
    p.maxSpeed = nonNegative(params.speed);
    // Neighbour and shortcut search ranges scale with size; Detour wants both > 0.
    const float size = std::max(p.radius, 0.1f);
    // A radius of 0.4 m gives ranges of 4.8 m and 12 m; a radius of 0 is treated as 0.1 m and
    // gives 1.2 m and 3 m.
    p.collisionQueryRange = size * 12.0f;
    p.pathOptimizationRange = size * 30.0f;
    p.separationWeight = params.avoidOthers ? 2.0f : 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (params.avoidOthers) p.updateFlags |= Impl::kSteeringFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(probe.filter);
    p.userData = nullptr;

    const int index = impl.crowd->addAgent(detail::ptr(start), &p);
    if (index < 0) {
        impl.releaseFilter(probe.filter);
        log::warning(std::string(kPrefix) + "cannot add an agent: the crowd refused it");
        return {};
    }
    Slot& slot = impl.slots[static_cast<std::size_t>(index)];
    assert(!slot.live && "dtCrowd reused a slot we think is live");
    slot.live = true;
    slot.phase = Phase::Idle;
    slot.filter = probe.filter;
    slot.stoppingDistance = nonNegative(params.stoppingDistance);
    slot.avoidOthers = params.avoidOthers;
    // Has to match the flags set above, because setSteering() trusts this field and does nothing
    // when it already has the wanted value.
    slot.steering = params.avoidOthers;
    slot.destination = start;
    ++impl.live;
    return {static_cast<std::uint32_t>(index), slot.generation};
}

void NavCrowd::removeAgent(NavAgentId id) {
    Slot* slot = impl_->find(id);
    if (!slot) return;
    impl_->crowd->removeAgent(static_cast<int>(id.index));
    impl_->releaseFilter(slot->filter);
    slot->live = false;
    // Makes old ids stale: after the agent {3, 1} is removed, the next one in slot 3 is {3, 2},
    // and lookups with {3, 1} find nothing.
    if (++slot->generation == 0) slot->generation = 1;
    --impl_->live;
}

bool NavCrowd::contains(NavAgentId id) const { return impl_->find(id) != nullptr; }

int NavCrowd::agentCount() const { return impl_->live; }

// The path is planned during later updates, so true means the request was accepted, not that the
// goal can be reached. On false, an earlier destination stays in force. What is stored is the
// point on the mesh, which can differ from `target`.
bool NavCrowd::setDestination(NavAgentId id, const glm::vec3& target) {
    Slot* slot = impl_->find(id);
    if (!slot) return false;
    dtPolyRef ref = 0;
    glm::vec3 goal;
    if (!impl_->snap(*slot, target, ref, goal)) {
        log::warning(std::string(kPrefix) + "destination (" + std::to_string(target.x) + ", " +
                     std::to_string(target.y) + ", " + std::to_string(target.z) +
                     ") is not near an allowed navmesh polygon");
        return false;
    }
    if (!impl_->crowd->requestMoveTarget(static_cast<int>(id.index), ref, detail::ptr(goal))) return false;
    slot->phase = Phase::Moving;
    slot->destination = goal;
    return true;
}

void NavCrowd::stop(NavAgentId id) {
    Slot* slot = impl_->find(id);
    if (!slot) return;
    impl_->crowd->resetMoveTarget(static_cast<int>(id.index));
    slot->phase = Phase::Idle;
    // The agent may have been stopped during its straight approach, with steering off.
    impl_->setSteering(static_cast<int>(id.index), *slot, slot->avoidOthers);
}

bool NavCrowd::warp(NavAgentId id, const glm::vec3& position) {
    Slot* slot = impl_->find(id);
    if (!slot) return false;
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    // Looked up before anything changes, so a failed warp leaves the agent and its current path as
    // they were.
    if (!impl_->snap(*slot, position, ref, onMesh)) {
        log::warning(std::string(kPrefix) + "cannot warp: no allowed navmesh polygon near (" +
                     std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
                     std::to_string(position.z) + ")");
        return false;
    }
    const int index = static_cast<int>(id.index);
    impl_->crowd->resetMoveTarget(index);
    // Detour has no teleport: reset the agent the way dtCrowd::addAgent initialises it.
    dtCrowdAgent& ag = *impl_->crowd->getEditableAgent(index);
    // The corridor shrinks to the single polygon under the new position; keeping the old one would
    // tie the agent to a path that starts elsewhere.
    ag.corridor.reset(ref, detail::ptr(onMesh));
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0.0f;
    ag.targetReplanTime = 0.0f;
    ag.nneis = 0;
    ag.ncorners = 0;
    for (int i = 0; i < 3; ++i) {
        ag.npos[i] = (&onMesh.x)[i];
        // Clearing the velocities and the pending displacement keeps the agent from sliding on
        // with its motion from before the warp.
        ag.dvel[i] = ag.nvel[i] = ag.vel[i] = ag.disp[i] = 0.0f;
    }
    ag.desiredSpeed = 0.0f;
    ag.state = DT_CROWDAGENT_STATE_WALKING;
    slot->phase = Phase::Idle;
    slot->destination = onMesh;
    impl_->setSteering(index, *slot, slot->avoidOthers);
    return true;
}

void NavCrowd::setSpeed(NavAgentId id, float metresPerSecond) {
    const dtCrowdAgent* ag = impl_->agent(id);
    if (!ag) return;
    // Changes the limit only; the target and the path stay as they are.
    dtCrowdAgentParams p = ag->params;
    p.maxSpeed = nonNegative(metresPerSecond);
    impl_->crowd->updateAgentParameters(static_cast<int>(id.index), &p);
}

void NavCrowd::setAcceleration(NavAgentId id, float metresPerSecondSquared) {
    const dtCrowdAgent* ag = impl_->agent(id);
    if (!ag) return;
    dtCrowdAgentParams p = ag->params;
    p.maxAcceleration = nonNegative(metresPerSecondSquared);
    impl_->crowd->updateAgentParameters(static_cast<int>(id.index), &p);
}

void NavCrowd::setStoppingDistance(NavAgentId id, float metres) {
    if (Slot* slot = impl_->find(id)) slot->stoppingDistance = nonNegative(metres);
}

glm::vec3 NavCrowd::position(NavAgentId id) const {
    const dtCrowdAgent* ag = impl_->agent(id);
    // An unknown id gives the origin, which is also a possible position; contains() tells the two
    // apart.
    return ag ? detail::vec(ag->npos) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::velocity(NavAgentId id) const {
    const dtCrowdAgent* ag = impl_->agent(id);
    return ag ? detail::vec(ag->vel) : glm::vec3(0.0f);
}

float NavCrowd::speed(NavAgentId id) const {
    const dtCrowdAgent* ag = impl_->agent(id);
    // This is the configured limit, not how fast the agent is moving now; that is the length of
    // velocity().
    return ag ? ag->params.maxSpeed : 0.0f;
}

std::optional<glm::vec3> NavCrowd::destination(NavAgentId id) const {
    const Slot* slot = impl_->find(id);
    if (!slot || slot->phase == Phase::Idle) return std::nullopt;
    return slot->destination;
}

bool NavCrowd::pathPending(NavAgentId id) const {
    const Slot* slot = impl_->find(id);
    // The agent pointer cannot be null here, because the same id was just found.
    return slot && slot->phase == Phase::Moving && isPending(impl_->agent(id)->targetState);
}

float NavCrowd::remainingDistance(NavAgentId id) const {
    const Slot* slot = impl_->find(id);
    if (!slot || slot->phase == Phase::Idle) return 0.0f;
    const dtCrowdAgent& ag = *impl_->agent(id);
    // Only a valid target has a corridor that leads to the goal, so the other cases fall through
    // to a straight line.
    if (slot->phase == Phase::Moving && ag.targetState == DT_CROWDAGENT_TARGET_VALID) return remainingAlongCorners(ag);
    // Arrived (the corridor is gone): to where the path ended. Not planned yet: straight line.
    return glm::distance(detail::vec(ag.npos), slot->phase == Phase::Arrived ? slot->pathEnd : slot->destination);
}

// Stays true until the next accepted setDestination(), a stop() or a successful warp().
bool NavCrowd::hasArrived(NavAgentId id) const {
    const Slot* slot = impl_->find(id);
    return slot && slot->phase == Phase::Arrived;
}

void NavCrowd::update(float dt) {
    Impl& impl = *impl_;
    if (!impl.crowd || !(dt > 0.0f) || !std::isfinite(dt)) return;
    // Long frames are split so that no step exceeds kMaxStep. If that were 0.1 s, a dt of 0.25 s
    // would run as 3 steps of about 0.083 s.
    const int steps = std::min(static_cast<int>(std::ceil(dt / kMaxStep)), kMaxSteps);
    // Time beyond kMaxSteps full steps is dropped, not carried over, so after a long stall the
    // agents fall behind instead of jumping ahead.
    dt = std::min(dt, kMaxStep * static_cast<float>(kMaxSteps));
    const float step = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        impl.crowd->update(step, nullptr);
        // Checked after each step and not once per frame, so an agent that reaches its goal early
        // starts braking in the steps that remain.
        impl.checkArrivals();
    }
}

}  // namespace engine
