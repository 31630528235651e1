#include "Arena/ItemUnlockPanel.h"

#include "Arena/SessionManager.h"
#include "Arena/UnlockableItemImageData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"

void ItemUnlockPanel::SetSprites() {
    const SessionManager* session = SessionManager::Instance();
    if (!session) {
        engine::log::error("No session to take the unlock pictures from in SetSprites of ItemUnlockPanel on " +
                           sceneObject().name() + ".");
        return;
    }
    // Past the item levels there is nothing to unlock and no picture listed: the panel stays as
    // it is rather than report every such win as missing data.
    if (!session->ShouldShowItemUnlock()) return;
    if (const UnlockableItemImageData* data = session->GetUnlockableItemImageData()) SetSprites(*data);
}

void ItemUnlockPanel::SetSprites(const UnlockableItemImageData& data) {
    if (engine::ui::UiImage* cover = itemImageBGCover.get()) data.imageBGCover.ApplyTo(*cover);
    if (engine::ui::UiImage* bg = itemImageBG.get()) data.image.ApplyTo(*bg, itemImageBGTint);
    if (engine::ui::UiImage* fg = itemImageFG.get()) data.image.ApplyTo(*fg);
}
