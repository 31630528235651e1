// The shipped arena's data with one value wrong is refused with the value's place, and nothing
// of it is left behind. The player's input translation modes are data objects, and the event
// mode holds a designer hook: a wrong value in that mode discards the mode while its hook's
// target is still waiting to be resolved.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameTypes.h"

namespace {

using Json = nlohmann::json;

Json shippedArena() {
    std::ifstream in(std::string(HAT_CONTENT_DIR) + "/scenes/arena_1.json");
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

// The first object entry (depth first) with a component of `type`.
Json* entryWith(Json& entries, const std::string& type) {
    for (Json& entry : entries) {
        for (const Json& c : entry.value("components", Json::array()))
            if (c.value("type", "") == type) return &entry;
        if (entry.contains("children"))
            if (Json* found = entryWith(entry["children"], type)) return found;
    }
    return nullptr;
}

}  // namespace

TEST(ArenaSceneData, AWrongEventNameInThePlayersHookedTranslationModeIsALocatedError) {
    RegisterAllTypes(engine::TypeRegistry::instance());
    const std::string previousRoot = engine::contentRoot();
    engine::setContentRoot(HAT_CONTENT_DIR);
    engine::Template::clearCache();
    {
        engine::World world;
        ASSERT_TRUE(world.scenes().loadBuildList());  // the layer names
        Json arena = shippedArena();
        ASSERT_FALSE(arena.is_discarded());
        Json* player = entryWith(arena["objects"], "InputTranslationComponent");
        ASSERT_NE(player, nullptr);
        Json* modes = nullptr;
        for (Json& c : (*player)["components"])
            if (c["type"] == "InputTranslationComponent") modes = &c["inputTranslationModeArchetypes"];
        ASSERT_NE(modes, nullptr);
        size_t hooked = modes->size();
        for (size_t i = 0; i < modes->size() && hooked == modes->size(); ++i)
            if ((*modes)[i].contains("onInput")) hooked = i;
        if (hooked == modes->size()) {
            // The shipped player takes its attack from a tap mode; give it the event mode with a
            // designer hook that a designer would add beside it.
            modes->push_back(Json::parse(R"({"type": "EventInputTranslationMode",
                "inputConnection": {"connectedInputModeIdx": 1}, "connectedInputEvents": ["StartInput"],
                "onInput": [{"target": ".", "component": "PropComponent", "method": "UseProp"}]})"));
        }
        (*modes)[hooked]["connectedInputEvents"][0] = "Whenever";

        engine::LogCapture log;
        EXPECT_EQ(engine::Template::fromText(player->dump(), "arena_player.json"), nullptr);
        const std::string where = "arena_player.json: /" + (*player)["name"].get<std::string>() +
                                  ":InputTranslationComponent.inputTranslationModeArchetypes[" + std::to_string(hooked) +
                                  "].connectedInputEvents[0]: ";
        bool located = false;
        for (const std::string& line : log.texts(engine::LogLevel::Error))
            located = located || (line.rfind(where + "\"Whenever\" is not a InputConnectionEvent", 0) == 0);
        EXPECT_TRUE(located) << "expected an error starting \"" << where << "\"; first error: "
                             << (log.lines().empty() ? "" : log.lines().front().text);
        EXPECT_EQ(world.objectCount(), 0u);
    }
    engine::Template::clearCache();
    engine::setContentRoot(previousRoot);
}
