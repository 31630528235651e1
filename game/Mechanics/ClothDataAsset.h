#pragma once
// What a character wears and what the outfit costs: a choice per slot (shirt, pants, accessory,
// shoes), each an index into that slot's list of looks (-1: none chosen).

#include <cstdint>

namespace Mechanics {

struct ClothDataAsset {
    bool hasShirt = true;
    int32_t shirtIndex = -1;
    bool hasPants = false;
    int32_t pantIndex = -1;
    bool hasAccessory = false;
    int32_t accessoryIndex = -1;
    bool hasShoes = false;
    int32_t shoesIndex = -1;
    int32_t cost = 100;  ///< in funds
};

}  // namespace Mechanics
