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
        // As content/build.json names them: the shipped templates refer to them by name.
        static constexpr struct {
            int index;
            const char* name;
        } kLayers[] = {{8, "Floor"}, {9, "Fighter"}, {10, "Projectile"}, {11, "Throwable"}, {12, "Perception"}};
        for (const auto& layer : kLayers)
            if (engine::layers::fromName(layer.name) < 0) engine::layers::setName(layer.index, layer.name);
    }
    ~ArenaTestEnvironment() { engine::setContentRoot(previousRoot_); }
    ArenaTestEnvironment(const ArenaTestEnvironment&) = delete;
    ArenaTestEnvironment& operator=(const ArenaTestEnvironment&) = delete;

private:
    std::string previousRoot_;
};

}  // namespace gametest
