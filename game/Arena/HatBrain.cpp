#include "Arena/HatBrain.h"

#include <glm/geometric.hpp>

#include "Arena/PropPickup.h"
#include "Arena/Throwable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

HatUse HatBrain::InRange(HatStaminaDepletionType type, bool hatInUse, bool movingFreely) {
    switch (type) {
        case HatStaminaDepletionType::DiscreetOnUse:
        case HatStaminaDepletionType::DiscreenOnUnUse:
            // One strike per tick the fighting component accepts: a use (which strikes for an
            // on-use hat) and a release (which strikes for an on-release hat).
            return hatInUse ? HatUse::Release : HatUse::UseAndRelease;
        case HatStaminaDepletionType::Continuous:
        case HatStaminaDepletionType::ContinuousOnUse:
        case HatStaminaDepletionType::ContinuousOnUnuse: return movingFreely ? HatUse::Use : HatUse::Release;
    }
    return HatUse::Keep;
}

bool HatBrain::FacesTargetInRange(HatStaminaDepletionType type) {
    return type == HatStaminaDepletionType::DiscreetOnUse || type == HatStaminaDepletionType::DiscreenOnUnUse;
}

HatUse HatBrain::OutOfRange(HatType type) {
    if (type == HatType::DigHat) return HatUse::Use;
    if (type == HatType::FireHat) return HatUse::Release;
    return HatUse::Keep;
}

HatIntention HatBrain::Decide(const HatBrainView& view) {
    using Walk = HatIntention::Walk;
    if (!view.wearsHat) return {Walk::ToPickup, HatUse::Keep, false};
    if (view.gathering) return {Walk::ToThrowable, HatUse::Use, false};  // absorbing while it walks
    if (!view.hasTarget) return {Walk::Stay, HatUse::Keep, false};
    if (view.withinEngagementDistance)
        return {Walk::Stay, InRange(view.depletionType, view.hatInUse, view.movingFreely),
                FacesTargetInRange(view.depletionType)};
    return {Walk::ToTarget, OutOfRange(view.hatType), false};
}

engine::SceneObject* HatBrain::Nearest(const glm::vec3& from, const std::vector<engine::Component*>& list) {
    engine::SceneObject* nearest = nullptr;
    float best = 0.0f;
    for (engine::Component* c : list) {
        if (!c) continue;
        const glm::vec3 offset = c->transform().position() - from;
        const float sqr = glm::dot(offset, offset);
        if (!nearest || sqr < best) {
            nearest = &c->sceneObject();
            best = sqr;
        }
    }
    return nearest;
}

namespace {
/// Every T on an active object, in the object search's order, into `out` (cleared first).
template <class T>
void CollectAll(const engine::World& world, std::vector<engine::Component*>& out) {
    out.clear();
    world.forEachObject(false, [&out](engine::SceneObject& o) {
        if (T* found = o.getComponent<T>()) out.push_back(found);
        return true;
    });
}
}  // namespace

engine::SceneObject* HatBrain::NearestPickup(const engine::World& world, const glm::vec3& from,
                                             std::vector<engine::Component*>& scratch) {
    CollectAll<PropPickup>(world, scratch);
    return Nearest(from, scratch);
}

Throwable* HatBrain::NearestThrowable(const engine::World& world, const glm::vec3& from,
                                      std::vector<engine::Component*>& scratch) {
    CollectAll<Throwable>(world, scratch);
    engine::SceneObject* nearest = Nearest(from, scratch);
    return nearest ? nearest->getComponent<Throwable>() : nullptr;
}
