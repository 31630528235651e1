#pragma once
// What the clicker module's input translation needs from the idle player controller: its
// actions addressed by position. The idle controller implements it; the speed translation mode
// depends only on this seam, so it needs no controller type of its own to find the action.
//
// An implementation is a component (the level's player controller). Actions are shared: the
// caller keeps a weak reference, so an action the controller drops reads as gone.

#include <memory>

namespace GameFramework::ClickerModule {

class Action;

class IIdleActions {
public:
    virtual ~IIdleActions() = default;

    /// The action at `idx` of the controller's actions list; null when there is no list or the
    /// position is outside it.
    virtual std::shared_ptr<Action> GetIdleActionShared(int idx) const = 0;
};

}  // namespace GameFramework::ClickerModule
