#pragma once
// The pictures of the unlock screen: the cover behind the item, the item's empty picture and
// its filling copy, taken from the current session's entry for the level.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiImage;
}
struct UnlockableItemImageData;

class ItemUnlockPanel : public engine::Component {
public:
    engine::Ref<engine::ui::UiImage> itemImageBGCover;
    engine::Ref<engine::ui::UiImage> itemImageBG;
    engine::Ref<engine::ui::UiImage> itemImageFG;
    /// The empty copy of the item (itemImageBG) shows the picture times this, so the filling
    /// copy stands out against it.
    glm::vec4 itemImageBGTint{0.25f, 0.25f, 0.3f, 1.0f};

    /// The pictures of the current session's level; without a session or an entry for the
    /// level the pictures stay as they are (the session reports the missing entry).
    void SetSprites();
    /// The cover to itemImageBGCover, the item to both itemImageBG and itemImageFG.
    void SetSprites(const UnlockableItemImageData& data);
};
