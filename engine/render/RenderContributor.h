#pragma once
// The seam through which other facilities (the UI layer, particle components, debug drawing)
// add their own items to the frame the RenderSystem is building.

namespace engine::render {

class Camera;
class RenderList;

class RenderContributor {
public:
    virtual ~RenderContributor() = default;
    /// Called once per rendered frame, after the world's meshes and lines are in `list` and before
    /// the list is drawn. `camera` is the frame's camera (pose, lens and screen size). Add items
    /// only; never clear the list. Runs inside the world's after-frame step.
    virtual void contribute(RenderList& list, const Camera& camera) = 0;
};

}  // namespace engine::render
