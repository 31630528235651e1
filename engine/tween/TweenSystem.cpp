/*
 * Ties tweens to the lifetime of the objects that own them and offers ready-made transform tweens.
 * Each start records the key's owner in owners_ before handing over to the manager. Every frame
 * first goes through that list, stops the tweens of owners the object table no longer resolves,
 * and then steps the rest. The transform helpers take the current value as the start and write
 * each update through a Ref that is resolved anew every time.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// An owner is an ObjectId packed as generation:index. Index 0 is never a live slot, so a
// packed owner is never 0 (the "no owner" value of TweenKey).
ObjectId unpack(std::uint64_t owner) {
    // Inverse of ownerOf(), so the two must change together: 0x0000000300000007 gives index 7,
    // generation 3.
    return ObjectId{static_cast<std::uint32_t>(owner & 0xffffffffu), static_cast<std::uint32_t>(owner >> 32)};
}

}  // namespace

TweenSystem::TweenSystem(std::size_t capacity) : manager_(capacity) { owners_.reserve(64); }

std::uint64_t TweenSystem::ownerOf(const Object& object) {
    const ObjectId id = object.id();
    // Widened before the shift, so that the generation's bits move into the upper half instead of
    // being lost.
    return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}

void TweenSystem::frame(float dt, float unscaledDt) {
    // Must come before update(): a callback that captured a raw pointer to its owner would
    // otherwise be called after the owner is gone.
    sweepOwners();
    manager_.update(dt, unscaledDt);
}

void TweenSystem::sweepOwners() {
    const ObjectTable& table = ObjectTable::instance();
    for (std::size_t i = 0; i < owners_.size();) {
        if (table.get(unpack(owners_[i]))) {
            ++i;
            continue;
        }
        // Without completion no tween callback runs here, so none can add to owners_ in the middle
        // of the loop.
        manager_.stopAllOf(owners_[i], false);
        // Fills the gap with the last entry and leaves i alone so that entry is checked next: if
        // the first of {A, B, C} is gone, the list becomes {C, B} and C is looked at.
        owners_[i] = owners_.back();
        owners_.pop_back();
    }
}

void TweenSystem::watch(std::uint64_t owner) {
    // Owner 0 stands for no owner; listing it would make the sweep look up an object that was
    // never meant.
    if (owner == 0) return;
    // Linear: starts are rare next to frames, and the list holds only live tweening objects.
    if (std::find(owners_.begin(), owners_.end(), owner) == owners_.end()) owners_.push_back(owner);
}

// The four typed starts differ only in the value type: each watches the owner, then moves settings
// and callback into the manager.
TweenId TweenSystem::tweenFloat(TweenKey key, float from, float to, TweenSettings settings,
                                std::function<void(float)> onUpdate) {
    watch(key.owner);
    return manager_.tweenFloat(key, from, to, std::move(settings), std::move(onUpdate));
}

TweenId TweenSystem::tweenVec3(TweenKey key, const glm::vec3& from, const glm::vec3& to, TweenSettings settings,
                               std::function<void(const glm::vec3&)> onUpdate) {
    watch(key.owner);
    return manager_.tweenVec3(key, from, to, std::move(settings), std::move(onUpdate));
}

TweenId TweenSystem::tweenRotation(TweenKey key, const glm::quat& from, const glm::quat& to, TweenSettings settings,
                                   std::function<void(const glm::quat&)> onUpdate) {
    watch(key.owner);
    return manager_.tweenRotation(key, from, to, std::move(settings), std::move(onUpdate));
}

TweenId TweenSystem::tweenColour(TweenKey key, const glm::vec4& from, const glm::vec4& to, TweenSettings settings,
                                 std::function<void(const glm::vec4&)> onUpdate) {
    watch(key.owner);
    return manager_.tweenColour(key, from, to, std::move(settings), std::move(onUpdate));
}

// The start position is read now, not when the delay ends. If something else moves the object
// during settings.delay, it jumps back to the recorded start when the tween begins.
TweenId TweenSystem::moveTo(Transform& target, const glm::vec3& worldPosition, TweenSettings settings,
                            std::string_view name) {
    SceneObject& object = target.sceneObject();
    return tweenVec3({ownerOf(object), name}, target.position(), worldPosition, std::move(settings),
                     [ref = Ref<SceneObject>(object)](const glm::vec3& p) {
                         // Reaches the transform through the object on each update, so no
                         // Transform reference is kept between frames.
                         if (SceneObject* o = ref.get()) o->transform().setPosition(p);
                     });
}

// Its default name differs from moveTo's, so neither replaces the other; run together on one
// object, both write its position every frame.
TweenId TweenSystem::moveLocalTo(Transform& target, const glm::vec3& localPosition, TweenSettings settings,
                                 std::string_view name) {
    SceneObject& object = target.sceneObject();
    return tweenVec3({ownerOf(object), name}, target.localPosition(), localPosition, std::move(settings),
                     [ref = Ref<SceneObject>(object)](const glm::vec3& p) {
                         if (SceneObject* o = ref.get()) o->transform().setLocalPosition(p);
                     });
}

// The start is the world rotation at the time of the call, and each step sets a world rotation, so
// a moving parent does not shift the path.
TweenId TweenSystem::rotateTo(Transform& target, const glm::quat& worldRotation, TweenSettings settings,
                              std::string_view name) {
    SceneObject& object = target.sceneObject();
    return tweenRotation({ownerOf(object), name}, target.rotation(), worldRotation, std::move(settings),
                         [ref = Ref<SceneObject>(object)](const glm::quat& r) {
                             if (SceneObject* o = ref.get()) o->transform().setRotation(r);
                         });
}

// Interpolates in the parent's space, so the object keeps following its parent while it turns.
TweenId TweenSystem::rotateLocalTo(Transform& target, const glm::quat& localRotation, TweenSettings settings,
                                   std::string_view name) {
    SceneObject& object = target.sceneObject();
    return tweenRotation({ownerOf(object), name}, target.localRotation(), localRotation, std::move(settings),
                         [ref = Ref<SceneObject>(object)](const glm::quat& r) {
                             if (SceneObject* o = ref.get()) o->transform().setLocalRotation(r);
                         });
}

// Interpolates each axis by itself: from (1, 1, 1) to (2, 1, 1), halfway with linear easing is
// (1.5, 1, 1).
TweenId TweenSystem::scaleTo(Transform& target, const glm::vec3& localScale, TweenSettings settings,
                             std::string_view name) {
    SceneObject& object = target.sceneObject();
    return tweenVec3({ownerOf(object), name}, target.localScale(), localScale, std::move(settings),
                     [ref = Ref<SceneObject>(object)](const glm::vec3& s) {
                         if (SceneObject* o = ref.get()) o->transform().setLocalScale(s);
                     });
}

// Includes the transform helpers' tweens when given the target's scene object, as their keys use
// the same owner.
int TweenSystem::stopAllOf(const Object& object, bool complete) { return manager_.stopAllOf(ownerOf(object), complete); }

}  // namespace engine
