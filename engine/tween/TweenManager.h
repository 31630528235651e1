#pragma once
// Keyed tweens: a value of type float, 3-vector, rotation or colour moves from a start to an end
// value over a duration, and a callback receives it every step. The owner of the frame loop calls
// update() once a frame with the scaled and the unscaled frame time.
//
// Keys. A tween is addressed by a TweenKey (an optional 64-bit owner, typically a scene object's
// id, and a text). Starting a tween under a key that names a live tween replaces it: the old one
// stops where it is, receives no further updates and its completion callback does NOT fire.
// An empty text with owner 0 makes an anonymous tween, reachable only through its TweenId.
//
// Re-entrancy. Callbacks may start, pause, resume and stop any tween, their own included, and
// may start a new tween under their own key. A tween started during update() is first stepped
// by the next update(). A stopped tween's callbacks are destroyed only after the callback that
// is running returns. update() itself must not be called from a callback (asserts; ignored).
//
// Allocation. Starting a tween may allocate (the key, the callbacks' captures, pool growth);
// update(), pause, resume and stop of a steady set of tweens do not.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/SampledCurve.h"

namespace engine {

enum class TweenLoop : std::uint8_t {
    Restart,   ///< every cycle runs start -> end
    PingPong,  ///< cycles alternate start -> end, end -> start
};

enum class TweenTime : std::uint8_t {
    Scaled,    ///< advances by the scaled frame time (stands still while the game is paused)
    Unscaled,  ///< advances by real time, also while the time scale is 0
};

struct TweenSettings {
    float duration = 1.0f;  ///< seconds per cycle, >= 0; 0 jumps to the end on the first step
    float delay = 0.0f;     ///< seconds before the first cycle starts, >= 0
    Ease ease = Ease::Linear;
    SampledCurve curve;     ///< when not empty, used instead of `ease` (progress -> blend factor)
    int loops = 1;          ///< cycles to play, >= 1; -1 repeats until stopped
    TweenLoop loopMode = TweenLoop::Restart;
    TweenTime time = TweenTime::Scaled;
    /// Fires once, after the last step has delivered the end value, or on stop(key, true).
    std::function<void()> onComplete;
};

/// Names a tween. Implicit from text so calls read `tweens.pause("Fade")`, or
/// `tweens.pause({objectId, "Fade"})` for a key scoped to one object.
struct TweenKey {
    std::uint64_t owner = 0;
    std::string_view name;

    TweenKey(const char* text) : name(text) {}
    TweenKey(std::string_view text) : name(text) {}
    TweenKey(const std::string& text) : name(text) {}
    TweenKey(std::uint64_t ownerId, std::string_view text) : owner(ownerId), name(text) {}

    bool anonymous() const { return owner == 0 && name.empty(); }
};

/// A handle that goes stale once its tween completes, is stopped or replaced.
struct TweenId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

class TweenManager {
public:
    /// `capacity`: tweens held without growing the pool.
    explicit TweenManager(std::size_t capacity = 256);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenId tweenFloat(TweenKey key, float from, float to, TweenSettings settings,
                       std::function<void(float)> onUpdate);
    TweenId tweenVec3(TweenKey key, const glm::vec3& from, const glm::vec3& to, TweenSettings settings,
                      std::function<void(const glm::vec3&)> onUpdate);
    /// Spherical interpolation along the shorter arc.
    TweenId tweenRotation(TweenKey key, const glm::quat& from, const glm::quat& to, TweenSettings settings,
                          std::function<void(const glm::quat&)> onUpdate);
    /// Straight per-channel interpolation of RGBA.
    TweenId tweenColour(TweenKey key, const glm::vec4& from, const glm::vec4& to, TweenSettings settings,
                        std::function<void(const glm::vec4&)> onUpdate);

    /// Steps every live, unpaused tween: Scaled ones by `scaledDt`, Unscaled ones by
    /// `unscaledDt` (seconds, >= 0).
    void update(float scaledDt, float unscaledDt);

    // Control by key or by id; each returns false when no live tween answers to it.
    bool pause(TweenKey key);
    bool pause(TweenId id);
    bool resume(TweenKey key);
    bool resume(TweenId id);
    /// Removes the tween. With `complete`, it first delivers its end value and fires its
    /// completion (for a ping-pong tween, the value where its last cycle would end).
    bool stop(TweenKey key, bool complete = false);
    bool stop(TweenId id, bool complete = false);

    /// Live: started, not yet completed, stopped or replaced (a paused tween is live).
    bool isActive(TweenKey key) const;
    bool isActive(TweenId id) const;
    bool isPaused(TweenKey key) const;
    TweenId find(TweenKey key) const;

    /// Stops every tween whose key has this owner; returns how many.
    int stopAllOf(std::uint64_t owner, bool complete = false);
    void stopAll(bool complete = false);
    void pauseAll();
    void resumeAll();

    /// Live tweens.
    std::size_t count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
