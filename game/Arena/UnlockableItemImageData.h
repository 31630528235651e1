#pragma once
// The pictures of the item a level unlocks (one per level in the session's list).

#include "GameFramework/UI/Sprite.h"

struct UnlockableItemImageData {
    Sprite imageBGCover;  ///< drawn behind the item
    Sprite image;         ///< the item itself (its empty and its filling copy)
};
