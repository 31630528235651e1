/*
 * Keeps two placements for one UiRect and copies on the one that fits the screen. onCreate()
 * captures the portrait values and completes the landscape ones, then onFrame() calls Apply() when
 * the orientation differs from landscape_.
 */
#include "engine/ui/UiLandscapeRect.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
// Works per component: (NaN, 0.4) over (0.5, 0.5) gives (0.5, 0.4).
glm::vec2 orKeep(glm::vec2 landscape, glm::vec2 portrait) {
    return {std::isnan(landscape.x) ? portrait.x : landscape.x, std::isnan(landscape.y) ? portrait.y : landscape.y};
}
}  // namespace

void UiLandscapeRect::onCreate() {
    const UiRect* rect = getComponent<UiRect>();
    if (!rect) {
        log::warning("UiLandscapeRect on " + sceneObject().name() + " has no UiRect to place.");
        return;
    }
    // Must be read before the first Apply(), which overwrites these UiRect fields.
    portrait_ = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta, rect->scale};
    // Filled in once, so Apply is a plain copy either way.
    anchorMin = orKeep(anchorMin, portrait_.anchorMin);
    anchorMax = orKeep(anchorMax, portrait_.anchorMax);
    pivot = orKeep(pivot, portrait_.pivot);
    anchoredPosition = orKeep(anchoredPosition, portrait_.anchoredPosition);
    sizeDelta = orKeep(sizeDelta, portrait_.sizeDelta);
    scale = orKeep(scale, portrait_.scale);
    created_ = true;
    onFrame();
}

void UiLandscapeRect::onEnable() {
    // Before onCreate() has run, portrait_ is all zeros and the landscape fields may be NaN, so
    // nothing may be applied.
    if (created_) onFrame();
}

void UiLandscapeRect::onFrame() {
    const glm::vec2 screen = UiSystem::of(world()).screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const bool landscape = screen.x > screen.y;
    // A square screen counts as portrait. Applying only on a change leaves other code's edits to
    // the UiRect in place until the next turn.
    if (landscape != landscape_) Apply(landscape);
}

void UiLandscapeRect::Apply(bool landscape) {
    UiRect* rect = getComponent<UiRect>();
    if (!rect) return;
    landscape_ = landscape;
    const Placement p = landscape ? Placement{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale} : portrait_;
    rect->anchorMin = p.anchorMin;
    rect->anchorMax = p.anchorMax;
    rect->pivot = p.pivot;
    rect->anchoredPosition = p.anchoredPosition;
    rect->sizeDelta = p.sizeDelta;
    rect->scale = p.scale;
}

}  // namespace engine::ui
