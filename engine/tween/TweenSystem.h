#pragma once
// The world's tweens: a TweenManager stepped once a frame by the world (scaled and unscaled
// time), plus the helpers game code uses to move, turn and scale transforms.
//
//   auto& tweens = world.getOrAddSystem<TweenSystem>();
//   tweens.moveTo(door.transform(), {0, 3, 0}, {.duration = 0.4f, .ease = Ease::OutCubic});
//   tweens.tweenFloat({TweenSystem::ownerOf(*this), "Fade"}, 1, 0, settings, [this](float a) { ... });
//
// Owners. A key whose owner is TweenSystem::ownerOf(object) belongs to that scene object or
// component: once it no longer resolves (destroyed), the system stops its tweens at the start of
// the next frame, before any tween steps, without delivering an end value or firing completion.
// Keys with owner 0 are never stopped this way. Every owner of a key started through this
// system must come from ownerOf(); tweens started on manager() directly are not watched.
//
// Transform helpers key their tween {ownerOf(target's object), name}, so a second moveTo on the
// same object replaces the first, and capture the object as a Ref: a target destroyed between
// the owner sweep and a step (which the frame order does not allow) is still never touched.
//
// Allocation: starting a tween may allocate (its key, captures, the owner list); frame() does
// not.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Object;
class Transform;

class TweenSystem final : public EngineSystem {
public:
    /// `capacity`: tweens held without growing the manager's pool.
    explicit TweenSystem(std::size_t capacity = 256);

    /// Stops the tweens of owners that are gone, then steps every tween.
    void frame(float dt, float unscaledDt) override;

    /// The owner part of a TweenKey for tweens that must end with `object` (never 0).
    static std::uint64_t ownerOf(const Object& object);

    // Keyed tweens, as TweenManager's, with owner watching.
    TweenId tweenFloat(TweenKey key, float from, float to, TweenSettings settings,
                       std::function<void(float)> onUpdate);
    TweenId tweenVec3(TweenKey key, const glm::vec3& from, const glm::vec3& to, TweenSettings settings,
                      std::function<void(const glm::vec3&)> onUpdate);
    TweenId tweenRotation(TweenKey key, const glm::quat& from, const glm::quat& to, TweenSettings settings,
                          std::function<void(const glm::quat&)> onUpdate);
    TweenId tweenColour(TweenKey key, const glm::vec4& from, const glm::vec4& to, TweenSettings settings,
                        std::function<void(const glm::vec4&)> onUpdate);

    // Transform tweens from the transform's current value to the target. Positions in metres,
    // scale as a factor per local axis.
    TweenId moveTo(Transform& target, const glm::vec3& worldPosition, TweenSettings settings,
                   std::string_view name = "moveTo");
    TweenId moveLocalTo(Transform& target, const glm::vec3& localPosition, TweenSettings settings,
                        std::string_view name = "moveLocalTo");
    TweenId rotateTo(Transform& target, const glm::quat& worldRotation, TweenSettings settings,
                     std::string_view name = "rotateTo");
    TweenId rotateLocalTo(Transform& target, const glm::quat& localRotation, TweenSettings settings,
                          std::string_view name = "rotateLocalTo");
    TweenId scaleTo(Transform& target, const glm::vec3& localScale, TweenSettings settings,
                    std::string_view name = "scaleTo");

    /// Stops every tween owned by `object`; returns how many.
    int stopAllOf(const Object& object, bool complete = false);

    /// Pause, resume, stop and queries by key or id.
    TweenManager& manager() { return manager_; }
    const TweenManager& manager() const { return manager_; }

    /// Owners currently watched (objects that started owned tweens and still exist).
    std::size_t watchedOwnerCount() const { return owners_.size(); }

private:
    void watch(std::uint64_t owner);
    void sweepOwners();

    TweenManager manager_;
    // Owners of started keys. An owner stays listed until it is destroyed (not when its tweens
    // end), so the list is bounded by the live objects that ever tweened. Unordered.
    std::vector<std::uint64_t> owners_;
};

}  // namespace engine
