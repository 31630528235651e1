#include "HeadlessRun.h"

#include <cstdio>

#include "engine/core/ContentPaths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Entity.h"
#include "GameTypes.h"

int runHeadless(const HeadlessRunOptions& options) {
    engine::setContentRoot(options.contentDir);
    RegisterAllTypes(engine::TypeRegistry::instance());
    engine::World world;
    world.random().setSeed(options.seed);
    if (!world.scenes().loadBuildList()) return 1;
    if (!world.scenes().loadSceneNow(options.scene)) return 1;
    for (int i = 0; i < options.frames; ++i) world.tick(options.frameSeconds);

    const auto entities = world.findObjectsOfType<GameFramework::EC::Entity>();
    int initialised = 0;
    for (auto* e : entities) initialised += e->IsEntityInitialized() ? 1 : 0;
    std::printf("hatarena: scene %d (%s) ran %d frames, %.2f s, %zu objects, %d of %zu entities initialised, seed %llu\n",
                options.scene, world.scenes().sceneName(world.scenes().activeSceneBuildIndex()).c_str(), options.frames,
                world.time().time, world.objectCount(), initialised, entities.size(),
                static_cast<unsigned long long>(options.seed));
    return 0;
}
