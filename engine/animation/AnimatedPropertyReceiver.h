#pragma once
// The seam through which an animator reaches the non-transform properties of an object it
// animates: material floats ("float:_Offset") and blend-shape weights. A renderer component
// implements it; the animator looks for one on the object a curve names when it binds, and a
// curve whose object has none animates nothing (it counts as unbound).

#include <string_view>

namespace engine::anim {

class AnimatedPropertyReceiver {
public:
    virtual ~AnimatedPropertyReceiver() = default;

    /// Sets a named float of the object's own material instance. Called every animator update
    /// with the same name storage, so a receiver may cache its lookup by the name's address.
    /// Returns false when the material has no such float (the value is dropped).
    virtual bool setAnimatedFloat(std::string_view name, float value) = 0;
    /// Sets a blend-shape weight, 0..100. False when the mesh has no such shape.
    virtual bool setBlendShapeWeight(std::string_view name, float weight) {
        (void)name;
        (void)weight;
        return false;
    }

    /// The mesh's blend shapes in index order, for callers that address them by position
    /// (input that drives one shape's weight). A receiver without blend shapes has none.
    virtual int blendShapeCount() const { return 0; }
    /// The name of shape `index` (0..blendShapeCount()-1); empty outside that range.
    virtual std::string_view blendShapeName(int index) const {
        (void)index;
        return {};
    }

    /// Current values, read once when the animator binds, as the rest pose that properties
    /// return to when no playing clip animates them. False: the rest value is 0.
    virtual bool animatedFloat(std::string_view name, float& out) const {
        (void)name;
        (void)out;
        return false;
    }
    virtual bool blendShapeWeight(std::string_view name, float& out) const {
        (void)name;
        (void)out;
        return false;
    }
};

}  // namespace engine::anim
