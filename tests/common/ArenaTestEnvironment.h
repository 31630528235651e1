#pragma once
// The process-wide settings a game test borrows and must hand back: the registered types, the
// content root (the shipped content) and the arena's layer names. Construct it in SetUp; its
// destructor restores the content root. The game's own state is the test world's, so each test
// world starts clean without a reset.

#include <string>

#include "engine/core/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "GameTypes.h"

namespace gametest {

class ArenaTestEnvironment {
public:
    explicit ArenaTestEnvironment(const std::string& contentDir) : previousRoot_(engine::contentRoot()) {
        RegisterAllTypes(engine::TypeRegistry::instance());
        engine::setContentRoot(contentDir);
        if (engine::layers::fromName("Floor") < 0) engine::layers::setName(8, "Floor");
        if (engine::layers::fromName("Fighter") < 0) engine::layers::setName(9, "Fighter");
    }
    ~ArenaTestEnvironment() { engine::setContentRoot(previousRoot_); }
    ArenaTestEnvironment(const ArenaTestEnvironment&) = delete;
    ArenaTestEnvironment& operator=(const ArenaTestEnvironment&) = delete;

private:
    std::string previousRoot_;
};

}  // namespace gametest
