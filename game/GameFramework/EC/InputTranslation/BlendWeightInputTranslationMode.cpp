/*
 * Turns a drag record into at most one weight write on a blend shape. OnInputEvent looks the mesh
 * up afresh through Mesh() for each record, reads the shape's current weight from it, lets
 * ScrubStep choose the next one and writes that back. The weight lives in the mesh and not in this
 * mode, so a change made elsewhere becomes the starting point of the next step.
 */
#include "GameFramework/EC/InputTranslation/BlendWeightInputTranslationMode.h"

#include "engine/animation/AnimatedPropertyReceiver.h"
#include "engine/core/Log.h"
#include "GameFramework/EC/InputTranslation/ScrubStep.h"

namespace GameFramework::EC {

using InputFramework::DraggingUpdateData;

engine::anim::AnimatedPropertyReceiver* BlendWeightInputTranslationMode::Mesh() const {
    engine::SceneObject* object = sm.get();
    if (!object) return nullptr;
    for (const auto& c : object->components()) {
        // A component waiting to be destroyed can still be listed; skipping it lets a live one
        // further on be found.
        if (c->isDestroyRequested()) continue;
        if (auto* mesh = dynamic_cast<engine::anim::AnimatedPropertyReceiver*>(c.get())) return mesh;
    }
    return nullptr;
}

void BlendWeightInputTranslationMode::OnInputEvent(InputFramework::InputEventData* ied) {
    engine::anim::AnimatedPropertyReceiver* mesh = Mesh();
    if (!mesh) {
        engine::log::error("Invalid SkinnedMesh given in BlendWeightInputTranslationMode!");
        return;
    }
    // Must precede the shape lookup below: with 3 shapes 0 to 2 pass, and the unset -1 stops here.
    if (blendWeightIdx < 0 || blendWeightIdx >= mesh->blendShapeCount()) {
        engine::log::error("Invalid Blend Weight index given in BlendWeightInputTranslationMode!");
        return;
    }
    const DraggingUpdateData* update = ied ? ied->As<DraggingUpdateData>() : nullptr;
    if (!update) {
        engine::log::error("Only Dragging Update Data compatible with BlendWeightInputTranslationMode!");
        return;
    }
    const float v = DragAxisValue(*update, targetInputAxis);
    const std::string_view shape = mesh->blendShapeName(blendWeightIdx);
    float w = 0.0f;
    mesh->blendShapeWeight(shape, w);
    const float next =
        ScrubStep(weightRange, w, v, {weightUpperEventDoOnce, onReachWeightUpper}, {weightLowerEventDoOnce, onReachWeightLower});
    if (next != w) mesh->setBlendShapeWeight(shape, next);
}

}  // namespace GameFramework::EC
