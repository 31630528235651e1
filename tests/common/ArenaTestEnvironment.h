#pragma once
// The process-wide state a game test borrows and must hand back: the registered types, the
// content root (the shipped content), the arena's layer names and the game's static switches.
// Construct it in SetUp; its destructor resets the game state and restores the content root.

#include <string>

#include "engine/core/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameTypes.h"

namespace gametest {

class ArenaTestEnvironment {
public:
    explicit ArenaTestEnvironment(const std::string& contentDir) : previousRoot_(engine::contentRoot()) {
        RegisterAllTypes(engine::TypeRegistry::instance());
        engine::setContentRoot(contentDir);
        if (engine::layers::fromName("Floor") < 0) engine::layers::setName(8, "Floor");
        if (engine::layers::fromName("Fighter") < 0) engine::layers::setName(9, "Fighter");
        resetGameState();
    }
    ~ArenaTestEnvironment() {
        GameFramework::EC::FightingRoster::Set({});
        resetGameState();
        engine::setContentRoot(previousRoot_);
    }
    ArenaTestEnvironment(const ArenaTestEnvironment&) = delete;
    ArenaTestEnvironment& operator=(const ArenaTestEnvironment&) = delete;

private:
    static void resetGameState() {
        GameFramework::GameManager::ResetStaticState();
        GameFramework::GameState::Reset();
    }
    std::string previousRoot_;
};

}  // namespace gametest
