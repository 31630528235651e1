#pragma once
#include <cstdint>

/// When a hat attacks and how it pays stamina. The member spellings (DiscreenOnUnUse,
/// ContinuousOnUnuse) are the names in data and must stay as they are.
enum class HatStaminaDepletionType : int32_t {
    Continuous = 0,         ///< a continuous attack the whole time the hat is worn; drains per second
    DiscreetOnUse = 1,      ///< one attack per use; useStaminaAmount per landed hit
    DiscreenOnUnUse = 2,    ///< one attack per release; useStaminaAmount per landed hit
    ContinuousOnUse = 3,    ///< a continuous attack while used; drains per second
    ContinuousOnUnuse = 4,  ///< a continuous attack while not used; drains per second
};
