/*
 * Turns a shape index into a name and hands it to the first live receiver on the same object. Both
 * public calls look the receiver up afresh and stop after the logged error when there is none.
 * Setting one shape leaves the others alone, so index 0 followed by index 2 asks for full weight
 * on both until a reset.
 */
#include "Widgets/BlendWeightSetter.h"

#include <string>

#include "engine/animation/AnimatedPropertyReceiver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/EC/Core/ObjectText.h"

engine::anim::AnimatedPropertyReceiver* BlendWeightSetter::Receiver() {
    for (const auto& c : sceneObject().components()) {
        // A component already marked for destruction can still be in the list, so it is passed
        // over.
        if (c->isDestroyRequested()) continue;
        if (auto* receiver = dynamic_cast<engine::anim::AnimatedPropertyReceiver*>(c.get())) return receiver;
    }
    engine::log::error("BlendWeightSetter found no blend-shape mesh on " + GameFramework::EC::ObjectText(sceneObject()) +
                       "!");
    return nullptr;
}

void BlendWeightSetter::SetBlendWeight(int idx) {
    // With three names, 0 to 2 pass; an empty list rejects every index.
    if (idx < 0 || idx >= static_cast<int>(blendShapeNames.size())) {
        engine::log::error("BlendWeightSetter on " + GameFramework::EC::ObjectText(sceneObject()) +
                           ": blend shape index " + std::to_string(idx) + " is out of range (" +
                           std::to_string(blendShapeNames.size()) + " shapes)!");
        return;
    }
    engine::anim::AnimatedPropertyReceiver* receiver = Receiver();
    if (!receiver) return;
    const std::string& name = blendShapeNames[static_cast<size_t>(idx)];
    if (!receiver->setBlendShapeWeight(name, kFullWeight))
        engine::log::error("BlendWeightSetter on " + GameFramework::EC::ObjectText(sceneObject()) +
                           ": the mesh has no blend shape \"" + name + "\"!");
}

void BlendWeightSetter::ResetBlendWeights() {
    engine::anim::AnimatedPropertyReceiver* receiver = Receiver();
    if (!receiver) return;
    for (const std::string& name : blendShapeNames) receiver->setBlendShapeWeight(name, 0.0f);
}
