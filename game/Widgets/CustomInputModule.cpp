/*
 * Copies touch and mouse state into one slot per pointer each frame and hands out pointers into
 * those slots. A returned pointer therefore shows later frames' values too, and must not outlive
 * this component.
 */
#include "Widgets/CustomInputModule.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

void CustomInputModule::Record(Slot& slot, bool began, glm::vec2 position, glm::vec2 delta) {
    // A pointer first seen mid-press has no Began, so its current position serves as the press
    // point.
    if (began || !slot.recorded) {
        slot.data = {};
        slot.data.pressPosition = position;
    }
    slot.recorded = true;
    slot.data.position = position;
    slot.data.delta = delta;
    // Stays set until the next press: from (100, 100) with threshold 10, reaching (106, 108) sets
    // it and moving back does not clear it.
    if (glm::distance(position, slot.data.pressPosition) >= dragThreshold) slot.data.dragging = true;
}

void CustomInputModule::onFrame() {
    const engine::input::InputSystem* input = world().system<engine::input::InputSystem>();
    if (!input) return;
    const engine::input::InputState& state = input->state();
    for (const engine::input::Touch& touch : state.touches()) {
        if (touch.fingerId < 0 || touch.fingerId >= engine::input::InputState::kMaxTouches) continue;
        Record(slots[static_cast<size_t>(touch.fingerId)], touch.phase == engine::input::TouchPhase::Began,
               touch.position, touch.delta);
    }
    // The release frame counts too, so the entry ends at the lift position.
    if (state.mouseButtonHeld() || state.mouseButtonPressedThisFrame() || state.mouseButtonReleasedThisFrame())
        Record(slots.back(), state.mouseButtonPressedThisFrame(), state.mousePosition(), state.mouseDelta());
}

const engine::ui::PointerEvent* CustomInputModule::GetLastPointerEventDataPublic(int id) const {
    size_t index;
    if (id == kMousePointerId)
        index = slots.size() - 1;
    else if (id >= 0 && id < engine::input::InputState::kMaxTouches)
        index = static_cast<size_t>(id);
    else
        return nullptr;
    return slots[index].recorded ? &slots[index].data : nullptr;
}
