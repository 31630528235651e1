#pragma once
// Hands taps, and only taps, to a designer hook: the end record of a Swiping stroke that was
// released short of the swipe distance (SwipingEndData::WasTap). Connect it to the EndInput
// event of a Swiping mode.
//
// Why not a Tapping start: Tapping reports a start the moment a finger goes down, before anyone
// can know whether the press becomes a drag, so an attack bound to it fires at the start of
// every stick drag. A stroke is a tap only once it has ended without travelling; a press that
// travels ends as a swipe (or fades out) and never reaches `onTap`.
//
// Unlike the event mode it translates only while active, so switching the player's modes off
// at the end of a match also stops its attacks.

#include "engine/core/EventHook.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"

namespace GameFramework::EC {

class TapInputTranslationMode : public InputTranslationMode {
public:
    // Designer fields.
    engine::EventHook<InputFramework::InputEventData*> onTap;

    void OnInputEvent(InputFramework::InputEventData* ied) override;
    /// Drops the hook's bound calls and listeners.
    void OnCleanup() override;
};

}  // namespace GameFramework::EC
