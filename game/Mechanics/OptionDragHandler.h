#pragma once
// Lets an option button be dragged: the drag start goes to the button's OnOptionDragStart; while
// dragging, `dragTarget` follows the pointer and is shown only while the pointer is over UI other
// than the drag target itself (over the world, the option's world preview takes over); at the
// end the drag target is shown again at its resting place. Nothing happens unless the button's
// record allows dragging.
//
// The drag target should be a child of the button: hiding the button's own object would also
// switch off this handler in the middle of the drag, so a target on this object or above it is
// moved but never hidden.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

namespace Mechanics {

class OptionButton;

class OptionDragHandler : public engine::Component, public engine::ui::PointerHandler {
public:
    engine::Ref<engine::ui::UiRect> dragTarget;

    void onCreate() override;
    void onDragBegin(engine::ui::PointerEvent& event) override;
    void onDrag(engine::ui::PointerEvent& event) override;
    void onDragEnd(engine::ui::PointerEvent& event) override;

    OptionButton* GetOptionButton() const;
    bool CanOptionBeDragged() const { return canOptionBeDragged; }
    void SetCanOptionBeDragged(bool value) { canOptionBeDragged = value; }

private:
    /// Whether the pointer is over a UI raycast target outside the drag target's subtree.
    bool IsOverOtherUi(glm::vec2 pointer);
    void MoveDragTargetTo(glm::vec2 pointer);
    void ShowDragTarget(bool shown);

    engine::Ref<OptionButton> optionButton;
    bool canOptionBeDragged = false;
    std::vector<engine::SceneObject*> hitScratch;
};

}  // namespace Mechanics
