/*
 * Binds the names that designer data uses to members of the unlock screen's types and of the name
 * field, all in one call. Fields are bound by member pointer, methods by member pointer or through
 * a small lambda that adapts the hook argument. The strings are the keys, so a C++ member can be
 * renamed freely as long as its string stays, while a changed string breaks the data that refers
 * to it.
 */
#include "Arena/UnlockTypes.h"

#include "Arena/ItemUnlockCanvas.h"
#include "Arena/ItemUnlockPanel.h"
#include "Arena/PlayerNameField.h"
#include "Arena/UnlockableItemImageData.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"

void RegisterUnlockTypes(engine::TypeRegistry& r) {
    // A plain struct with no component base, hence a record and not a component.
    r.record<UnlockableItemImageData>("UnlockableItemImageData")
        .field("imageBGCover", &UnlockableItemImageData::imageBGCover)
        .field("image", &UnlockableItemImageData::image);
    r.component<ItemUnlockPanel>("ItemUnlockPanel")
        .field("itemImageBGCover", &ItemUnlockPanel::itemImageBGCover)
        .field("itemImageBG", &ItemUnlockPanel::itemImageBG)
        .field("itemImageFG", &ItemUnlockPanel::itemImageFG)
        .field("itemImageBGTint", &ItemUnlockPanel::itemImageBGTint)
        .methodFn("SetSprites", engine::HookArgumentKind::None,
                  [](ItemUnlockPanel& p, const engine::HookArgument&) { p.SetSprites(); });
    // Three methods are registered without their Set prefix: a hook must name ItemName, not
    // SetItemName, and likewise for the two fill percentages.
    r.component<ItemUnlockCanvas>("ItemUnlockCanvas")
        .field("fgImage", &ItemUnlockCanvas::fgImage)
        .field("unlockButton", &ItemUnlockCanvas::unlockButton)
        .field("itemNameText", &ItemUnlockCanvas::itemNameText)
        .field("raysGO", &ItemUnlockCanvas::raysGO)
        .field("itemUnlockPanel", &ItemUnlockCanvas::itemUnlockPanel)
        .field("itemImageStartFillPer", &ItemUnlockCanvas::itemImageStartFillPer)
        .field("itemImageTargetFillPer", &ItemUnlockCanvas::itemImageTargetFillPer)
        .field("itemName", &ItemUnlockCanvas::itemName)
        .method("StartFillPercentage", &ItemUnlockCanvas::SetStartFillPercentage)
        .method("TargetFillPercentage", &ItemUnlockCanvas::SetTargetFillPercentage)
        .method("ItemName", &ItemUnlockCanvas::SetItemName)
        .method("TakeSessionProgress", &ItemUnlockCanvas::TakeSessionProgress)
        .method("OnNextButtonPressed", &ItemUnlockCanvas::OnNextButtonPressed)
        .method("Restart", &ItemUnlockCanvas::Restart);
    r.component<PlayerNameField>("PlayerNameField")
        .field("playerNameField", &PlayerNameField::playerNameField)
        .field("onType", &PlayerNameField::onType)
        .methodFn("SetField", engine::HookArgumentKind::String, [](PlayerNameField& f, const engine::HookArgument& a) {
            // The type read here has to match the String kind declared in the registration, so
            // change both together.
            f.SetField(engine::detail::argumentAs<std::string>(a));
        });
}
