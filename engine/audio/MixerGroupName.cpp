/*
 * Reads a mixer group name from JSON and replaces one that the audio system does not know with
 * Master plus a warning, so a misspelt group does not fail the load. Only a value that cannot be
 * read as a string makes the read return false.
 */
#include "engine/audio/MixerGroupName.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::audio {

namespace {
bool groupExists(const std::string& name) {
    if (World* world = World::current())
        if (const AudioSystem* audio = world->system<AudioSystem>()) return audio->hasMixerGroup(name);
    return name == "Master" || name == "Music" || name == "SFX";
}
}  // namespace

bool readField(const Json& j, MixerGroupName& group, LoadContext& ctx) {
    std::string name;
    // Reading into a local leaves the group's previous name in place when the string read fails.
    if (!engine::readField(j, name, ctx)) return false;
    if (groupExists(name)) {
        group.name = std::move(name);
        return true;
    }
    // The same "file: /Object:Component.field: " prefix as the loader's errors.
    std::string where = ctx.file() + ": " + (ctx.objectPath.empty() ? "/" : ctx.objectPath);
    if (!ctx.componentType.empty()) where += ":" + ctx.componentType;
    if (!ctx.fieldPath.empty()) where += "." + ctx.fieldPath;
    log::warning(where + ": unknown mixer group '" + name + "'; the source uses Master");
    group.name = "Master";
    return true;
}

}  // namespace engine::audio
