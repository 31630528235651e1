#include "Mechanics/OptionDragHandler.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "Mechanics/OptionButton.h"

namespace Mechanics {

namespace {
/// True when `object` is `root` or lies under it.
bool IsWithin(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->sceneObject() == &root) return true;
    return false;
}
}  // namespace

void OptionDragHandler::onCreate() { optionButton = getComponent<OptionButton>(); }

OptionButton* OptionDragHandler::GetOptionButton() const { return optionButton.get(); }

void OptionDragHandler::onDragBegin(engine::ui::PointerEvent&) {
    if (!canOptionBeDragged) return;
    if (OptionButton* button = optionButton.get()) button->OnOptionDragStart(this);
}

void OptionDragHandler::onDrag(engine::ui::PointerEvent& event) {
    if (!canOptionBeDragged) return;
    MoveDragTargetTo(event.position);
    const bool overUi = IsOverOtherUi(event.position);
    ShowDragTarget(overUi);
    if (OptionButton* button = optionButton.get()) button->OnOptionDrag(this, overUi);
}

void OptionDragHandler::onDragEnd(engine::ui::PointerEvent&) {
    if (!canOptionBeDragged) return;
    if (engine::ui::UiRect* target = dragTarget.get()) {
        ShowDragTarget(true);
        target->anchoredPosition = glm::vec2(0.0f);
    }
    if (OptionButton* button = optionButton.get()) button->OnOptionDragEnd(this);
}

bool OptionDragHandler::IsOverOtherUi(glm::vec2 pointer) {
    hitScratch.clear();
    engine::ui::UiSystem::of(world()).raycastAt(pointer, hitScratch);
    const engine::ui::UiRect* target = dragTarget.get();
    for (engine::SceneObject* hit : hitScratch)
        if (!target || !IsWithin(*hit, target->sceneObject())) return true;
    return false;
}

void OptionDragHandler::MoveDragTargetTo(glm::vec2 pointer) {
    engine::ui::UiRect* target = dragTarget.get();
    if (!target) return;
    // Placed from the parent's rectangle, which stays laid out while the target itself is hidden
    // (a hidden object keeps its last rectangle): the pivot point of the target sits at
    // A.min + A.size * pivot + anchoredPosition * u, with A the anchor box in the parent and u
    // the parent's pixels per canvas unit.
    const engine::ui::UiRect* parentRect = nullptr;
    for (engine::Transform* t = target->transform().parent(); t && !parentRect; t = t->parent())
        parentRect = t->sceneObject().getComponent<engine::ui::UiRect>();
    if (!parentRect) return;
    const engine::ui::PixelRect& p = parentRect->screenRect();
    const glm::vec2 anchorMin = p.min + target->anchorMin * p.size();
    const glm::vec2 anchorMax = p.min + target->anchorMax * p.size();
    const glm::vec2 reference = anchorMin + (anchorMax - anchorMin) * target->pivot;
    const glm::vec2 pixelsPerUnit = glm::max(parentRect->unitScale(), glm::vec2(1e-6f));
    target->anchoredPosition = (pointer - reference) / pixelsPerUnit;
}

void OptionDragHandler::ShowDragTarget(bool shown) {
    engine::ui::UiRect* target = dragTarget.get();
    if (!target || IsWithin(sceneObject(), target->sceneObject())) return;
    target->sceneObject().setActive(shown);
}

}  // namespace Mechanics
