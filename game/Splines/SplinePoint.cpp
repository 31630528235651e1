/*
 * Answers where a spline point and its two handles lie in the world and keeps the handles tied to
 * their point. The handle references are the shared state: ResolveHandles fills them, and the
 * position lookups and MoveHandle rely on them.
 */
#include "Splines/SplinePoint.h"

#include "Splines/SplineHandle.h"

namespace Splines {

glm::vec3 SplinePoint::Position() const { return transform().position(); }

glm::vec3 SplinePoint::Handle1Position() const {
    const SplineHandle* h = handle1.get();
    return h ? h->transform().position() : Position();
}

glm::vec3 SplinePoint::Handle2Position() const {
    const SplineHandle* h = handle2.get();
    return h ? h->transform().position() : Position();
}

SplineHandle* SplinePoint::GetOtherHandle(const SplineHandle* sh) const {
    if (!sh) return nullptr;
    if (handle1.get() == sh) return handle2.get();
    if (handle2.get() == sh) return handle1.get();
    return nullptr;
}

void SplinePoint::MoveHandle(SplineHandle& sh, const glm::vec3& worldPosition) {
    if (handle1.get() != &sh && handle2.get() != &sh) return;
    sh.transform().setPosition(worldPosition);
    if (detachSplineHandles) return;
    // Mirroring makes the point the midpoint of both handles: with the point at x = 2, a handle
    // moved to 5 sends the other to -1.
    if (SplineHandle* other = GetOtherHandle(&sh)) other->transform().setPosition(2.0f * Position() - worldPosition);
}

void SplinePoint::ResolveHandles() {
    // Unset handles take the handle children in sibling order, skipping one already referenced.
    for (engine::Transform* child : transform().children()) {
        if (handle1 && handle2) break;
        auto* h = child->sceneObject().getComponent<SplineHandle>();
        // Skipping a handle already in use keeps both references from ending up on the same child.
        if (!h || handle1.get() == h || handle2.get() == h) continue;
        (handle1 ? handle2 : handle1) = engine::Ref<SplineHandle>(h);
    }
    // A parentPoint that is already set is left as it is.
    for (SplineHandle* h : {handle1.get(), handle2.get()})
        if (h && !h->parentPoint) h->parentPoint = engine::Ref<SplinePoint>(this);
}

void SplinePoint::onCreate() { ResolveHandles(); }

}  // namespace Splines
