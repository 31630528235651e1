#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the match types for designer data: the session manager and its spawner, hat
/// pickups, throwables and their spawner, the practice-hat replenisher, the crowd and the
/// circle marker.
void RegisterSessionTypes(engine::TypeRegistry& registry);
