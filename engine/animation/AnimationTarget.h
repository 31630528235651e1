#pragma once
// The seam between the animation runtime and whatever it animates. The runtime knows nothing
// of scene objects: it asks the target once per bind for a handle to each animated property,
// then writes sampled values through those handles every update.

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::anim {

/// What a curve animates. Positions are metres, scales are factors, both in the local space of
/// the target object's parent; rotations are local too.
enum class PropertyKind : unsigned char {
    LocalPosition,
    LocalRotation,
    LocalScale,
    MaterialFloat,     ///< a named float of the object's material instance ("float:_Offset")
    BlendShapeWeight,  ///< a named blend-shape weight of the object's mesh ("blendShape:Smile"), 0..100
};

const char* propertyKindName(PropertyKind kind);

/// One sampled value. Which member is meaningful follows the handle's PropertyKind:
/// `vector` for position and scale, `rotation` for rotation, `scalar` for floats and weights.
struct AnimatedValue {
    glm::vec3 vector{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float scalar = 0.0f;
};

/// Implemented by the owner of the animated object (the scene's animator component, or a test).
class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;

    /// Finds the property `kind` (with `name` for floats and blend shapes, empty otherwise) on
    /// the object at `path`, relative to the animated root ("" is the root, "Body/ArmL" a
    /// descendant). Returns a handle >= 0, or -1 when there is no such object or property.
    /// Called only while binding, never during update.
    virtual int resolve(std::string_view path, PropertyKind kind, std::string_view name) = 0;

    /// Writes one value through a handle that resolve returned. Called every update.
    virtual void apply(int handle, const AnimatedValue& value) = 0;

    /// The property's current value, read once at bind time as the rest pose: properties that
    /// the playing clips do not animate return to it. Targets that cannot read return false,
    /// and the rest pose is then zero position, identity rotation, unit scale, zero float.
    virtual bool read(int handle, AnimatedValue& out) {
        (void)handle;
        (void)out;
        return false;
    }
};

}  // namespace engine::anim
