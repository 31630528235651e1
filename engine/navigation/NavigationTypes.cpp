/*
 * Tells the type registry how the three navigation components are read from JSON and copied when
 * cloned. Plain members go through the registry's own field and method builders. Members whose
 * data form differs from their stored form, such as area names against an index or a bit mask, get
 * hand-built FieldInfo entries that pair a reader with a copier. The readers look names up in the
 * shared navAreas() table at load time, so custom areas must be defined before the data that uses
 * them is loaded.
 */
#include "engine/navigation/NavigationTypes.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

namespace {

/// One area name ("Walkable") to its index.
bool readArea(const Json& j, int& area, LoadContext& ctx) {
    // Only names are accepted here. A numeric index is refused, even though an index is what gets
    // stored.
    if (!j.is_string()) {
        ctx.error("expected an area name such as \"Walkable\"");
        return false;
    }
    const std::string name = j.get<std::string>();
    // Linear search over every area slot; the first slot with this name wins. The comparison is
    // exact, so a difference in letter case gives the unknown-area error and leaves `area` as it
    // was.
    for (int i = 0; i < kNavMaxAreas; ++i)
        if (navAreas().name(i) == name) {
            area = i;
            return true;
        }
    ctx.error("unknown navigation area \"" + name + "\"");
    return false;
}

/// A list of area names (["Walkable", "Jump"]) or a bit mask integer.
bool readAreaMask(const Json& j, NavAreaMask& mask, LoadContext& ctx) {
    // An unsigned integer is taken as the finished mask, with no check that its bits belong to
    // named areas. A negative or fractional number does not match this test and is refused by the
    // array check below.
    if (j.is_number_unsigned()) {
        mask = j.get<NavAreaMask>();
        return true;
    }
    if (!j.is_array()) {
        ctx.error("expected a list of area names");
        return false;
    }
    // The bits gather in a local, so a bad name late in the list leaves the caller's mask
    // unchanged. Repeated names are harmless because the bits are OR-ed, and an empty list gives
    // mask 0, which allows no area.
    NavAreaMask m = 0;
    for (const Json& item : j) {
        int area = 0;
        if (!readArea(item, area, ctx)) return false;
        m |= navAreaMask(area);
    }
    mask = m;
    return true;
}

// Adds a field with its own reader where the registry's standard reading would not do. Both
// lambdas receive a void*, which must have been made from a Component*: it is cast back to that
// base first, and dynamic_cast then finds C. An object of another type makes the read return false
// and the copy do nothing. The copy is a plain assignment and ignores the CloneMap, so it suits
// values that refer to no other object.
template <class C, class F>
void customField(TypeInfo& info, const char* name, F C::*member, bool (*reader)(const Json&, F&, LoadContext&)) {
    info.fields.push_back(FieldInfo{name, [member, reader](void* self, const Json& j, LoadContext& ctx) {
                                        auto* object = dynamic_cast<C*>(static_cast<Component*>(self));
                                        return object && reader(j, object->*member, ctx);
                                    }, {}, {}, [member](void* self, const void* original, const CloneMap&) {
                                        auto* to = dynamic_cast<C*>(static_cast<Component*>(self));
                                        auto* from = dynamic_cast<const C*>(static_cast<const Component*>(original));
                                        if (to && from) to->*member = from->*member;
                                    }});
}

}  // namespace

void registerNavigationTypes(TypeRegistry& r) {
    auto surface = r.component<NavMeshSurface>("NavMeshSurface")
                       .field("layers", &NavMeshSurface::layers)
                       .field("collectChildrenOnly", &NavMeshSurface::collectChildrenOnly)
                       .field("unmarkedStaticAreObstacles", &NavMeshSurface::unmarkedStaticAreObstacles)
                       .method("Bake", &NavMeshSurface::bake);
    // The bake settings, flattened into the component's fields.
    struct SettingField {
        const char* name;
        float NavBuildSettings::*member;
    };
    static constexpr SettingField kSettings[] = {
        {"cellSize", &NavBuildSettings::cellSize},           {"cellHeight", &NavBuildSettings::cellHeight},
        {"agentRadius", &NavBuildSettings::agentRadius},     {"agentHeight", &NavBuildSettings::agentHeight},
        {"agentMaxClimb", &NavBuildSettings::agentMaxClimb}, {"agentMaxSlope", &NavBuildSettings::agentMaxSlope},
        {"minRegionArea", &NavBuildSettings::minRegionArea},
    };
    // Each lambda captures the member pointer by value, so one loop body yields a separate reader
    // and copier per setting. The data names sit directly on the component, while the values land
    // in its nested `settings`.
    for (const SettingField& f : kSettings)
        surface.info().fields.push_back(FieldInfo{f.name, [member = f.member](void* self, const Json& j, LoadContext& ctx) {
                                                      auto* s = dynamic_cast<NavMeshSurface*>(static_cast<Component*>(self));
                                                      return s && readField(j, s->settings.*member, ctx);
                                                  }, {}, {}, [member = f.member](void* self, const void* original, const CloneMap&) {
                                                      auto* to = dynamic_cast<NavMeshSurface*>(static_cast<Component*>(self));
                                                      auto* from = dynamic_cast<const NavMeshSurface*>(static_cast<const Component*>(original));
                                                      if (to && from) to->settings.*member = from->settings.*member;
                                                  }});

    auto source = r.component<NavMeshSource>("NavMeshSource")
                      .field("navObstacle", &NavMeshSource::navObstacle)
                      .field("includeChildren", &NavMeshSource::includeChildren);
    // navArea holds an index but data gives a name, so it needs readArea.
    customField(source.info(), "navArea", &NavMeshSource::navArea, &readArea);

    auto agent = r.component<NavMeshAgent>("NavMeshAgent")
                     .field("speed", &NavMeshAgent::speed)
                     .field("acceleration", &NavMeshAgent::acceleration)
                     .field("angularSpeed", &NavMeshAgent::angularSpeed)
                     .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
                     .field("radius", &NavMeshAgent::radius)
                     .field("height", &NavMeshAgent::height)
                     .field("updateRotation", &NavMeshAgent::updateRotation)
                     .field("avoidOthers", &NavMeshAgent::avoidOthers)
                     .method("Stop", &NavMeshAgent::stop)
                     .method("ResetPath", &NavMeshAgent::resetPath);
    customField(agent.info(), "areaMask", &NavMeshAgent::areaMask, &readAreaMask);
}

}  // namespace engine
