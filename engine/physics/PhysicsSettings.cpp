/*
 * Turns layer names and masks from scene JSON into indices and bits, and hands the loaded settings
 * to the world's PhysicsSystem. The readers report a failure through the LoadContext and return
 * false with the target value untouched. Enabling the component fetches the system, adding it if
 * the world has none, and applies the settings.
 */
#include "engine/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

bool readField(const Json& j, LayerPair& value, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string()) {
        ctx.error("expected a pair of layer names [\"A\", \"B\"]");
        return false;
    }
    int found[2];
    for (size_t i = 0; i < 2; ++i) {
        const std::string name = j[i].get<std::string>();
        found[i] = layers::fromName(name);
        if (found[i] < 0) {
            ctx.error("unknown layer \"" + name + "\"");
            return false;
        }
    }
    value = LayerPair{found[0], found[1]};
    return true;
}

bool physics::readField(const Json& j, LayerMask& value, LoadContext& ctx) {
    if (j.is_number_unsigned()) {
        value = LayerMask{j.get<uint32_t>()};
        return true;
    }
    if (!j.is_array()) {
        ctx.error("expected a list of layer names");
        return false;
    }
    // An empty list is accepted and gives a mask with no layers.
    LayerMask mask = LayerMask::none();
    for (const Json& item : j) {
        // A non-string item is dumped as JSON text so that the error can still show it.
        const std::string name = item.is_string() ? item.get<std::string>() : item.dump();
        const int layer = item.is_string() ? layers::fromName(name) : -1;
        if (layer < 0) {
            ctx.error("unknown layer \"" + name + "\"");
            return false;
        }
        mask = mask.with(layer);
    }
    value = mask;
    return true;
}

void PhysicsSettings::apply(PhysicsSystem& system) const {
    system.setGravity(gravity);
    system.bodies().setTriggersDetectTriggers(triggersDetectTriggers);
    // A default LayerPair holds -1 and is skipped. Pairs are only switched off here, so applying a
    // shorter list later switches none back on.
    for (const LayerPair& p : ignoredLayerPairs)
        if (p.a >= 0 && p.b >= 0) system.setLayersCollide(p.a, p.b, false);
}

void PhysicsSettings::onEnable() { apply(world().getOrAddSystem<PhysicsSystem>()); }

}  // namespace engine
