#pragma once
// A type-only entry naming a property type (a subclass of BaseEffectorProperty) for the
// designers' tools; the running effector never reads it. In data: "HealthModifier" or
// {"type": "HealthModifier"}. A property's settings live on its own component beside the
// Effector; an entry that still carries settings is refused, naming the component to add.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class LoadContext;
using Json = nlohmann::json;
}  // namespace engine

namespace GameFramework::Effectors {

struct SerializableEffectorProperty {
    std::string typeName;

    bool operator==(const SerializableEffectorProperty&) const = default;
};

bool readField(const engine::Json& j, SerializableEffectorProperty& entry, engine::LoadContext& ctx);

}  // namespace GameFramework::Effectors
