/*
 * Links a handle to its point, starting the search at the parent object, so a handle without a
 * parent stays unlinked.
 */
#include "Splines/SplineHandle.h"

#include "Splines/SplinePoint.h"

namespace Splines {

SplinePoint* SplineHandle::ParentPoint() const { return parentPoint.get(); }

void SplineHandle::onCreate() {
    if (parentPoint) return;
    if (engine::Transform* parent = transform().parent())
        parentPoint = engine::Ref<SplinePoint>(parent->sceneObject().getComponentInParent<SplinePoint>());
}

}  // namespace Splines
