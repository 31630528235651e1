#pragma once
// What a fighter does with its hat, as rules shared by every brain in the arena: the opponents'
// HatAIComponent acts on them through its own components, the headless autoplay acts on them
// through the player's touches. The rules are pure (no world, no side effects) except the
// nearest-object queries, which only read the scene.
//
// The cycle they describe: no hat -> walk to the nearest pickup (the walk ends within
// kPickupReachDistance) -> hat worn -> close in on the main target until within engagement
// distance -> use and release the hat by its depletion type -> the spent hat is gone -> no hat.
// A telekinesis hat holding no throwable first gathers: in use, walking from throwable to
// throwable (each walk ends within kThrowableReachDistance, where its pull zone takes over).

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "Arena/HatStaminaDepletionType.h"
#include "Arena/HatType.h"

namespace engine {
class Component;
class SceneObject;
class World;
}  // namespace engine
class Throwable;

/// What to do with the worn hat this tick.
enum class HatUse : uint8_t {
    Keep,           ///< leave it as it is
    Use,            ///< use it (a no-op while it is in use)
    Release,        ///< release it (a no-op while it is not)
    UseAndRelease,  ///< use it and release it at once: one strike of a discrete hat
};

/// What a brain sees of its fighter in one tick.
struct HatBrainView {
    bool wearsHat = false;
    HatType hatType = HatType::HammerHat;
    HatStaminaDepletionType depletionType = HatStaminaDepletionType::Continuous;
    bool hatInUse = false;
    bool hasTarget = false;
    bool withinEngagementDistance = false;  ///< of the main target
    bool movingFreely = false;              ///< the movement is in progress and no pushback runs
    bool gathering = false;  ///< the hat must gather throwables before it can fight (telekinesis, none held)
};

/// A brain's intention for one tick.
struct HatIntention {
    enum class Walk : uint8_t { Stay, ToPickup, ToThrowable, ToTarget };
    Walk walk = Walk::Stay;
    HatUse use = HatUse::Keep;
    bool faceTarget = false;  ///< turn towards the main target before the hat acts
};

class HatBrain {
public:
    /// Metres from a pickup at which the walk to it ends.
    static constexpr float kPickupReachDistance = 0.75f;
    /// Metres from a throwable at which the walk to it ends (its pull zone draws it in).
    static constexpr float kThrowableReachDistance = 1.5f;

    /// Within engagement distance, by depletion type: a discrete hat strikes once per tick (a
    /// held one is released first), a continuous one is held while the fighter closes in freely
    /// and released otherwise.
    static HatUse InRange(HatStaminaDepletionType type, bool hatInUse, bool movingFreely);
    /// Whether the fighter turns to its target before a strike within range.
    static bool FacesTargetInRange(HatStaminaDepletionType type);
    /// Outside engagement distance: a dig hat burrows while it closes in, a flame stops.
    static HatUse OutOfRange(HatType type);
    /// The whole tick for a fighter that walks by intention (the opponents' fighting component
    /// does the walking to the target by itself and asks only InRange / OutOfRange).
    static HatIntention Decide(const HatBrainView& view);

    /// The scene object of the component in `list` nearest to `from`; only a strictly smaller
    /// distance replaces the candidate, so ties keep the earlier. Null for an empty list.
    static engine::SceneObject* Nearest(const glm::vec3& from, const std::vector<engine::Component*>& list);
    /// The nearest enabled PropPickup (ties keep the one enabled first); null when there is none.
    static engine::SceneObject* NearestPickup(engine::World& world, const glm::vec3& from);
    /// The nearest enabled Throwable (ties keep the one enabled first); null when there is none.
    static Throwable* NearestThrowable(engine::World& world, const glm::vec3& from);
};
