#pragma once

namespace GameFramework::EC {

/// What a PropComponent does with its prop when the wearer dies.
enum class PropEntityDeathMode {
    UnequipOnDeath = 0,
    DestroyOnDeath = 1,  ///< unequipped (onUnequipProp first), then destroyed
};

}  // namespace GameFramework::EC
