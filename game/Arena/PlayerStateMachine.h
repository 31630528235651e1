#pragma once
// A four-state skeleton for a player character (idle, walk, run, jump): enter, update and exit
// handlers per state, all empty here for a character to fill in. Nothing else drives it.
// A value outside the four states is reported ("OnStateEnter: Invalid state 7") and ignored.

#include <cstdint>

#include "engine/core/Component.h"

enum class PlayerState : int32_t { IDLE = 0, WALK = 1, RUN = 2, JUMP = 3 };

class PlayerStateMachine : public engine::Component {
public:
    PlayerState _currentState = PlayerState::IDLE;

    PlayerState CurrentState() const { return _currentState; }
    void SetCurrentState(PlayerState state) { _currentState = state; }

    /// Exits the current state, stores `toState`, enters it.
    void TransitionToState(PlayerState toState);
    /// The same, but exits `fromState`.
    void TransitionToState(PlayerState fromState, PlayerState toState);

    void OnStateEnter(PlayerState state);
    void OnStateUpdate(PlayerState state);
    void OnStateExit(PlayerState state);

    /// Exits the current state, then starts in IDLE.
    void onStart() override;
    void onFrame() override;

protected:
    virtual void OnEnterIdle() {}
    virtual void OnEnterWalk() {}
    virtual void OnEnterRun() {}
    virtual void OnEnterJump() {}
    virtual void OnUpdateIdle() {}
    virtual void OnUpdateWalk() {}
    virtual void OnUpdateRun() {}
    virtual void OnUpdateJump() {}
    virtual void OnExitIdle() {}
    virtual void OnExitWalk() {}
    virtual void OnExitRun() {}
    virtual void OnExitJump() {}
};
