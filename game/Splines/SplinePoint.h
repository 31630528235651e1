#pragma once
// One point of a spline, on its own scene object, with an incoming (handle1) and an outgoing
// (handle2) control handle on child objects. The segment from point i to point i + 1 runs
// through point i, point i's handle2, point i + 1's handle1 and point i + 1.
//
// A missing handle counts as lying on the point itself, so a point without handles joins its
// neighbours along straight lines.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Splines {

class SplineHandle;

class SplinePoint : public engine::Component {
public:
    // Designer fields. Unset handles are taken from the first and second child carrying a
    // SplineHandle (ResolveHandles).
    engine::Ref<SplineHandle> handle1;
    engine::Ref<SplineHandle> handle2;
    /// The handles may be moved independently; otherwise MoveHandle mirrors the other one.
    bool detachSplineHandles = false;

    bool DetachSplineHandles() const { return detachSplineHandles; }
    void SetDetachSplineHandles(bool detach) { detachSplineHandles = detach; }

    /// World positions of the point and its handles, metres.
    glm::vec3 Position() const;
    glm::vec3 Handle1Position() const;
    glm::vec3 Handle2Position() const;

    /// The other handle of this point, or nullptr when `sh` is neither of its handles.
    SplineHandle* GetOtherHandle(const SplineHandle* sh) const;
    /// Places `sh` at `worldPosition`; unless the handles are detached, the other handle moves to
    /// the mirror image through the point, so the curve stays smooth there. Ignores other handles.
    void MoveHandle(SplineHandle& sh, const glm::vec3& worldPosition);

    /// Fills unset handle references from the children (idempotent) and tells each handle its
    /// point. The spline calls it before measuring, since a parent is created before its children.
    void ResolveHandles();

    void onCreate() override;
};

}  // namespace Splines
