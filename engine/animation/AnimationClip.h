#pragma once
// A key-framed animation clip: curves on properties of objects below the animated root, events
// at times, and optional root motion. Built by the loader (or by code, then `finalize`d) and
// immutable afterwards; animators share clips through shared_ptr<const AnimationClip>.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/animation/AnimationTarget.h"

namespace engine::anim {

/// How the segment that starts at a key is interpolated up to the next key.
enum class Interpolation : unsigned char {
    Linear,  ///< straight line (rotations: normalised linear blend of quaternions)
    Smooth,  ///< cubic Hermite with Catmull-Rom tangents; clamped (flat) at the ends of
             ///< non-looping curves, wrapped across the seam of looping ones
    Step,    ///< holds the key's value until the next key
};

/// Values are packed in a vec4: xyz for positions (metres) and scales (factors), a unit
/// quaternion (x, y, z, w) for rotations, x for floats.
struct Keyframe {
    float time = 0.0f;  ///< seconds from the clip start, 0..length, strictly increasing
    glm::vec4 value{0.0f};
    glm::vec4 tangent{0.0f};  ///< value units per second; filled by finalize
    Interpolation interpolation = Interpolation::Linear;
};

struct AnimationCurve {
    std::string path;  ///< object path from the animated root, "" is the root itself
    PropertyKind kind = PropertyKind::LocalPosition;
    std::string propertyName;  ///< material float or blend-shape name; empty for transforms
    std::vector<Keyframe> keys;  ///< at least one
};

enum class EventArgumentKind : unsigned char { None, Integer, Float, String };

/// A call to a named method of the animated object's components at one moment of the clip.
struct AnimationEvent {
    float time = 0.0f;  ///< seconds, 0..length
    std::string function;
    EventArgumentKind argumentKind = EventArgumentKind::None;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
};

/// Root motion: the offset of the character from where it stood at the clip start, over the clip.
/// Position keys are metres in the character's own frame at the clip start (+Z forward);
/// rotation keys are unit quaternions. A curve without keys means "no motion of that kind".
struct RootMotionCurves {
    std::string path;  ///< the object the curves move when root motion is not extracted; "" = root
    AnimationCurve position;  ///< kind LocalPosition
    AnimationCurve rotation;  ///< kind LocalRotation
    bool present() const { return !position.keys.empty() || !rotation.keys.empty(); }
};

/// The motion of the root over one step, in the root's own frame at the start of the step:
/// move by `rotation_world * position`, then turn by `rotation`.
struct RootMotionDelta {
    glm::vec3 position{0.0f};  ///< metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  ///< seconds, > 0
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  ///< sorted by time after finalize
    RootMotionCurves rootMotion;

    /// Sorts events, keeps successive rotation keys in one hemisphere and computes the smooth
    /// tangents. The loader calls it; code that builds a clip by hand must call it once.
    void finalize();

    /// Root-motion offset at `seconds` (clamped to 0..length), relative to the clip start.
    RootMotionDelta rootMotionAt(float seconds) const;
};

/// Samples a curve at `seconds` (clamped to its first and last key). Rotations come back
/// normalised. No allocation.
glm::vec4 sampleCurve(const AnimationCurve& curve, float seconds);

/// Rotation of Euler angles in degrees, applied Z, then X, then Y (q = Y * X * Z), the same
/// order as the scene's transforms.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees);

}  // namespace engine::anim
