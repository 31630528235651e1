#pragma once
// A snapshot of an animator's bool, integer and float parameter values, taken so that swapping
// its controller (a hat's override going on or off) does not reset the character's animation
// state. Triggers are not recorded: a trigger set before a swap is lost.

#include <string>
#include <unordered_map>

namespace engine::anim {
class Animator;
}

class AnimatorParameterTransferer {
public:
    AnimatorParameterTransferer() = default;
    explicit AnimatorParameterTransferer(const engine::anim::Animator& sourceAnimator);

    /// Sets every bool, integer and float parameter of `targetAnimator` that the snapshot holds
    /// under the same name; the others keep their values.
    void ApplyParametersTo(engine::anim::Animator& targetAnimator) const;

    std::unordered_map<std::string, float> floatParameters;
    std::unordered_map<std::string, bool> boolParameters;
    std::unordered_map<std::string, int> intParameters;
};
