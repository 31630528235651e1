#pragma once
// A designer hook's way to the level's player: calls a method, by its registered name, on the
// player controller that the level manager found ("SetPlayerSkin" with a skin index, say). UI
// templates cannot name the player's object in their own data, so their hooks target this
// relay instead. The method is looked up once per player controller.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/HookArgument.h"
#include "engine/core/Ref.h"

namespace engine {
struct MethodInfo;
}

class PlayerMethodCall : public engine::Component {
public:
    std::string method = "SetPlayerSkin";  ///< a method registered on the player controller's type

    /// Calls `method` with `argument` (logged and nothing done without a player controller or
    /// when its type has no such method).
    void CallWithInt(int argument) { Invoke(argument); }
    void Call() { Invoke({}); }

private:
    void Invoke(const engine::HookArgument& argument);
    engine::Ref<engine::Component> resolvedFor_;
    const engine::MethodInfo* resolved_ = nullptr;
};
