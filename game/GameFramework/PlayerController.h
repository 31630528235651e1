#pragma once
// The player in a level: its entity, its funds (optionally kept in the save file under
// "playerFunds") with an animated funds counter on the funds screen, and the input records of the
// active translation modes.
//
// Funds are a non-negative 32-bit count. AddFunds and DeductFunds refuse amounts <= 0 (and a
// deduction larger than the funds) without any effect; an accepted change is saved at once when
// `serializeFunds`, and vibrates when `playHapticsOnFundsChange`. The displayed value runs towards
// the funds at 500 per second of game time (so a paused game freezes the counter).
//
// Derived controllers call the base hooks first.

#include <cstdint>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/Core/IInputEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace GameFramework {

class IFundsDisplay;

class PlayerController : public engine::Component, public InputFramework::IInputEvent {
public:
    /// Display speed of the funds counter, funds per second.
    static constexpr float kFundsDisplaySpeed = 500.0f;

    // ---- Designer data ---------------------------------------------------------------------
    engine::Ref<EC::Entity> entity;  ///< found on creation when not set
    int32_t funds = 100;             ///< current funds (read through Funds())
    int32_t defaultFunds = 100;      ///< funds of a new player
    bool serializeFunds = false;     ///< keep funds in the save entry "playerFunds"
    bool playHapticsOnFundsChange = true;

    // ---- State -----------------------------------------------------------------------------
    float visualFunds = 0.0f;  ///< the value on display; runs towards `funds`

    // ---- Hooks -----------------------------------------------------------------------------
    /// Forwards to PlayerInput.
    void OnInputEvent(InputFramework::InputEventData& ied) override;
    void onCreate() override;
    /// Starting funds (from the save file when serializeFunds) and the funds screen.
    void onStart() override;
    /// The funds counter animation.
    void onFrame() override;
    /// Empty here; controllers react to input records of the active translation modes.
    virtual void PlayerInput(InputFramework::InputEventData& ied);

    // ---- Funds -----------------------------------------------------------------------------
    /// False (nothing changes) for amount <= 0. Saturates at the largest 32-bit count.
    bool AddFunds(int32_t amount);
    /// False (nothing changes) for amount <= 0 or amount > Funds().
    bool DeductFunds(int32_t amount);
    int32_t Funds() const { return funds; }
    float VisualFunds() const { return visualFunds; }

    EC::Entity* GetEntity() const { return entity.get(); }
    void SetEntity(EC::Entity* value) { entity = value; }
    /// The funds screen's display found before the first frame, or null.
    IFundsDisplay* FundsDisplay() const;

protected:
    /// After every accepted change of `funds`: saves "playerFunds" when `serializeFunds` and
    /// vibrates when `playHapticsOnFundsChange`. Controllers that keep funds elsewhere too call
    /// this first.
    virtual void OnFundsChanged();
    /// Replaces the funds (negative values become 0), as a checkpoint's rollback does; a real
    /// change goes through OnFundsChanged like AddFunds and DeductFunds.
    void SetFunds(int32_t value);
    /// Writes `value` into the funds screen's text.
    void ShowFunds(int32_t value);

private:

    engine::Ref<engine::SceneObject> fundsScreen_;
    engine::Ref<engine::Component> fundsDisplay_;  ///< the component implementing IFundsDisplay
};

/// Defaults only (funds 100, default funds 100, vibration on).
class SimulationController : public PlayerController {};
class RunnerController : public PlayerController {};

}  // namespace GameFramework
