/*
 * Looks parameters and states up by name with plain linear searches, and derives override
 * controllers from existing ones. An override is a full copy whose states have had their clip
 * pointers replaced, so playback code treats it like any other controller. States keep the clip
 * name they had in the innermost base, and later overrides match against that name.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cassert>

namespace engine::anim {

// The trailing return covers a value outside the enum, so log messages built from the result still
// get a valid string.
const char* parameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Bool: return "bool";
        case ParameterType::Integer: return "int";
        case ParameterType::Float: return "float";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

const char* conditionModeName(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::True: return "true";
        case ConditionMode::False: return "false";
        case ConditionMode::Greater: return "greater";
        case ConditionMode::Less: return "less";
        case ConditionMode::Equals: return "equals";
        case ConditionMode::NotEqual: return "notEqual";
    }
    return "?";
}

int AnimatorController::findParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

// A layer out of range gives -1 just like an unknown name. With duplicate names the first state
// wins.
int AnimatorController::findState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

std::vector<const AnimationClip*> AnimatorController::clips() const {
    std::vector<const AnimationClip*> out;
    for (const AnimatorLayer& layer : layers) {
        for (const AnimatorStateDefinition& state : layer.states) {
            const AnimationClip* c = state.clip.get();
            if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
    }
    return out;
}

std::shared_ptr<const AnimatorController> makeOverrideController(std::shared_ptr<const AnimatorController> base,
                                                                 std::string name,
                                                                 std::span<const ClipOverride> overrides) {
    assert(base && "makeOverrideController needs a base controller");
    if (!base) return nullptr;
    // Copies layers and states by value but shares the clips, so the base that other animators
    // play stays untouched.
    auto result = std::make_shared<AnimatorController>(*base);
    result->name = std::move(name);
    result->base = base->base ? base->base : base;
    for (AnimatorLayer& layer : result->layers) {
        for (AnimatorStateDefinition& state : layer.states) {
            for (const ClipOverride& o : overrides) {
                // Matches clipName, which is left unchanged: a state on "Walk" that now plays
                // another clip is still found as "Walk" by the next override. The first matching
                // entry wins.
                if (o.originalClip == state.clipName) {
                    state.clip = o.replacement;
                    break;
                }
            }
        }
    }
    return result;
}

}  // namespace engine::anim
