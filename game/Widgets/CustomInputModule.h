#pragma once
// Keeps the last pointer event data of every pointer, for code that needs a pointer's press
// point or movement outside a widget's own events: each frame it records, from the world's
// input state, one entry per touch (pointer id = finger id, 0..9) and one for the mouse pointer
// (kMousePointerId) while its button is down or changes. An entry stays after its pointer lifts
// and is overwritten by that pointer's next press. No target is recorded (target is null).
// Fixed storage; nothing allocates.

#include <array>

#include "engine/core/Component.h"
#include "engine/input/InputState.h"
#include "engine/ui/PointerEvents.h"

class CustomInputModule : public engine::Component {
public:
    static constexpr int kMousePointerId = -1;
    /// Pixels from the press point after which a held pointer counts as dragging.
    float dragThreshold = 10.0f;

    void onFrame() override;

    /// The last data recorded for pointer `id`; null when that pointer was never seen.
    const engine::ui::PointerEvent* GetLastPointerEventDataPublic(int id) const;

private:
    struct Slot {
        bool recorded = false;
        engine::ui::PointerEvent data;
    };
    void Record(Slot& slot, bool began, glm::vec2 position, glm::vec2 delta);

    // Touches by finger id, then the mouse pointer.
    std::array<Slot, engine::input::InputState::kMaxTouches + 1> slots{};
};
