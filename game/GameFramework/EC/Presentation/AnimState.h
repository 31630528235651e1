#pragma once
// The named states an entity's animator supports. Each state's name is also the animator
// parameter that stands for it: Moving, Sitting and Fighting are bools; DoAttack, TakeDamage,
// DoVictory and DoDefeat are triggers; Idling has none (it is the absence of the others).

namespace GameFramework::EC {

enum class AnimState {
    Idling = 0,
    Moving = 1,
    Sitting = 2,
    Fighting = 3,
    DoAttack = 4,
    TakeDamage = 5,
    DoVictory = 6,
    DoDefeat = 7,
};

inline constexpr int kAnimStateCount = 8;

/// The state's (and its parameter's) name; "" for a value out of range.
const char* AnimStateName(AnimState state);

}  // namespace GameFramework::EC
