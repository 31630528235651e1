/*
 * Copies parameter values out of one animator into maps keyed by name, one map per type, and
 * writes them into another whose parameters may differ. The snapshot keeps no link to its source,
 * so the source can change or go away between the two steps.
 */
#include "Arena/AnimatorParameterTransferer.h"

#include "engine/animation/Animator.h"

using engine::anim::ParameterType;

AnimatorParameterTransferer::AnimatorParameterTransferer(const engine::anim::Animator& sourceAnimator) {
    for (const auto& p : sourceAnimator.parameters()) {
        switch (p.type) {
            case ParameterType::Float: floatParameters[p.name] = sourceAnimator.getFloat(p.name); break;
            case ParameterType::Integer: intParameters[p.name] = sourceAnimator.getInteger(p.name); break;
            case ParameterType::Bool: boolParameters[p.name] = sourceAnimator.getBool(p.name); break;
            case ParameterType::Trigger: break;  // one-shot: a pending trigger does not survive a swap
        }
    }
}

void AnimatorParameterTransferer::ApplyParametersTo(engine::anim::Animator& targetAnimator) const {
    // The target's own list drives the loop, so names known only to the snapshot are never set.
    // The type must match as well: a value saved as a float is not applied to an integer of the
    // same name.
    for (const auto& p : targetAnimator.parameters()) {
        switch (p.type) {
            case ParameterType::Float:
                if (auto it = floatParameters.find(p.name); it != floatParameters.end()) targetAnimator.setFloat(p.name, it->second);
                break;
            case ParameterType::Integer:
                if (auto it = intParameters.find(p.name); it != intParameters.end()) targetAnimator.setInteger(p.name, it->second);
                break;
            case ParameterType::Bool:
                if (auto it = boolParameters.find(p.name); it != boolParameters.end()) targetAnimator.setBool(p.name, it->second);
                break;
            case ParameterType::Trigger: break;
        }
    }
}
