#pragma once
// An animator controller as data: parameters, layers of states with clips, and the transitions
// between them. Immutable once built; animators share it. An override controller is an
// ordinary AnimatorController whose `base` is set and whose states play other clips.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine::anim {

enum class ParameterType : unsigned char { Bool, Integer, Float, Trigger };

const char* parameterTypeName(ParameterType type);

struct ParameterDefinition {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultBool = false;  ///< Bool only; triggers always start unset
    int defaultInteger = 0;
    float defaultFloat = 0.0f;
};

enum class ConditionMode : unsigned char {
    True,      ///< bool is true, or trigger is set
    False,     ///< bool is false
    Greater,   ///< int or float parameter > threshold
    Less,      ///< int or float parameter < threshold
    Equals,    ///< int or float parameter == threshold
    NotEqual,  ///< int or float parameter != threshold
};

const char* conditionModeName(ConditionMode mode);

struct TransitionCondition {
    int parameter = -1;  ///< index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0.0f;  ///< compared as an int for Integer parameters
};

struct StateTransition {
    int destination = -1;  ///< state index in the same layer
    std::vector<TransitionCondition> conditions;  ///< all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< normalised time of the source state, >= 0
    float duration = 0.0f;  ///< crossfade length, >= 0; 0 switches at once
    bool durationInSeconds = true;  ///< false: `duration` is a fraction of the source clip's length
    float offset = 0.0f;  ///< normalised time the destination starts at, 0..1
    bool consumesTriggers = true;  ///< reset the trigger parameters of its conditions when taken
    bool canTransitionToSelf = false;  ///< any-state transitions only: may restart the active state
};

struct AnimatorStateDefinition {
    std::string name;
    std::string clipName;  ///< empty: the state plays nothing for one second per loop
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;  ///< multiplies the animator's speed; may be negative or 0
    bool loop = false;
    bool acceptsAnyStateTransitions = true;  ///< false: any-state transitions never leave it
    std::vector<StateTransition> transitions;

    /// Seconds per loop: the clip's length, or 1 for a state without a clip.
    float length() const { return clip ? clip->length : 1.0f; }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;  ///< 0..1; how much this layer overrides the ones below (layer 0: always 1)
    int defaultState = 0;
    std::vector<AnimatorStateDefinition> states;  ///< at least one
    std::vector<StateTransition> anyStateTransitions;  ///< checked before the state's own
};

struct AnimatorController {
    std::string name;
    std::vector<ParameterDefinition> parameters;
    std::vector<AnimatorLayer> layers;  ///< at least one
    /// Set on override controllers: the controller whose states and transitions these are.
    std::shared_ptr<const AnimatorController> base;

    int findParameter(std::string_view parameterName) const;
    int findState(int layer, std::string_view stateName) const;
    /// Every distinct clip that some state plays, in first-use order.
    std::vector<const AnimationClip*> clips() const;
};

struct ClipOverride {
    std::string originalClip;  ///< clip name as the base controller's states name it
    std::shared_ptr<const AnimationClip> replacement;  ///< null: the state plays no clip
};

/// The controller an animator plays for an override: `base`'s parameters, layers, states and
/// transitions, each state whose clip is named in `overrides` playing the replacement instead.
/// Overriding an override replaces the clips again and keeps the innermost base.
std::shared_ptr<const AnimatorController> makeOverrideController(std::shared_ptr<const AnimatorController> base,
                                                                 std::string name,
                                                                 std::span<const ClipOverride> overrides);

}  // namespace engine::anim
