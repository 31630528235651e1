/*
 * Runs enter, update and exit handlers for a small set of states. A transition exits one state,
 * stores the next and enters it, while onFrame updates whichever state is stored. The three
 * OnState functions each turn a state value into a call of the matching virtual handler.
 */
#include "Arena/PlayerStateMachine.h"

#include <string>

#include "engine/core/Log.h"

namespace {
// Only values outside the enumeration reach the error, and those have no name: their text is the
// number.
void LogInvalid(const char* operation, PlayerState state) {
    engine::log::error(std::string(operation) + ": Invalid state " + std::to_string(static_cast<int32_t>(state)));
}
}  // namespace

void PlayerStateMachine::onStart() {
    OnStateExit(_currentState);
    _currentState = PlayerState::IDLE;
    OnStateEnter(PlayerState::IDLE);
}

void PlayerStateMachine::onFrame() { OnStateUpdate(_currentState); }

void PlayerStateMachine::TransitionToState(PlayerState toState) { TransitionToState(_currentState, toState); }

void PlayerStateMachine::TransitionToState(PlayerState fromState, PlayerState toState) {
    // fromState is not compared with the stored state: with IDLE stored, a call with RUN and JUMP
    // runs OnExitRun and OnEnterJump, and OnExitIdle is not run.
    OnStateExit(fromState);
    // Stored between the two calls, so an exit handler still reads the old state and an enter
    // handler already reads the new one.
    _currentState = toState;
    OnStateEnter(toState);
}

void PlayerStateMachine::OnStateEnter(PlayerState state) {
    switch (state) {
        case PlayerState::IDLE: OnEnterIdle(); return;
        case PlayerState::WALK: OnEnterWalk(); return;
        case PlayerState::RUN: OnEnterRun(); return;
        case PlayerState::JUMP: OnEnterJump(); return;
    }
    // Reached only by a value without a case above, as each case returns.
    LogInvalid("OnStateEnter", state);
}

void PlayerStateMachine::OnStateUpdate(PlayerState state) {
    switch (state) {
        case PlayerState::IDLE: OnUpdateIdle(); return;
        case PlayerState::WALK: OnUpdateWalk(); return;
        case PlayerState::RUN: OnUpdateRun(); return;
        case PlayerState::JUMP: OnUpdateJump(); return;
    }
    LogInvalid("OnStateUpdate", state);
}

void PlayerStateMachine::OnStateExit(PlayerState state) {
    switch (state) {
        case PlayerState::IDLE: OnExitIdle(); return;
        case PlayerState::WALK: OnExitWalk(); return;
        case PlayerState::RUN: OnExitRun(); return;
        case PlayerState::JUMP: OnExitJump(); return;
    }
    LogInvalid("OnStateExit", state);
}
