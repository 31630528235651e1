/*
 * Uploads each built-in shape on first request and keeps its handle, uploading again when that
 * handle has become invalid.
 */
#include "engine/render/Renderer.h"

namespace engine::render {

MeshHandle Renderer::primitive(PrimitiveShape shape) {
    const auto i = static_cast<size_t>(shape);
    // Out-of-range values, Count included, give a null handle.
    if (i >= primitives_.size()) return {};
    if (!isValid(primitives_[i])) primitives_[i] = createMesh(mesh::primitive(shape));
    return primitives_[i];
}

bool Renderer::isPrimitive(MeshHandle mesh) const {
    if (mesh.isNull()) return false;
    for (const MeshHandle& p : primitives_)
        if (p == mesh) return true;
    return false;
}

}  // namespace engine::render
