/*
 * Turns a snapshot of one fighter into its walk and hat use for the tick, and finds the nearest
 * object to walk to. Decide tests the cases in a fixed order and passes a fighter with a target on
 * to the in-range or out-of-range rules, which can also be asked directly. Nothing is remembered
 * between calls, so a hat's progress has to come in through the arguments.
 */
#include "Arena/HatBrain.h"

#include <glm/geometric.hpp>

#include "Arena/PropPickup.h"
#include "Arena/Throwable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "GameFramework/Core/EnabledComponents.h"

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
    // Reached only by a value without a case above; the hat is then left alone.
    return HatUse::Keep;
}

bool HatBrain::FacesTargetInRange(HatStaminaDepletionType type) {
    return type == HatStaminaDepletionType::DiscreetOnUse || type == HatStaminaDepletionType::DiscreenOnUnUse;
}

// Hats not named here keep the state they had when the target left the range.
HatUse HatBrain::OutOfRange(HatType type) {
    if (type == HatType::DigHat) return HatUse::Use;
    if (type == HatType::FireHat) return HatUse::Release;
    return HatUse::Keep;
}

// The order of the checks is the priority: gathering comes before the target check, so a fighter
// gathers even with nobody to fight. A DiscreetOnUse hat not in use, with a target in range, gives
// Stay, UseAndRelease and faceTarget true.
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

namespace {
/// The entry of `list` nearest to `from`; only a strictly smaller distance replaces the
/// candidate, so ties keep the earlier.
template <class T>
T* NearestOf(const glm::vec3& from, const std::vector<T*>& list) {
    T* nearest = nullptr;
    float best = 0.0f;
    for (T* c : list) {
        if (!c) continue;
        const glm::vec3 offset = c->transform().position() - from;
        const float sqr = glm::dot(offset, offset);
        // The first non-null entry wins at any distance, so the starting 0 in best is never
        // compared. Squared distances 9, 4, 4 pick the second entry.
        if (!nearest || sqr < best) {
            nearest = c;
            best = sqr;
        }
    }
    return nearest;
}
}  // namespace

engine::SceneObject* HatBrain::Nearest(const glm::vec3& from, const std::vector<engine::Component*>& list) {
    engine::Component* nearest = NearestOf(from, list);
    return nearest ? &nearest->sceneObject() : nullptr;
}

engine::SceneObject* HatBrain::NearestPickup(engine::World& world, const glm::vec3& from) {
    PropPickup* nearest = NearestOf(from, GameFramework::EnabledComponents<PropPickup>::Of(world).Items());
    return nearest ? &nearest->sceneObject() : nullptr;
}

Throwable* HatBrain::NearestThrowable(engine::World& world, const glm::vec3& from) {
    return NearestOf(from, GameFramework::EnabledComponents<Throwable>::Of(world).Items());
}
