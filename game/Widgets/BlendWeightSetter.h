#pragma once
// Sets the blend-shape weights of a skinned mesh by index: SetBlendWeight(i) puts shape i at
// full weight (100), ResetBlendWeights() puts every shape at 0.
//
// The mesh is reached through the seam the animator uses for the same weights
// (engine::anim::AnimatedPropertyReceiver, the first component on this object that implements
// it). That seam names shapes, so `blendShapeNames` lists the mesh's shapes in index order; an
// index outside the list, or a name the mesh lacks, is reported and changes nothing.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::anim {
class AnimatedPropertyReceiver;
}

class BlendWeightSetter : public engine::Component {
public:
    static constexpr float kFullWeight = 100.0f;

    /// The mesh's blend shapes, index -> name.
    std::vector<std::string> blendShapeNames;

    void SetBlendWeight(int idx);
    void ResetBlendWeights();

private:
    engine::anim::AnimatedPropertyReceiver* Receiver();
};
