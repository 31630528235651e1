#pragma once

namespace Mechanics {

/// What a reward board pays out.
enum class RewardType { Coins = 0, Gems = 1 };

}  // namespace Mechanics
