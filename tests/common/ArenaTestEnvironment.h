#pragma once
// The process-wide settings a game test borrows and must hand back: the registered types, the
// content root (the shipped content) and the layer names of the shipped build list. Construct
// it in SetUp; its destructor restores the content root. The game's own state is the test world's, so each test
// world starts clean without a reset.

#include <string>

#include "engine/core/ContentPaths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameTypes.h"

namespace gametest {

class ArenaTestEnvironment {
public:
    explicit ArenaTestEnvironment(const std::string& contentDir) : previousRoot_(engine::contentRoot()) {
        RegisterAllTypes(engine::TypeRegistry::instance());
        nameShippedLayers();
        engine::setContentRoot(contentDir);
    }
    ~ArenaTestEnvironment() { engine::setContentRoot(previousRoot_); }
    ArenaTestEnvironment(const ArenaTestEnvironment&) = delete;
    ArenaTestEnvironment& operator=(const ArenaTestEnvironment&) = delete;

private:
    /// The shipped templates refer to layers by name: the shipped build list names them, as it
    /// does when the game starts (whatever content folder the test then reads).
    static void nameShippedLayers() {
        engine::setContentRoot(HAT_CONTENT_DIR);
        engine::World lookup;
        lookup.scenes().loadBuildList();
    }

    std::string previousRoot_;
};

}  // namespace gametest
