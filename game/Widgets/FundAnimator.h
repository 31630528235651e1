#pragma once
// Flies a pile of world banknotes into the funds panel, one note every 0.07 s: each note is
// hidden in the world, a UI copy appears at its screen position and moves to the funds panel
// in 0.4 s (cubic ease-in), and on arrival the copy goes away and the player receives 50 funds.
// Five notes credit 250 funds, the last one 4 x 0.07 + 0.4 = 0.68 s after the start.
//
// Notes in flight finish even when the animator's object is destroyed meanwhile: the tween of a
// note ends with the note's copy, not with the animator. A player controller that is gone by
// the time a note arrives receives nothing.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Template;
}
namespace engine::ui {
class UiRect;
}
class CashPile;

class FundAnimator : public engine::Component {
public:
    static constexpr float kNoteInterval = 0.07f;     ///< seconds between two notes
    static constexpr float kNoteFlightTime = 0.4f;    ///< seconds from the note to the panel
    static constexpr int32_t kFundsPerNote = 50;

    // ---- designer data
    engine::Ref<engine::SceneObject> canvasRef;                  ///< UI object receiving the copies
    std::shared_ptr<const engine::Template> notePlaceholderPrefab;  ///< UI template of one note (with a UiRect)
    engine::Ref<engine::ui::UiRect> fundsPanel;                  ///< where the notes fly to
    engine::Ref<CashPile> cashPileParent;

    /// Animations started so far in the current world (GameContext.h); each one's tween keys
    /// carry its number.
    static int32_t& faCount();

    CashPile* CashPileParent() const { return cashPileParent.get(); }
    void SetCashPileParent(CashPile* pile) { cashPileParent = pile; }

    /// Starts flying every note of the pile (logged and nothing done when a reference is missing).
    void AnimateAllCash();

private:
    engine::Routine AnimateNotes(int32_t id);
    void AnimateNote(engine::SceneObject& note, int32_t id, int index);
};
